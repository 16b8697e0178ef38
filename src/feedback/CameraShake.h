#pragma once
// Shakes the main camera for a moment with smooth noise (the hammer's
// strikes). The shake moves the camera by the change of its offset each
// frame and takes the whole offset back at the end, so the camera ends
// exactly where it would have been without it. When something else places
// the camera during a shake (a stage's camera move), that placement already
// holds no shake offset: the shake then builds on it instead of taking back
// an offset that is no longer there.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

class CameraShake : public platform::Component {
    BREAKIN_COMPONENT(CameraShake)
public:
    static inline platform::Ref<CameraShake> Instance;

    // x sideways, y up (world units), z field of view (degrees).
    platform::Vec3 Amount{0.1f, 0.1f, 0};
    float Duration = 1;
    float Speed = 10;
    // Amplitude over the shake's progress (0 at the start, 1 at the end).
    std::function<float(float)> Curve = [](float p) { return 1.f - p * p * (3.f - 2.f * p); };
    bool DeltaMovement = true;

    platform::Ref<platform::Camera> mainCam;
    float time = 0;
    platform::Vec3 nextPos{0}, lastPos{0};
    float nextFoV = 0, lastFoV = 0;

    static void Fields(platform::FieldTable<CameraShake>& t) {
        t.Add("Amount", &CameraShake::Amount)
            .Add("Duration", &CameraShake::Duration)
            .Add("Speed", &CameraShake::Speed)
            .Add("DeltaMovement", &CameraShake::DeltaMovement);
    }

    void Shake();
    bool IsShaking() const { return time > 0; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ResetCamera();
    // Forgets the offset when the camera was placed by someone else since
    // the shake's last move.
    void Rebase(platform::Transform& cam, platform::Camera& camera);
    platform::Camera* Cam();

    platform::Vec3 placedPos_{0};
    float placedFoV_ = 0;
};
