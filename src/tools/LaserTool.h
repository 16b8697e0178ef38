#pragma once
// The laser head. While dragged its beam runs and it moves into its working
// pose against the surface; released, the beam stops and it lifts off. It
// burns only cubes: step length x power health every physics step of
// contact, through its own collider or one forwarded by TriggerHelper.
// (The drag also burns every cube the laser sweeps across; see ToolControl.)
#include "tools/ToolHead.h"

namespace Gameplay::Tools {

class LaserTool : public ToolHead {
    BREAKIN_COMPONENT(LaserTool)
public:
    platform::Ref<platform::ParticleSystem> MyLaserPS;  // the beam; scene-set

    static void Fields(platform::FieldTable<LaserTool>& t) {
        HeadFields(t);
        t.Add("MyLaserPS", &LaserTool::MyLaserPS);
    }

    void OnEnable() override { SnapToRest(); }
    void Start() override;
    void Update() override;
    // Public so TriggerHelper can forward its contacts.
    void OnTriggerStay(platform::Collider& other) override;
};

}  // namespace Gameplay::Tools
