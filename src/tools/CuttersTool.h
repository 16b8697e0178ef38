#pragma once
// The cutters head. A cut cycle plunges the blades to `offset` in 0.25 s,
// holds 0.35 s after the start, then retracts them over Settings'
// TimeToolsStop; only the end of a cycle arms the blades again, so at most
// one wire is cut per cycle. A cut takes the cutters' power off the wire's
// connector (directly, or through its ConnectorActivator), closes the
// blades (the animator's "start" trigger) and plays the sparks.
#include "platform/core/Math.h"
#include "platform/render/Animator.h"
#include "tools/ToolHead.h"

namespace Gameplay::Tools {

class CuttersTool : public ToolHead {
    BREAKIN_COMPONENT(CuttersTool)
public:
    static constexpr float kPlungeHold = 0.35f;

    platform::Ref<platform::Animator> animator;  // scene-set
    bool isActive = true;                        // the blades may cut
    bool isMove = false;                         // a cut cycle is running
    platform::Vec3 offset{0};                    // local position of the plunged blades; scene-set

    CuttersTool() { MyDestructionType = Gameplay::Game::DestructibleType::Wire; }

    static void Fields(platform::FieldTable<CuttersTool>& t) {
        HeadFields(t);
        t.Add("animator", &CuttersTool::animator).Add("offset", &CuttersTool::offset);
    }

    // One cut cycle; the point is not used.
    void Activate(platform::Vec3 point);
    bool IsMove() const { return isMove; }

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::TweenId cycle_ = platform::kNoTween;
};

}  // namespace Gameplay::Tools
