#include "level/LevelLayer.h"

namespace Gameplay::Game {

// The code lock is not part of the level module; until it is, no stage's
// activator can be one.
int LevelLayer::GetLockType() const {
    return 0;
}

}  // namespace Gameplay::Game
