#pragma once
// Rotation tweens of the tools that turn the short way round. The engine's
// Euler tweens run from the current angles as read back (0 to 360) straight
// to the target, so from 350 to -45 they would turn a full circle; the
// heads restart theirs every frame, which would spin them without end.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace Gameplay::Tools {

class ToolTweens {
public:
    // The angles equal to `to` (each within 180 degrees of `from`).
    static platform::Vec3 NearestEuler(const platform::Vec3& from, const platform::Vec3& to);
    // Tween::RotateLocal to `toEuler` the short way from the current pose.
    static platform::TweenRef RotateLocal(platform::GameObject* go, const platform::Vec3& toEuler,
                                          float time);
};

}  // namespace Gameplay::Tools
