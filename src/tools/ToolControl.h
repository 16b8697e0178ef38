#pragma once
// Turns the finger into tool movement, every frame, on the tool holder: the
// grinder and the laser follow the finger while it is held (a drag), the
// hammer flies to the tapped point and swings, the cutters slide to the
// tapped height and cut. A dragged laser also burns every cube it sweeps
// across. One per level scene; the first one made is Instance and a later
// copy removes its own object when it starts.
//
// A drag moves the holder by the step of the finger's point on the input
// plane (the object "InputPlane", moved to the tool's depth when the finger
// goes down), so the tool keeps its offset from the finger. The first frame
// after the finger went down only records that point.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"  // RaycastHit reads its collider inline
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "tools/CuttersTool.h"
#include "tools/HammerTool.h"
#include "tools/ToolSwitcher.h"

namespace Gameplay::Tools {

class ToolControl : public platform::Component {
    BREAKIN_COMPONENT(ToolControl)
public:
    static inline platform::Ref<ToolControl> Instance;

    // The viewport box the dragged grinder (and every tool but the laser)
    // stays in.
    static constexpr float kViewportMinX = 0.2f, kViewportMaxX = 0.9f;
    static constexpr float kViewportMinY = 0.1f, kViewportMaxY = 0.9f;

    // ---- scene-set ----
    platform::Ref<platform::GameObject> HammerRotationGO;  // tilts and swings the hammer
    platform::Ref<HammerTool> hammerTool;                  // head of the current hammer skin
    platform::Ref<CuttersTool> cuttersTool;                // head of the cutters

    // A drag is in progress; read by the heads, cleared by the level.
    bool isToolMoving = false;
    // The plane point under the finger last frame of a drag; zero: none yet.
    platform::Vec3 clickPos{0};
    platform::TweenId hammerMove = platform::kNoTween;
    platform::TweenId hammerRotate = platform::kNoTween;
    platform::TweenId cutterMove = platform::kNoTween;
    platform::RaycastHit hitInfo;  // the last raycast's result
    platform::Ref<platform::GameObject> inputPlane;
    platform::Ref<platform::Camera> mainCam;
    platform::Vec3 moveVector{0};      // where the hammer flies
    platform::Vec3 rotationVector{0};  // the hammer's wind-up

    static void Fields(platform::FieldTable<ToolControl>& t) {
        t.Add("HammerRotationGO", &ToolControl::HammerRotationGO)
            .Add("hammerTool", &ToolControl::hammerTool)
            .Add("cuttersTool", &ToolControl::cuttersTool);
    }

    void ResetPos() {
        clickPos = platform::Vec3(0);
        hasClickPos_ = false;
    }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void HammerStrike();
    void CuttersMove();
    void DragHandling(bool overUI, ToolSwitcher::Tools tool);
    // The finger's point on the input plane; false when the ray misses it.
    bool PlanePoint(platform::Vec3& point);
    // The drag step limited for the tool; the laser also burns its sweep.
    platform::Vec2 LimitStep(platform::Vec2 delta, ToolSwitcher::Tools tool);
    // The step that keeps the target inside the viewport box lo..hi.
    platform::Vec2 ClampToViewport(platform::Vec2 delta, const platform::Vec2& lo,
                                   const platform::Vec2& hi);
    bool TapRay(platform::RaycastHit& hit);

    // clickPos holds a recorded point. Kept apart from clickPos itself: the
    // plane point can be the world origin, which must not read as "none".
    bool hasClickPos_ = false;
};

}  // namespace Gameplay::Tools
