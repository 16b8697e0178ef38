#include "level/LevelManager.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "foundation/DevMode.h"

#include "foundation/Player.h"
#include "foundation/Settings.h"
#include "foundation/Store.h"
#include "level/GameManager.h"
#include "level/LevelFlowLinks.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "services/ProxyAnalytics.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::LevelManager)

namespace Gameplay::Game {

namespace {
constexpr const char* kLevelIndexKey = "level_index";
constexpr int kRepeatFrom = 15;
constexpr int kRepeatLength = 15;
}  // namespace

int LevelManager::PositionOf(int levelIndex, int levelCount) {
    if (levelCount <= 0) return -1;
    if (levelIndex < 0) return 0;
    if (levelIndex < levelCount) return levelIndex;
    // With the full catalogue (30 or more) this is positions 15..29; a
    // shorter list repeats its own tail instead of running off its end.
    const int length = std::min(kRepeatLength, levelCount);
    const int from = std::min(kRepeatFrom, levelCount - length);
    return from + (levelIndex - levelCount) % length;
}

void LevelManager::Awake() {
    instance = this;
    curLevelIndex = Common::Store::Get().GetInt(kLevelIndexKey, 0);
}

void LevelManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void LevelManager::Start() {
    UpdateLevels();
}

void LevelManager::Update() {
    if (!Common::DevMode::Enabled() || !platform::Input::GetKeyDown(platform::Key::Y)) return;
    // Development shortcut: take all the loot and complete the level.
    Level* level = curLevel.Get();
    if (!level || level->IsDone()) return;
    level->RewardCheat();
    level->SetDone();
    if (GameManager* gm = GameManager::Instance.Get()) gm->OnLevelCompleted();
}

void LevelManager::BankRun() {
    Player& player = Player::Instance();
    player.SetMoney(player.Money() + player.LevelScore);
    player.LevelScore = 0;
}

void LevelManager::NextLevel() {
    Settings* settings = Settings::Instance.Get();
    if (!(settings && settings->NoLevelProgression)) {
        platform::Log::Info("Next level");
        BankRun();
        ++curLevelIndex;
        Common::Analytics::ProxyAnalytics::EventLevelStart(curLevelIndex + 1);
        auto& store = Common::Store::Get();
        store.SetInt(kLevelIndexKey, curLevelIndex);
        store.Flush();
    }
    UpdateLevels();
}

void LevelManager::RestartLevel() {
    Common::Analytics::ProxyAnalytics::EventRestartLevel(curLevelIndex + 1);
    platform::Log::Info("Restart level");
    BankRun();
    UpdateLevels();
}

void LevelManager::UpdateLevels() {
    auto& engine = platform::Engine::Get();
    // The old copy reads as being destroyed at once (it neither acts nor is
    // found in the rest of this frame) and is removed at the end of it.
    if (Level* old = curLevel.Get()) engine.Destroy(&old->gameObject());
    curLevel.Reset();

    const int count = static_cast<int>(levels.size());
    Level* tmpl = nullptr;
    // A level whose file did not load keeps its place empty: the player goes
    // on with the next level that can be built rather than stop here. Every
    // place is tried once at most.
    for (int tries = 0; !tmpl && tries <= count; ++tries) {
        const int p = PositionOf(curLevelIndex, count);
        tmpl = p >= 0 ? levels[static_cast<size_t>(p)].Get() : nullptr;
        if (tmpl || p < 0 || curLevelIndex == INT32_MAX) break;
        platform::Log::Error(fmt::format(
            "LevelManager: level {} (position {}) could not be built; going on with level {}",
            curLevelIndex + 1, p, curLevelIndex + 2));
        ++curLevelIndex;
    }
    if (!tmpl) {
        platform::Log::Error(
            fmt::format("LevelManager: no level can be built for index {}", curLevelIndex));
        return;
    }
    Level* level = engine.Instantiate(*tmpl, &transform());
    level->gameObject().SetActive(true);
    curLevel = level;
    level->StartLevel();
    // The HUD builds the stage icons and puts the game into play; without
    // it the catalogue does the latter itself.
    if (auto& init = LevelFlowLinks::Get().levelProgressInit)
        init();
    else if (GameManager* gm = GameManager::Instance.Get())
        gm->SetModePlay();
}

bool LevelManager::IsDone() const {
    Level* level = curLevel.Get();
    return level && level->IsDone();
}

bool LevelManager::IsActiveBooster(Gameplay::Boosters::BoosterType type) const {
    using Gameplay::Boosters::BoosterType;
    Level* level = curLevel.Get();
    // The laser and the C4 also wait for the tutorial's unlock point.
    auto& unlocked = LevelFlowLinks::Get().isActiveBooster;
    if (type != BoosterType::timer && unlocked && !unlocked(type)) return false;
    switch (type) {
        case BoosterType::timer:
            return level && level->IsPolice();
        case BoosterType::laser: {
            const LevelLayer* stage = level ? level->CurrentLayer() : nullptr;
            return stage && stage->isLaserTrap;
        }
        case BoosterType::c4: {
            // A stage with no place for the charge cannot take one: the
            // button stays locked instead of spending a booster for nothing.
            const LevelLayer* stage = level ? level->CurrentLayer() : nullptr;
            return stage && stage->c4position.Get() && !level->IsUseBoosterC4() &&
                   !level->IsRewardAvailable();
        }
    }
    throw std::out_of_range("type");
}

void LevelManager::LayerDone() {
    if (Level* level = curLevel.Get()) level->LayerDone();
}

}  // namespace Gameplay::Game
