#pragma once
// A stand-alone hammer: a tap flies its object to the tapped point (on the
// tap layer) and swings the hammer pivot, as the tool holder's hammer does,
// without the game-state checks, the strike effect or the stage's speed.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"  // RaycastHit reads its collider inline
#include "platform/physics/RaycastHit.h"
#include "platform/tween/Tween.h"

namespace Gameplay::Tools {

class HammerController : public platform::Component {
    BREAKIN_COMPONENT(HammerController)
public:
    platform::Ref<platform::GameObject> HammerRotationGO;  // scene-set
    platform::TweenId hammerMove = platform::kNoTween;
    platform::TweenId hammerRotate = platform::kNoTween;
    platform::RaycastHit hitInfo;
    platform::Vec3 moveVector{0};
    platform::Ray ray;
    platform::Vec3 rotationVector{0};

    static void Fields(platform::FieldTable<HammerController>& t) {
        t.Add("HammerRotationGO", &HammerController::HammerRotationGO);
    }

    void Update() override;
};

}  // namespace Gameplay::Tools
