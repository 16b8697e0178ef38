#pragma once
// The grinder head. While dragged it tilts into its working pose, presses
// against the surface and spins its disc; released, it lifts off and the
// disc spins down. For as long as it touches something on its target layer
// it grinds: a cube (or a connector) loses step length x power health every
// physics step, so a cube of health h lasts about h / power seconds of
// contact; anything else on that layer is knocked out (deactivated).
#include "tools/ToolHead.h"
#include "tools/WindMillRotate.h"

namespace Gameplay::Tools {

class GrinderTool : public ToolHead {
    BREAKIN_COMPONENT(GrinderTool)
public:
    platform::Ref<WindMillRotate> windMillRotate;  // the disc, found at start

    static void Fields(platform::FieldTable<GrinderTool>& t) { HeadFields(t); }

    void OnEnable() override { SnapToRest(); }
    void Start() override;
    void Update() override;
    void OnTriggerStay(platform::Collider& other) override;
};

}  // namespace Gameplay::Tools
