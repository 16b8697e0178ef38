#include "level/LevelFlowLinks.h"

namespace Gameplay {

LevelFlowLinks& LevelFlowLinks::Get() {
    static LevelFlowLinks links;
    return links;
}

void LevelFlowLinks::Reset() {
    Get() = LevelFlowLinks{};
}

}  // namespace Gameplay
