/*
 * Both moves keep the pivot's current rotation tween in the caller's id: each cancels the one it
 * finds, then stores its own, or kNoTween when there is no pivot.
 */
#include "tools/HammerSwing.h"

namespace Gameplay::Tools::HammerSwing {

using platform::Tween;
using platform::Vec3;

void WindUp(platform::GameObject* pivot, platform::TweenId& rotate, Vec3& tilt) {
    Tween::Cancel(rotate);
    rotate = platform::kNoTween;
    if (!pivot) return;
    const platform::Quat q = pivot->transform().rotation();
    // An unrotated pivot has y and z of 0, which gives a tilt of (-45, 0, 0).
    tilt = Vec3(-45.f, q.y, q.z);
    rotate = Tween::RotateLocal(pivot, tilt, 0.01f).id();
}

void Swing(platform::GameObject* pivot, platform::TweenId& rotate) {
    Tween::Cancel(rotate);
    rotate = platform::kNoTween;
    if (pivot)
        rotate = Tween::RotateLocal(pivot, Vec3(-10.f, 0, 0), 1.f)
                     .SetEase(platform::Ease::OutElastic)
                     .id();
}

}  // namespace Gameplay::Tools::HammerSwing
