#pragma once
// The catcher under the puzzle box. The first collision that begins on it
// in an entry starts the puzzle reward's flight; later ones, and any after
// the puzzle's alarm fired, are ignored.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collision.h"

class MinigameReward;
class BonusLevel;

// What the catcher needs of the puzzle (PuzzleActivator derives from it).
class RewardCatcherSource : public platform::Component {
public:
    // The puzzle's reward template (carries a MinigameReward).
    virtual MinigameReward* CatcherReward() = 0;
    // Pays the reward (BonusLevelComplete.AddReward, GiveReward, events).
    virtual void GetReward() = 0;
    // The bonus level above the puzzle.
    virtual BonusLevel* CatcherBonusLevel() = 0;
    // The ball has set the alarm off in this attempt: it may not win.
    virtual bool IsAlarmFired() const = 0;
};

class RewardCatcher : public platform::Component {
    BREAKIN_COMPONENT(RewardCatcher)
public:
    platform::Ref<platform::GameObject> FlyPoint1, FlyPoint2, FlyPoint3;
    platform::Ref<RewardCatcherSource> MyMinigame;

    static void Fields(platform::FieldTable<RewardCatcher>& t) {
        t.Add("FlyPoint1", &RewardCatcher::FlyPoint1)
            .Add("FlyPoint2", &RewardCatcher::FlyPoint2)
            .Add("FlyPoint3", &RewardCatcher::FlyPoint3)
            .Add("MyMinigame", &RewardCatcher::MyMinigame);
    }

    // A new attempt or entry: the next catch counts again.
    void ResetCatch() { caught_ = false; }
    bool HasCaught() const { return caught_; }

    void OnEnable() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

private:
    bool caught_ = false;
};
