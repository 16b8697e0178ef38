#pragma once
// The ropes bonus level: a prize hangs on ropes over its goal; the player
// cuts them with the cutters so the prize swings and drops into the goal
// without touching an alarm. An alarm (or the prize falling past the goal)
// offers a restart with a fresh copy of the set-up; reaching the goal
// reveals the reward on the prize and pays it 4 s later.
//
// Each attempt ends once: a second goal contact, a second alarm or a fall
// after the win changes nothing, so one entry pays once and the bonus level
// that follows is never marked won by a stray event.
#include "minigames/BonusLevel.h"
#include "minigames/Ropes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace Gameplay::Minigames {

class RopesMinigame : public BonusFallReport {
    BREAKIN_COMPONENT(RopesMinigame)
public:
    platform::Ref<platform::GameObject> reward;  // template with a MinigameReward
    platform::Ref<platform::GameObject> curReward;
    platform::Ref<platform::GameObject> prize;
    platform::Ref<Gameplay::Tools::CuttersController> cutters;
    platform::Ref<BonusLevel> bonusLevel;
    platform::Ref<platform::GameObject> minigame;          // the set-up being played
    platform::Ref<platform::GameObject> minigameTemplate;  // inactive; copied per attempt
    platform::Ref<platform::GameObject> restartDialog;
    bool isFall = false;

    static void Fields(platform::FieldTable<RopesMinigame>& t) {
        t.Add("reward", &RopesMinigame::reward)
            .Add("bonusLevel", &RopesMinigame::bonusLevel)
            .Add("minigame", &RopesMinigame::minigame)
            .Add("minigameTemplate", &RopesMinigame::minigameTemplate)
            .Add("restartDialog", &RopesMinigame::restartDialog);
    }
    static void Methods(platform::MethodTable<RopesMinigame>& m) {
        m.Add("Restart", &RopesMinigame::Restart)
            .Add("ShowHalo", &RopesMinigame::ShowHalo)
            .Add("WinSequence", &RopesMinigame::WinSequence)
            .Add("MarkFall", &RopesMinigame::MarkFall)
            .Add("ShowRestart", &RopesMinigame::ShowRestart);
    }

    void Restart();
    void CreateMinigame();
    void GetReward();
    bool IsFall() const override { return isFall; }
    platform::GameObject* CurReward() const { return curReward.Get(); }
    platform::GameObject* Prize() const { return prize.Get(); }
    Ropes* CurrentRopes() const;

    // Hooks of the set-up.
    void ShowHalo();
    void WinSequence();
    void MarkFall();
    void ShowRestart();

    bool CuttersReady() const;  // the cutters take taps in this attempt
    // A rope is cut and the prize is on its way (for pictures and the bot).
    bool IsMidPlay() const;
    bool WinStarted() const { return winStarted_; }
    int Attempt() const { return attempt_; }

    void OnEnable() override;

private:
    void StartAttempt();
    void SetCutters(bool on);
    int attempt_ = 0;
    bool winStarted_ = false;
    bool ended_ = false;  // this attempt is over (alarm, fall or win)
    bool played_ = false;
};

}  // namespace Gameplay::Minigames
