#pragma once
// The scripted ending of a demo level: a bolt cutter flies in and cuts the
// captive's chain, she falls free, the camera moves to a final view and she
// claps. Level.CheckWin starts it on a won demo level (instead of the loot's
// glitter). Every step is a delayed call or a tween's completion.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Animator.h"

class DemoGirl : public platform::Component {
    BREAKIN_COMPONENT(DemoGirl)
public:
    platform::Ref<platform::Animator> animator;  // own, taken at start
    platform::Ref<platform::GameObject> booble;
    platform::Ref<platform::GameObject> demoEffect;
    platform::Ref<platform::GameObject> boltcutter;
    platform::Ref<platform::GameObject> boltcutterEffect;
    platform::Ref<platform::GameObject> boltTarget;
    platform::Ref<platform::GameObject> girlTarget;
    float timeBoltShow = 1;
    float timeBoltStartMove = 1;
    float timeBoltMove = 0.5f;
    float timeHideChain = 0.5f;
    float timeFall = 1;
    float timeClaps = 1;
    float timeDelayCamera = 0;
    float timeMoveCamera = 1;
    platform::Ref<platform::Animator> boltanimator;
    platform::Ref<platform::GameObject> chain;
    platform::Ref<platform::GameObject> finalCamera;

    static void Fields(platform::FieldTable<DemoGirl>& t) {
        t.Add("booble", &DemoGirl::booble)
            .Add("demoEffect", &DemoGirl::demoEffect)
            .Add("boltcutter", &DemoGirl::boltcutter)
            .Add("boltcutterEffect", &DemoGirl::boltcutterEffect)
            .Add("boltTarget", &DemoGirl::boltTarget)
            .Add("girlTarget", &DemoGirl::girlTarget)
            .Add("timeBoltShow", &DemoGirl::timeBoltShow)
            .Add("timeBoltStartMove", &DemoGirl::timeBoltStartMove)
            .Add("timeBoltMove", &DemoGirl::timeBoltMove)
            .Add("timeHideChain", &DemoGirl::timeHideChain)
            .Add("timeFall", &DemoGirl::timeFall)
            .Add("timeClaps", &DemoGirl::timeClaps)
            .Add("timeDelayCamera", &DemoGirl::timeDelayCamera)
            .Add("timeMoveCamera", &DemoGirl::timeMoveCamera)
            .Add("boltanimator", &DemoGirl::boltanimator)
            .Add("chain", &DemoGirl::chain)
            .Add("finalCamera", &DemoGirl::finalCamera);
    }

    // Plays the ending once; a call while it runs (or after) does nothing.
    void Activate();
    bool IsRunning() const { return running_; }
    // The claps have come: the ending is over.
    bool IsFinished() const { return finished_; }

    void Start() override;

private:
    void Cut();
    void Landed();
    void MoveCamera();
    bool running_ = false;
    bool finished_ = false;
};
