/*
 * Offsets the main camera's local position and field of view with noise that fades over a
 * countdown. Shake fills the countdown and LateUpdate spends it, swapping the last offset for a
 * new one. Rebase compares the camera with the pose stored last frame, so it has to run before
 * either value is changed.
 */
#include "feedback/CameraShake.h"

#include "feedback/Noise.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

BREAKIN_REGISTER_COMPONENT(CameraShake)

using platform::Vec3;

void CameraShake::Awake() {
    if (!Instance) Instance = this;
    mainCam = platform::Camera::main();
}

void CameraShake::Start() {
    // A later copy destroys its whole game object; OnDestroy then leaves Instance alone, since it
    // points at the first one.
    if (Instance.Get() != this) platform::Engine::Get().Destroy(&gameObject());
}

void CameraShake::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

platform::Camera* CameraShake::Cam() {
    if (!mainCam) mainCam = platform::Camera::main();
    return mainCam.Get();
}

void CameraShake::Shake() {
    ResetCamera();
    time = Duration;
}

void CameraShake::Rebase(platform::Transform& cam, platform::Camera& camera) {
    // Position and field of view are judged apart, so a move that leaves the zoom alone drops only
    // the position offset.
    if (cam.localPosition() != placedPos_) lastPos = Vec3(0);
    if (camera.fieldOfView != placedFoV_) lastFoV = 0;
}

void CameraShake::ResetCamera() {
    if (platform::Camera* camera = Cam()) {
        platform::Transform& cam = camera->transform();
        Rebase(cam, *camera);
        if (DeltaMovement) cam.SetLocalPosition(cam.localPosition() - lastPos);
        camera->fieldOfView -= lastFoV;
    }
    nextPos = lastPos = Vec3(0);
    nextFoV = lastFoV = 0;
}

void CameraShake::LateUpdate() {
    if (time <= 0) return;
    time -= platform::Time::deltaTime();
    if (time <= 0) {
        time = 0;
        ResetCamera();
        return;
    }
    platform::Camera* camera = Cam();
    if (!camera) return;
    platform::Transform& cam = camera->transform();
    Rebase(cam, *camera);

    const float t = time * Speed;
    // With Duration 1 and time 0.25 the progress is 0.75, where the default curve gives about
    // 0.16. An empty Curve keeps full strength.
    const float k = Curve ? Curve(1.f - time / Duration) : 1.f;
    const float h = Gameplay::Noise::Perlin(t, 2 * t);
    const float v = Gameplay::Noise::Perlin(2 * t, t);
    const float z = Gameplay::Noise::Perlin(2 * t, 2 * t);
    // The axes of this component's transform, in the space the camera's
    // position is kept in.
    Vec3 right = transform().right(), up = transform().up();
    if (platform::Transform* parent = cam.parent()) {
        right = parent->InverseTransformDirection(right);
        up = parent->InverseTransformDirection(up);
    }
    // Taking 0.5 off lets the offset swing both ways: noise 0.7 with Amount.x 0.1 and k 1 gives
    // 0.02, noise 0.3 gives -0.02.
    nextPos = (h - 0.5f) * Amount.x * k * right + (v - 0.5f) * Amount.y * k * up;
    nextFoV = (z - 0.5f) * Amount.z * k;
    camera->fieldOfView += nextFoV - lastFoV;
    cam.SetLocalPosition(cam.localPosition() + (DeltaMovement ? nextPos - lastPos : nextPos));
    lastFoV = nextFoV;
    lastPos = nextPos;
    placedPos_ = cam.localPosition();
    placedFoV_ = camera->fieldOfView;
}
