/*
 * Turns the object each frame by curSpeed while isRotate is set. Stopping leaves isRotate on and
 * lets a tween lower curSpeed to zero; the tween's completion then clears both flags.
 */
#include "tools/WindMillRotate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Tools::WindMillRotate)

namespace Gameplay::Tools {

using platform::Tween;

void WindMillRotate::Update() {
    if (isRotate) transform().Rotate(platform::Vec3(0, curSpeed * platform::Time::deltaTime(), 0));
}

void WindMillRotate::StartRotate() {
    // A spin-down still running would go on lowering curSpeed and then clear isRotate.
    Tween::Cancel(&gameObject());
    isRotate = true;
    isStop = false;
    curSpeed = speed;
}

void WindMillRotate::StopRotate() {
    // A second stop during the spin-down would restart its full timeStop.
    if (!isRotate || isStop) return;
    isStop = true;
    Tween::Cancel(&gameObject());
    platform::Ref<WindMillRotate> self = this;
    Tween::Value(&gameObject(), curSpeed, 0.f, timeStop, [self](float v) {
        if (WindMillRotate* w = self.Get()) w->curSpeed = v;
    }).SetOnComplete([self] {
        if (WindMillRotate* w = self.Get()) {
            w->isRotate = false;
            w->isStop = false;
        }
    });
}

}  // namespace Gameplay::Tools
