#include "app/TapDispatch.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"

namespace app {
using namespace platform;

void InstallTapDispatch(Engine& engine) {
    // Input hooks run in the order they were added: after input is latched
    // and the interface has seen the pointer.
    engine.AddHook(Phase::Input, [] {
        if (!Input::PointerDown() || ui::UI::IsPointerOverUI()) return;
        Camera* cam = Camera::main();
        if (!cam) return;
        Physics::DispatchTap(cam->ScreenPointToRay(Input::PointerPosition()));
    });
}

}  // namespace app
