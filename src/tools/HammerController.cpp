#include "tools/HammerController.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UI.h"
#include "tools/ToolQueries.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Tools::HammerController)

namespace Gameplay::Tools {

using platform::Tween;
using platform::Vec3;

void HammerController::Update() {
    if (platform::ui::UI::IsPointerOverUI() || !platform::Input::PointerDown()) return;
    platform::GameObject* pivot = HammerRotationGO.Get();
    Tween::Cancel(hammerRotate);
    hammerRotate = platform::kNoTween;
    if (pivot) {
        const platform::Quat q = pivot->transform().rotation();
        rotationVector = Vec3(-45.f, q.y, q.z);
        hammerRotate = platform::Tween::RotateLocal(pivot, rotationVector, 0.01f).id();
    }
    platform::Camera* cam = platform::Camera::main();
    if (!cam) return;
    ray = cam->ScreenPointToRay(platform::Input::PointerPosition());
    if (!platform::Physics::Raycast(ray, hitInfo, ToolQueries::kRayLength,
                                    platform::LayerMask::Of(ToolQueries::kTapLayer)))
        return;

    Tween::Cancel(hammerMove);
    moveVector = hitInfo.point;
    const float duration =
        glm::distance(transform().position(), moveVector) * platform::Time::deltaTime() * 2.5f;
    platform::Ref<HammerController> self = this;
    hammerMove = Tween::Move(&gameObject(), moveVector, duration)
                     .SetOnComplete([self] {
                         HammerController* c = self.Get();
                         if (!c) return;
                         Tween::Cancel(c->hammerRotate);
                         c->hammerRotate = platform::kNoTween;
                         if (platform::GameObject* p = c->HammerRotationGO.Get())
                             c->hammerRotate =
                                 platform::Tween::RotateLocal(p, Vec3(-10.f, 0, 0), 1.f)
                                     .SetEase(platform::Ease::OutElastic)
                                     .id();
                     })
                     .id();
}

}  // namespace Gameplay::Tools
