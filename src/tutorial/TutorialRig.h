#pragma once
// The pointing hand of a tutorial step: a screen-space rig (its position is a
// screen point) with a ring that pops at each mimed tap and the hand itself.
// A step is activated at most once per scene load; DeActivate hides it for
// good. Steps that say so end at the first pointer press, which still goes
// on to whatever lies under it: the hand only points, it never takes input.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace Gameplay::Tutorial {

class TutorialRig : public platform::Component {
public:
    platform::Ref<platform::GameObject> TapCircle;
    platform::Ref<platform::GameObject> Hand;
    bool isActive = false;

    template <class T>
    static void AddRigFields(platform::FieldTable<T>& t) {
        t.Add("TapCircle", &TutorialRig::TapCircle).Add("Hand", &TutorialRig::Hand);
    }

    // Cancels the rig's tweens, hides ring and hand, and switches the rig off
    // once it was activated.
    virtual void DeActivate();
    // True while the step is shown and looping.
    bool IsShowing() const;
    // Activated, its hand not out yet.
    bool IsPending() const { return isActive && !deactivated_ && !IsShowing(); }

    void Update() override;

protected:
    // Steps 1, 3, 5 and 6 end at the first pointer press.
    virtual bool EndsOnPress() const { return false; }
    void ShowHand();
    // The mimed tap: the rig dips to half size and back, the ring pops out
    // and fades. `onFaded` runs when the ring's fade ends.
    void TapPulse(std::function<void()> onFaded = {});
    // Moves the rig to a screen point.
    platform::TweenRef MoveTo(const platform::Vec3& screen, float time);
    platform::Vec3 RigPosition() const;
    void SetRigPosition(const platform::Vec3& screen);

    bool deactivated_ = false;
    // Below this the game counts as frozen (advertisements run at 0.001).
    static constexpr float kFrozenTimeScale = 0.01f;
};

}  // namespace Gameplay::Tutorial
