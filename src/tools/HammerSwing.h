#pragma once
// The hammer's pivot moves, shared by the tool control's strike and the
// stand-alone hammer controller: the wind-up when the finger goes down and
// the swing when the hammer has flown to the tap.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace Gameplay::Tools::HammerSwing {

// Cancels `rotate` and tilts the pivot back at once; `tilt` gets the tilt's
// target when there is a pivot. Its y and z are the y and z components of
// the pivot's world rotation quaternion, as the hammer's tuning was made with
// (a near-zero turn for an upright pivot).
void WindUp(platform::GameObject* pivot, platform::TweenId& rotate, platform::Vec3& tilt);

// Cancels `rotate` and swings the pivot down with an elastic finish.
void Swing(platform::GameObject* pivot, platform::TweenId& rotate);

}  // namespace Gameplay::Tools::HammerSwing
