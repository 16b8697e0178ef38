#pragma once
// Stand-alone cutters: a tap (on the tap layer) while the cutters are idle
// slides their object to the tapped point and then runs one cut there. No
// interface or game-state checks.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"  // RaycastHit reads its collider inline
#include "platform/physics/RaycastHit.h"
#include "platform/tween/Tween.h"
#include "tools/CuttersTool.h"

namespace Gameplay::Tools {

class CuttersController : public platform::Component {
    BREAKIN_COMPONENT(CuttersController)
public:
    platform::Ref<CuttersTool> cuttersTool;  // scene-set
    platform::RaycastHit hitInfo;
    platform::Ray ray;
    platform::TweenId cutterMove = platform::kNoTween;

    static void Fields(platform::FieldTable<CuttersController>& t) {
        t.Add("cuttersTool", &CuttersController::cuttersTool);
    }

    void Update() override;
};

}  // namespace Gameplay::Tools
