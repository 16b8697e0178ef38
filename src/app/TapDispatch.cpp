#include "app/TapDispatch.h"

#include "level/LevelFlowLinks.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"

namespace app {
using namespace platform;

void InstallTapDispatch(Engine& engine) {
    // Input hooks run in the order they were added: after input is latched
    // and the interface has seen the pointer.
    engine.AddHook(Phase::Input, [] {
        if (!Input::PointerDown() || Gameplay::LevelFlowLinks::PointerOverInterface()) return;
        Camera* cam = Camera::main();
        if (!cam) return;
        // The drag plane and the tool's alarm detector stand in front of the
        // stage; taps are for what lies behind them.
        static const uint32_t mask = LayerMask::kEverything &
                                     ~LayerMask::Of(Layers::NameToLayer("InputPlane")) &
                                     ~LayerMask::Of(Layers::NameToLayer("AlarmDetector"));
        Physics::DispatchTap(cam->ScreenPointToRay(Input::PointerPosition()), Physics::kInfinity,
                             mask);
    });
}

}  // namespace app
