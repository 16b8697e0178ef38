#pragma once
// The conductor of one level run: holds the game mode every other part
// consults, loads the next level or the same one again, and runs the two
// endings of a run (completed, caught). It decides when an interstitial is
// shown between levels (with a real-time cooldown), when the rate dialog is
// asked for and when a bonus level is offered. The last one created is
// Instance.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/sequence/Sequence.h"
#include "platform/tween/Tween.h"

namespace Gameplay {

class GameManager : public platform::Component {
    BREAKIN_COMPONENT(GameManager)
public:
    enum class GameMode : int32_t {
        loading = 0,
        game_starting = 1,
        play = 2,
        endLose = 3,
        endWin = 4
    };
    static const char* ModeName(GameMode mode);

    static inline platform::Ref<GameManager> Instance;

    // 0 until the reward wheel has been looked at since start; kept here for
    // the wheel and the screen manager, not persisted.
    int32_t RouletteVisited = 0;
    // A level is loaded or started; the shop panel switches it.
    bool IsGame = false;
    // The running interstitial-cooldown tween; -1 before the first one.
    platform::TweenId interstitialCD = platform::kNoTween;

    GameMode mode() const { return _mode; }
    bool IsPlaying() const { return _mode == GameMode::play; }
    bool IsLose() const { return _mode == GameMode::endLose; }
    bool IsWon() const { return _mode == GameMode::endWin; }
    bool IsLoading() const { return _mode == GameMode::loading; }
    bool IsStarting() const { return _mode == GameMode::game_starting; }
    void SetModeLoading() { _mode = GameMode::loading; }
    void SetModeStarting() { _mode = GameMode::game_starting; }
    void SetModePlay() { _mode = GameMode::play; }
    void SetModeLose() { _mode = GameMode::endLose; }
    void SetModeWon() { _mode = GameMode::endWin; }

    // The next level (true) or the same level again (false).
    void LoadLevel(bool isNext);
    void StartLevel() { IsGame = true; }
    void OnLevelCompleted();
    void OnPlayerDeath();
    // (Re)starts the interstitial cooldown on real time.
    void StartInterstitialCD();
    bool IsInterstitialCooldownRunning() const;

    // The store key counting the times the player was caught at an index.
    static std::string LevelLoseKey(int levelIndex);

    void Awake() override;
    void OnDestroy() override;

    static void Methods(platform::MethodTable<GameManager>& m) {
        m.Add("LoadLevel", &GameManager::LoadLevel)
            .Add("StartLevel", &GameManager::StartLevel)
            .Add("SetModePlay", &GameManager::SetModePlay)
            .Add("SetModeStarting", &GameManager::SetModeStarting)
            .Add("StartInterstitialCD", &GameManager::StartInterstitialCD);
    }

private:
    platform::Sequence LevelCompleted();
    platform::Sequence LevelFailed();
    static int CurrentLevelIndex();
    static void ShowWin(int levelIndex, int money, bool isWin, bool isNext);

    GameMode _mode = GameMode::loading;
};

}  // namespace Gameplay

template <>
struct platform::EnumNames<Gameplay::GameManager::GameMode> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"loading", 0}, {"game_starting", 1}, {"play", 2}, {"endLose", 3}, {"endWin", 4}};
    }
};
