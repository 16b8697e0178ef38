/*
 * Flies the hammer to a tapped point and swings it on arrival. Update winds the pivot up, casts a
 * ray from the main camera and moves the object, and the end of the move calls HammerSwing::Swing.
 * Both pivot moves share hammerRotate, so the swing replaces the wind-up.
 */
#include "tools/HammerController.h"

#include "level/LevelFlowLinks.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UI.h"
#include "tools/HammerSwing.h"
#include "tools/ToolQueries.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Tools::HammerController)

namespace Gameplay::Tools {

using platform::Tween;

void HammerController::Update() {
    if (Gameplay::LevelFlowLinks::PointerOverInterface() || !platform::Input::PointerDown()) return;
    // Comes before the ray is cast, so a tap that hits nothing on the tap layer also tilts the
    // hammer, without a swing to follow.
    HammerSwing::WindUp(HammerRotationGO.Get(), hammerRotate, rotationVector);
    platform::Camera* cam = platform::Camera::main();
    if (!cam) return;
    ray = cam->ScreenPointToRay(platform::Input::PointerPosition());
    if (!platform::Physics::Raycast(ray, hitInfo, ToolQueries::kRayLength,
                                    platform::LayerMask::Of(ToolQueries::kTapLayer)))
        return;

    Tween::Cancel(hammerMove);
    moveVector = hitInfo.point;
    // A point 4 units away with a 0.02 s frame gives a flight of 0.2 s.
    const float duration =
        glm::distance(transform().position(), moveVector) * platform::Time::deltaTime() * 2.5f;
    platform::Ref<HammerController> self = this;
    hammerMove = Tween::Move(&gameObject(), moveVector, duration)
                     .SetOnComplete([self] {
                         if (HammerController* c = self.Get())
                             HammerSwing::Swing(c->HammerRotationGO.Get(), c->hammerRotate);
                     })
                     .id();
}

}  // namespace Gameplay::Tools
