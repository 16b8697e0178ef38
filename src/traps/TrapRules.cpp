/*
 * Answers the traps' questions at the moment of the call and keeps no state: the level comes from
 * the level manager, the tutorial state from a link entry that Tutorial sets.
 */
#include "traps/TrapRules.h"

#include "level/Level.h"
#include "level/LevelFlowLinks.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"

namespace Gameplay::Traps {

namespace {
Game::Level* CurrentLevel() {
    // Null without a level manager, so both callers test the result.
    Game::LevelManager* lm = Game::LevelManager::instance.Get();
    return lm ? lm->GetCurLevel() : nullptr;
}
}  // namespace

bool TrapRules::IsDetector(const platform::Collider& other) {
    return other.gameObject().layer() == platform::Layers::NameToLayer("AlarmDetector");
}

bool TrapRules::IsTutorial() {
    auto& f = LevelFlowLinks::Get().isTutorial;
    // An entry nobody has set counts as no tutorial.
    return f && f();
}

bool TrapRules::IsUseBoosterC4() {
    Game::Level* level = CurrentLevel();
    return level && level->IsUseBoosterC4();
}

void TrapRules::Police() {
    if (Game::Level* level = CurrentLevel()) level->Police();
}

uint32_t TrapRules::DetectorMask() {
    return platform::LayerMask::Of(platform::Layers::NameToLayer("AlarmDetector"));
}

}  // namespace Gameplay::Traps
