#pragma once
// The puzzle box bonus level: a prize ball rests on two bars (upper and
// middle) above an alarm plate, with a catcher at the bottom. Tapping a bar
// slides it away; in the right order the ball rolls down the middle bar
// into the catcher and the reward flies out, in the wrong one it drops on
// the alarm, the alarm light goes on and a dialog offers a restart.
//
// An attempt fails once: the ball bouncing on the plate shows the dialog and
// sends the fail event a single time, and once the alarm went off the
// catcher no longer takes the ball.
#include "minigames/BonusLevel.h"
#include "minigames/RewardCatcher.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/physics/RaycastHit.h"
#include "platform/tween/Tween.h"

class MinigameReward;

namespace Gameplay::Minigames {

// A blinking bar that slides open when tapped.
class PuzzleObstacle : public platform::Component {
    BREAKIN_COMPONENT(PuzzleObstacle)
public:
    platform::Vec3 InitPosition{0};  // closed, local
    platform::Vec3 MovePosition{0};  // open, local
    platform::Color initColor = platform::Color::White();
    platform::TweenId colorID = platform::kNoTween;

    static void Fields(platform::FieldTable<PuzzleObstacle>& t) {
        t.Add("InitPosition", &PuzzleObstacle::InitPosition)
            .Add("MovePosition", &PuzzleObstacle::MovePosition);
    }

    void MoveMe();
    void ResetMe();
    bool IsOpen() const { return open_; }
    platform::Color CurrentColor() const;

    void Awake() override;

private:
    void CaptureColor();
    void StartBlink();
    void SetColor(const platform::Color& c);
    platform::TweenId move_ = platform::kNoTween;
    bool open_ = false;
    bool captured_ = false;
};

// The alarm plate: the first hit of an attempt sets the alarm off.
class PuzzleAlarm : public platform::Component {
    BREAKIN_COMPONENT(PuzzleAlarm)
public:
    void ResetMe();
    bool Fired() const { return fired_; }
    void OnCollisionEnter(const platform::Collision& c) override;

private:
    bool fired_ = false;
    int attempt_ = 0;
};

// The prize ball and the tap input.
class PuzzleActivator : public RewardCatcherSource {
    BREAKIN_COMPONENT(PuzzleActivator)
public:
    platform::Ref<platform::GameObject> Reward;        // template with a MinigameReward
    platform::Ref<platform::GameObject> RewardOrigin;  // the ball
    platform::Ref<platform::GameObject> myReward;
    platform::Ref<RewardCatcher> catcher;
    platform::RaycastHit hitInfo;
    platform::Ray ray;
    platform::Vec3 rewardInitPos{0};
    platform::Ref<BonusLevel> myBonusClass;
    int rewardCount = 0;
    bool isFail = false;

    static constexpr int kBarLayer = 23;

    static void Fields(platform::FieldTable<PuzzleActivator>& t) {
        t.Add("Reward", &PuzzleActivator::Reward)
            .Add("RewardOrigin", &PuzzleActivator::RewardOrigin)
            .Add("catcher", &PuzzleActivator::catcher);
    }
    static void Methods(platform::MethodTable<PuzzleActivator>& m) {
        m.Add("ResetReward", &PuzzleActivator::ResetReward).Add("OnFail", &PuzzleActivator::OnFail);
    }

    void SpawnPrize();
    void ResetReward() {
        isFail = false;
        rewardCount = 0;
    }
    void OnFail() { isFail = true; }

    MinigameReward* CatcherReward() override;
    void GetReward() override;
    BonusLevel* CatcherBonusLevel() override;
    bool IsAlarmFired() const override;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void CaptureStart();
    bool captured_ = false;
};

class PuzzleGame : public platform::Component {
    BREAKIN_COMPONENT(PuzzleGame)
public:
    static inline platform::Ref<PuzzleGame> Instance;

    platform::Ref<platform::GameObject> DialogUI;
    platform::Ref<PuzzleObstacle> ObstacleUpper, ObstacleMiddle;
    platform::Ref<PuzzleAlarm> Alarm;
    platform::Ref<PuzzleActivator> Activator;

    static void Fields(platform::FieldTable<PuzzleGame>& t) {
        t.Add("DialogUI", &PuzzleGame::DialogUI)
            .Add("ObstacleUpper", &PuzzleGame::ObstacleUpper)
            .Add("ObstacleMiddle", &PuzzleGame::ObstacleMiddle)
            .Add("Alarm", &PuzzleGame::Alarm)
            .Add("Activator", &PuzzleGame::Activator);
    }
    static void Methods(platform::MethodTable<PuzzleGame>& m) {
        m.Add("ResetMinigame", &PuzzleGame::ResetMinigame)
            .Add("OnRestart", &PuzzleGame::OnRestart)
            .Add("ShowDialog", &PuzzleGame::ShowDialog);
    }

    void ResetMinigame();
    void ShowDialog();
    void OnRestart();
    int Attempt() const { return attempt_; }
    // A bar is open and the ball is on its way (for pictures and the bot).
    bool IsMidPlay() const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int attempt_ = 0;
};

}  // namespace Gameplay::Minigames
