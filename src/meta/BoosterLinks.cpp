/*
 * Answers the booster buttons' questions about the tutorial from plugged-in functions, falling
 * back on fixed rules while an entry is empty.
 */
#include "meta/BoosterLinks.h"

#include "level/Level.h"
#include "level/LevelFlowLinks.h"
#include "level/LevelManager.h"

namespace Gameplay::Boosters {

BoosterLinks& BoosterLinks::Get() {
    static BoosterLinks links;
    return links;
}

void BoosterLinks::Reset() {
    Get() = BoosterLinks{};
}

bool BoosterLinks::IsActiveFirst() {
    if (auto& f = Get().isActiveFirst) return f();
    const Game::LevelManager* lm = Game::LevelManager::instance.Get();
    if (!lm) return false;
    const Game::Level* level = lm->GetCurLevel();
    const int index = lm->GetLevelIndex();
    const int stage = level ? level->GetLayerIndex() : -1;
    // Level index 3 passes from stage 1 on, and index 4 passes at any stage. With no live level
    // the stage is -1, so index 3 fails.
    return index > kRevealLevel || (index == kRevealLevel && stage >= kRevealLayer);
}

bool BoosterLinks::IsTutorial() {
    auto& f = LevelFlowLinks::Get().isTutorial;
    return f && f();
}

}  // namespace Gameplay::Boosters
