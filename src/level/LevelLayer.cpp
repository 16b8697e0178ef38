/*
 * Reads a stage's lock type off its activator; an unset or non-lock one gives 0.
 */
#include "level/LevelLayer.h"

#include "level/LockActivator.h"

namespace Gameplay::Game {

int LevelLayer::GetLockType() const {
    auto* lock = dynamic_cast<LockActivator*>(CheckDone.Get());
    return lock ? lock->LockType() : 0;
}

}  // namespace Gameplay::Game
