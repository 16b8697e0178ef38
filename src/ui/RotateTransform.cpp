/*
 * Adds a small turn each frame from the unscaled frame time: speed 10 over 0.02 s is 0.2 degrees.
 */
#include "ui/RotateTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

BREAKIN_REGISTER_COMPONENT(Common::RTHelper::RotateTransform)

namespace Common::RTHelper {

void RotateTransform::Update() {
    const float dt = platform::Time::unscaledDeltaTime();
    transform().Rotate(platform::Vec3(speed * dt, 0, speedZ * dt));
}

}  // namespace Common::RTHelper
