#pragma once
// The root of one bonus level in the scene. The root is inactive except
// while the bonus level is shown; each time it becomes active the complete
// screen's list is cleared, the minigame proper is hidden and onEnable runs.
//
// A game reports its end here, and each report counts once per entry:
// OnGameWon marks the bonus level won and leaves it only the first time
// after the level was entered (a second catcher hit, a second burst or a
// second win event would otherwise mark the next game won), and ReportFail
// answers true only for the first fail of an attempt so a fail dialog and
// its event come once; NewAttempt starts a fresh attempt (a restart).
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

// A game that can lose its prize for good in an attempt (the ropes' prize
// falling away): a skip after that is reported as a skip after a fail.
class BonusFallReport : public platform::Component {
public:
    virtual bool IsFall() const = 0;
};

class BonusLevel : public platform::Component {
    BREAKIN_COMPONENT(BonusLevel)
public:
    platform::Ref<platform::GameObject> MyCameraTransform;
    platform::Ref<platform::GameObject> MyMinigame;
    platform::EventHook onEnable;

    static void Fields(platform::FieldTable<BonusLevel>& t) {
        t.Add("MyCameraTransform", &BonusLevel::MyCameraTransform)
            .Add("MyMinigame", &BonusLevel::MyMinigame)
            .Add("onEnable", &BonusLevel::onEnable);
    }
    static void Methods(platform::MethodTable<BonusLevel>& m) {
        m.Add("Activate", &BonusLevel::Activate)
            .Add("OnGameWon", &BonusLevel::OnGameWon)
            .Add("NewAttempt", &BonusLevel::NewAttempt);
    }

    // Shows the minigame proper.
    void Activate();
    // The game is won: marks this bonus level won, leaves it and shows the
    // complete screen. Only the first call of an entry counts.
    void OnGameWon();
    // True for the first fail of the running attempt, false after it.
    bool ReportFail();
    // A restart: the next fail is reported again.
    void NewAttempt();

    bool IsWon() const { return won_; }
    bool IsFailed() const { return failed_; }

    void OnEnable() override;

private:
    bool won_ = false;
    bool failed_ = false;
};
