/*
 * Turns the object each frame by a speed read once, in Start.
 */
#include "feedback/Rotate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

BREAKIN_REGISTER_COMPONENT(Rotate)

void Rotate::Start() {
    _rotate = platform::Vec3(0, 0, 1) * rotateSpeed;
}

void Rotate::Update() {
    const float dt = platform::Time::deltaTime();
    // The negative initial value makes the first frame seed the average; later frames move it a
    // fifth of the way.
    smoothDelta_ = smoothDelta_ < 0 ? dt : smoothDelta_ + (dt - smoothDelta_) * 0.2f;
    transform().Rotate(_rotate * smoothDelta_);
}
