/*
 * Turns a tap into a slide and, when the slide ends, a cut: Update casts a ray from the main
 * camera, moves the object to the hit point and calls CuttersTool::Activate on arrival. Taps are
 * ignored while the tool reports a running cycle.
 */
#include "tools/CuttersController.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "tools/CuttersTool.h"
#include "tools/ToolQueries.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Tools::CuttersController)

namespace Gameplay::Tools {

using platform::Tween;

void CuttersController::Update() {
    if (!platform::Input::PointerDown()) return;
    if (CuttersTool* cutters = cuttersTool.Get(); cutters && cutters->IsMove()) return;
    platform::Camera* cam = platform::Camera::main();
    if (!cam) return;
    ray = cam->ScreenPointToRay(platform::Input::PointerPosition());
    if (!platform::Physics::Raycast(ray, hitInfo, ToolQueries::kRayLength,
                                    platform::LayerMask::Of(ToolQueries::kTapLayer)))
        return;

    // IsMove is still false during the slide, so a new tap is accepted then and has to replace the
    // earlier slide.
    Tween::Cancel(cutterMove);
    const platform::Vec3 target = hitInfo.point;
    // A target 2 units away with a 0.02 s frame gives a slide of 0.2 s.
    const float duration =
        glm::distance(transform().position(), target) * platform::Time::deltaTime() * 5.f;
    platform::Ref<CuttersController> self = this;
    cutterMove = Tween::Move(&gameObject(), target, duration)
                     .SetOnComplete([self, target] {
                         CuttersController* c = self.Get();
                         if (!c) return;
                         if (CuttersTool* cutters = c->cuttersTool.Get()) cutters->Activate(target);
                     })
                     .id();
}

}  // namespace Gameplay::Tools
