/*
 * Runs the one-target step as a chain of tween callbacks: a one-second wait, then rounds of move
 * and tap, each started by the end of the last.
 */
#include "tutorial/OneTargetStep.h"

namespace Gameplay::Tutorial {

using platform::Tween;

void OneTargetStep::Activate(const platform::Vec3& target) {
    if (isActive) return;
    initPos = RigPosition();
    targetPos = target;
    isActive = true;
    platform::Ref<OneTargetStep> self = this;
    // The empty tween is only a timer; the step may have ended meanwhile, so the callback checks
    // again.
    Tween::Value(&gameObject(), 0, 1, 1.f, [](float) {}).SetOnComplete([self] {
        OneTargetStep* s = self.Get();
        if (!s || !s->isActive || s->deactivated_) return;
        s->ShowHand();
        s->Loop();
    });
}

void OneTargetStep::Loop() {
    SetRigPosition(initPos);
    platform::Ref<OneTargetStep> self = this;
    // One round takes about 1.5 seconds: 0.5 waiting, 0.5 moving, 0.5 while the ring fades.
    MoveTo(targetPos, 0.5f).SetDelay(0.5f).SetOnComplete([self] {
        OneTargetStep* s = self.Get();
        if (!s) return;
        s->TapPulse([self] {
            if (OneTargetStep* s = self.Get()) s->Loop();
        });
    });
}

}  // namespace Gameplay::Tutorial
