/*
 * Takes a level from loading to its end screen. Awake publishes Instance and fills the hooks of
 * the scene reloader, the level shortcuts and the advertisements, whose callbacks look up the live
 * objects when they are called. LoadLevel sets the starting mode and has LevelManager build the
 * level; OnLevelCompleted and OnPlayerDeath then set the ending's mode at once and leave the end
 * screen to a sequence. Calls to the screens and the shop go through LevelFlowLinks, where an
 * unset link is skipped.
 */
#include "level/GameManager.h"

#include <fmt/format.h>

#include "feedback/GameFeedback.h"
#include "foundation/Player.h"
#include "foundation/ReloadScene.h"
#include "foundation/Settings.h"
#include "foundation/Store.h"
#include "level/Level.h"
#include "level/LevelFlowLinks.h"
#include "level/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/sdk/RateDialog.h"
#include "services/AdvModule.h"
#include "services/ProxyAnalytics.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GameManager)

namespace Gameplay {

const char* GameManager::ModeName(GameMode mode) {
    switch (mode) {
        case GameMode::loading:
            return "loading";
        case GameMode::game_starting:
            return "game_starting";
        case GameMode::play:
            return "play";
        case GameMode::endLose:
            return "endLose";
        case GameMode::endWin:
            return "endWin";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

std::string GameManager::LevelLoseKey(int levelIndex) {
    // Changing this format would cut players off from the loss counts already stored.
    return fmt::format("level_lose{}", levelIndex);
}

void GameManager::Awake() {
    Instance = this;
    // The end screen's buttons leave it through the scene reloader, which
    // hands the two steps of the reload back to us.
    auto& flow = ReloadScene::levelFlow();
    // The callbacks go through Instance instead of capturing this, so they do nothing once the
    // manager is gone.
    flow.enterGameStarting = [] {
        if (GameManager* gm = Instance.Get()) gm->SetModeStarting();
    };
    flow.loadLevel = [](bool next) {
        if (GameManager* gm = Instance.Get()) gm->LoadLevel(next);
    };
    auto& keys = Settings::levelShortcuts();
    keys.completeLevel = [] {
        if (GameManager* gm = Instance.Get()) gm->OnLevelCompleted();
    };
    keys.catchPlayer = [] {
        if (GameManager* gm = Instance.Get()) gm->OnPlayerDeath();
    };
    keys.modeName = []() -> std::string {
        GameManager* gm = Instance.Get();
        return gm ? ModeName(gm->mode()) : "no game manager";
    };
    // What the advertisements do in the level flow.
    auto& ads = AdvModule::hooks();
    ads.startInterstitialCD = [] {
        if (GameManager* gm = Instance.Get()) gm->StartInterstitialCD();
    };
    ads.showWin = [] { ShowWin(CurrentLevelIndex(), Player::Instance().LevelScore, true, false); };
    // The bribe: the police countdown stops and hides, the lasers go off.
    AdvModule::SetBenefit("Bribe", [](platform::Component*) {
        Game::LevelManager* lm = Game::LevelManager::instance.Get();
        // Without a level manager or a current level the benefit has no effect.
        if (Game::Level* level = lm ? lm->GetCurLevel() : nullptr) {
            level->ResetPolicy();
            level->SetAlarmLight(false);
        }
    });
}

void GameManager::OnDestroy() {
    // Cleared only if it is still this object: a newer manager may have taken Instance in its own
    // Awake.
    if (Instance.Get() == this) Instance.Reset();
}

int GameManager::CurrentLevelIndex() {
    Game::LevelManager* lm = Game::LevelManager::instance.Get();
    // The index counts from 0, which is why the analytics calls add 1.
    return lm ? lm->curLevelIndex : 0;
}

void GameManager::ShowWin(int levelIndex, int money, bool isWin, bool isNext) {
    auto& links = LevelFlowLinks::Get();
    if (links.showWin) links.showWin(levelIndex, money, isWin, isNext);
}

void GameManager::LoadLevel(bool isNext) {
    SetModeStarting();
    if (auto& before = LevelFlowLinks::Get().beforeLevelBuild) before();
    if (Game::LevelManager* lm = Game::LevelManager::instance.Get()) {
        if (isNext)
            lm->NextLevel();
        else
            lm->RestartLevel();
    } else {
        // Only logged: the shop and the bonus check below still run, with the index taken as 0.
        platform::Log::Error("GameManager: no level catalogue to load a level from");
    }
    IsGame = true;
    if (auto& shop = LevelFlowLinks::Get().showShop) shop();

    // Read after the load, so it belongs to the level just built. With a period of 5, indexes 4, 9
    // and 14 offer the bonus level.
    const int i = CurrentLevelIndex();
    Settings* settings = Settings::Instance.Get();
    const int everyN = settings ? settings->BonusLevelsEveryN : 5;
    // A zero or negative period is taken as "never" instead of dividing by it.
    if (everyN >= 1 && (i + 1) % everyN == 0) {
        auto& links = LevelFlowLinks::Get();
        // An unset link counts as minigames being left.
        const bool left = links.isMinigamesLeft ? links.isMinigamesLeft() : true;
        if (left && links.showBonusLevelDialog) links.showBonusLevelDialog();
    }
}

void GameManager::OnLevelCompleted() {
    Player& player = Player::Instance();
    platform::Log::Info(fmt::format("Level {} completed", player.CurrentLevel()));
    // The level played, as its start carried: the player's level counter also
    // rises when a won level is played again, and would part from it.
    Common::Analytics::ProxyAnalytics::EventCompleteLevel(CurrentLevelIndex() + 1);
    Settings* settings = Settings::Instance.Get();
    // Missing settings count as normal progression, so the counter rises.
    if (!(settings && settings->NoLevelProgression))
        player.SetCurrentLevel(player.CurrentLevel() + 1);
    // Set before the sequence starts, so code asking for the mode sees the win without waiting for
    // the screen.
    SetModeWon();
    GameFeedback::LevelWon();
    platform::Sequences::Start(this, LevelCompleted());
}

platform::Sequence GameManager::LevelCompleted() {
    const int index = CurrentLevelIndex();
    AdvModule* ads = AdvModule::Instance.Get();
    const bool loaded = ads && ads->isInterLoaded();
    // Index 0 gets no interstitial even when one is loaded; its win screen comes up directly and
    // the rate dialog is requested below.
    if (loaded && !IsInterstitialCooldownRunning() && index > 0) {
        // The advertisement module shows the win screen (under the ad).
        ads->ShowInterstitial();
        StartInterstitialCD();
    } else {
        ShowWin(index, Player::Instance().LevelScore, true, false);
    }
    if (index <= 0) {
        platform::sdk::RateDialog::IncreaseCustomCounter(1);
        platform::sdk::RateDialog::RequestDialog();
    }
    co_await platform::RealSeconds{1.f};
}

void GameManager::StartInterstitialCD() {
    // The tween serves purely as a timer, so its value callback is empty. It ignores the time
    // scale, so slowing or pausing the game does not stretch the cooldown. A restart overwrites
    // the id, and the check below then follows the newest tween.
    interstitialCD = platform::Tween::Value(&gameObject(), 0.f, 1.f,
                                            Settings::InterstitialDefaultCD, [](float) {})
                         .SetIgnoreTimeScale(true)
                         .id();
}

bool GameManager::IsInterstitialCooldownRunning() const {
    // The first test covers the time before any cooldown has been started.
    return interstitialCD != platform::kNoTween && platform::Tween::IsTweening(interstitialCD);
}

void GameManager::OnPlayerDeath() {
    SetModeLose();
    GameFeedback::LevelLost();
    platform::Sequences::Start(this, LevelFailed());
    Common::Analytics::ProxyAnalytics::LevelLose(CurrentLevelIndex() + 1);
}

platform::Sequence GameManager::LevelFailed() {
    co_await platform::RealSeconds{0.f};
    const int i = CurrentLevelIndex();
    auto& store = Common::Store::Get();
    // This loss is counted before the comparison: with a threshold of 3 and two losses stored, n
    // becomes 3 and ShowWin gets isNext as true.
    const int n = store.GetInt(LevelLoseKey(i), 0) + 1;
    store.SetInt(LevelLoseKey(i), n);
    Settings* settings = Settings::Instance.Get();
    const int nextAfter = settings ? settings->LevelLoseNextButton : 3;
    ShowWin(i, Player::Instance().LevelScore, false, n >= nextAfter);
}

}  // namespace Gameplay
