/*
 * Routes each frame's pointer input by the switcher's current tool. Hammer and cutters act on a
 * tap: a ray gives the target, a tween moves the holder, and the tween's completion starts the
 * swing or the cut. The other tools go through DragHandling, which takes the finger's step on the
 * input plane, passes it through LimitStep and moves the holder by the result. Tap and drag rays
 * share hitInfo, so it holds whichever was written last.
 */
#include "tools/ToolControl.h"

#include <algorithm>

#include "cutting/CubeId.h"
#include "cutting/Voxelizer.h"
#include "level/GameManager.h"
#include "level/LevelFlowLinks.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UI.h"
#include "tools/CuttersTool.h"
#include "tools/HammerSwing.h"
#include "tools/HammerTool.h"
#include "tools/ToolQueries.h"
#include "tools/ToolsManager.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Tools::ToolControl)

namespace Gameplay::Tools {

using platform::GameObject;
using platform::Input;
using platform::LayerMask;
using platform::Physics;
using platform::Tween;
using platform::Vec2;
using platform::Vec3;

void ToolControl::Awake() {
    if (!Instance) Instance = this;
    // The stages move and scale the holder this component sits on.
    if (Instance.Get() == this) {
        auto& links = Gameplay::LevelFlowLinks::Get();
        links.toolHolder = &gameObject();
        platform::Ref<ToolControl> self = this;
        links.endToolDrag = [self] {
            if (ToolControl* c = self.Get()) c->isToolMoving = false;
        };
    }
}

void ToolControl::Start() {
    if (Instance.Get() != this) {
        platform::Destroy(&gameObject());
        return;
    }
    mainCam = platform::Camera::main();
    inputPlane = platform::Engine::Get().Find("InputPlane");
}

void ToolControl::Update() {
    Gameplay::GameManager* gm = Gameplay::GameManager::Instance.Get();
    if (!gm || !gm->IsPlaying()) return;
    // A booster tutorial holds the tools until its button is pressed.
    if (auto& tutorial = Gameplay::LevelFlowLinks::Get().isTutorial; tutorial && tutorial()) {
        // The heads read this flag through ToolHead::IsWorking, so a drag held when the tutorial
        // begins stops working the surface. The finger has to go down again to start another.
        isToolMoving = false;
        return;
    }
    const bool overUI = Gameplay::LevelFlowLinks::PointerOverInterface();
    ToolSwitcher* switcher = ToolSwitcher::Instance.Get();
    const Tools tool = switcher ? switcher->currentTool : Tools::Not;
    if (!overUI && tool == Tools::Hammer) {
        HammerStrike();
        return;
    }
    if (!overUI && tool == Tools::Cutters) {
        CuttersMove();
        return;
    }
    // Hammer and cutters also come here while the pointer is over the interface: a press is
    // ignored, but a release still ends a drag left on.
    DragHandling(overUI, tool);
}

bool ToolControl::TapRay(platform::RaycastHit& hit) {
    platform::Camera* cam = mainCam.Get();
    if (!cam) return false;
    return Physics::Raycast(cam->ScreenPointToRay(Input::PointerPosition()), hit,
                            ToolQueries::kRayLength, LayerMask::Of(ToolQueries::kTapLayer));
}

void ToolControl::HammerStrike() {
    if (!Input::PointerDown()) return;
    // The wind-up comes before the ray, so a tap that hits nothing still gets it but starts no
    // move and no swing.
    HammerSwing::WindUp(HammerRotationGO.Get(), hammerRotate, rotationVector);
    if (!TapRay(hitInfo)) return;

    Tween::Cancel(hammerMove);
    const Vec3 from = transform().position();
    moveVector = Vec3(hitInfo.point.x, hitInfo.point.y, from.z);  // the hammer keeps its depth
    if (ToolSwitcher* switcher = ToolSwitcher::Instance.Get())
        if (GameObject* hammer = switcher->currentHammer.Get())
            if (HammerTool* head = hammer->GetComponentInChildren<HammerTool>()) head->Effect();

    const float duration = glm::distance(from, moveVector) * ToolQueries::ToolMoveSpeed() *
                           platform::Time::deltaTime() * 2.5f;
    platform::Ref<ToolControl> self = this;
    hammerMove = Tween::Move(&gameObject(), moveVector, duration)
                     .SetOnComplete([self] {
                         if (ToolControl* c = self.Get())
                             HammerSwing::Swing(c->HammerRotationGO.Get(), c->hammerRotate);
                     })
                     .id();
}

void ToolControl::CuttersMove() {
    if (!Input::PointerDown()) return;
    // Tested before the ray because the ray writes hitInfo, whose point is handed to Activate; a
    // press dropped here leaves it alone.
    if (CuttersTool* cutters = cuttersTool.Get(); cutters && cutters->IsMove()) return;
    if (!TapRay(hitInfo)) return;

    Tween::Cancel(cutterMove);
    const Vec3 from = transform().position();
    const Vec3 target(from.x, hitInfo.point.y, from.z);  // only the height follows the tap
    const float duration = glm::distance(from, target) * ToolQueries::ToolMoveSpeed() *
                           platform::Time::deltaTime() * 2.5f;
    platform::Ref<ToolControl> self = this;
    cutterMove = Tween::Move(&gameObject(), target, duration)
                     .SetOnComplete([self] {
                         ToolControl* c = self.Get();
                         if (!c) return;
                         Tween::Cancel(c->hammerRotate);
                         // The cut point is read when the move ends, not when it was started, so a
                         // ray written to hitInfo in between changes where the cut is made.
                         if (CuttersTool* cutters = c->cuttersTool.Get())
                             cutters->Activate(c->hitInfo.point);
                     })
                     .id();
}

void ToolControl::DragHandling(bool overUI, Tools tool) {
    if (Input::PointerDown()) {
        if (overUI) return;
        if (GameObject* plane = inputPlane.Get()) {
            // The plane goes to the tool's depth, so the finger's steps on it
            // are the tool's steps.
            platform::Transform* parent = plane->transform().parent();
            const Vec3 at = transform().position();
            // The plane is placed in its parent's space, so the tool's world position is converted
            // first; without a parent the two are the same.
            const float z = parent ? parent->InverseTransformPoint(at).z : at.z;
            plane->transform().SetLocalPosition(Vec3(0, 0, z));
        }
        isToolMoving = true;
        // A drag ended by the tutorial or by endToolDrag can leave its point recorded. Without
        // this reset the first step would run from that old point to the new press.
        ResetPos();
        return;
    }
    if (Input::PointerUp()) {
        isToolMoving = false;
        ResetPos();
        return;
    }
    if (!isToolMoving) return;

    // A miss records nothing, so the next hit only records again.
    Vec3 p(0);
    const bool onPlane = PlanePoint(p);
    if (onPlane && hasClickPos_) {
        const Vec2 delta = LimitStep(Vec2(p.x - clickPos.x, p.y - clickPos.y), tool);
        transform().SetPosition(transform().position() + Vec3(delta, 0));
    }
    // The finger's point is recorded even when LimitStep shortened the move. At the edge of the
    // box the finger can run ahead, and the tool moves back as soon as the finger turns.
    clickPos = p;
    hasClickPos_ = onPlane;
}

bool ToolControl::PlanePoint(Vec3& point) {
    platform::Camera* cam = mainCam.Get();
    if (!cam) return false;
    // Cast into a local, so a miss leaves hitInfo and point as they were.
    platform::RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(Input::PointerPosition()), hit,
                          ToolQueries::kRayLength, LayerMask::Of(ToolQueries::kInputPlaneLayer)))
        return false;
    hitInfo = hit;
    point = hit.point;
    return true;
}

// Clamps the position after the step in viewport space and returns the way there from the present
// position. A step that would end at viewport x 0.95 with hi.x 0.9 is cut to end at 0.9. A tool
// already outside the box is pulled back in, even by a zero step. Without a camera the step is
// returned unchanged.
Vec2 ToolControl::ClampToViewport(Vec2 delta, const Vec2& lo, const Vec2& hi) {
    platform::Camera* cam = mainCam.Get();
    if (!cam) return delta;
    const Vec3 pos = transform().position();
    Vec3 v = cam->WorldToViewportPoint(pos + Vec3(delta, 0));
    v.x = std::clamp(v.x, lo.x, hi.x);
    v.y = std::clamp(v.y, lo.y, hi.y);
    const Vec3 w = cam->ViewportToWorldPoint(v);  // at the target's own viewport depth
    return Vec2(w.x - pos.x, w.y - pos.y);
}

Vec2 ToolControl::LimitStep(Vec2 delta, Tools tool) {
    using Gameplay::CuttingSystem::CubeId;
    using Gameplay::CuttingSystem::Voxelizer;
    const Vec2 screenLo(kViewportMinX, kViewportMinY), screenHi(kViewportMaxX, kViewportMaxY);
    if (tool != Tools::Laser) return ClampToViewport(delta, screenLo, screenHi);

    Gameplay::Game::LevelLayer* stage = ToolQueries::CurrentLayer();
    if (!stage || ToolQueries::LevelDone()) return delta;
    auto* grid = dynamic_cast<Voxelizer*>(stage->CheckDone.Get());
    const platform::Camera* cam = mainCam.Get();
    // A laser stage whose activator is not a grid has no cube rectangle to
    // keep to: the laser then stays on screen like the other tools.
    if (!grid || !cam) return ClampToViewport(delta, screenLo, screenHi);

    const platform::Rect r = grid->CubesRect();
    const float z = grid->CubesZPos();
    const Vec3 a = cam->WorldToViewportPoint(Vec3(r.xMin(), r.yMin(), z));
    const Vec3 b = cam->WorldToViewportPoint(Vec3(r.xMax(), r.yMax(), z));
    // The corners are sorted per axis because a turned camera can show xMin to the right of xMax,
    // and std::clamp needs its lower bound not above the upper.
    delta = ClampToViewport(delta, Vec2(std::min(a.x, b.x), std::min(a.y, b.y)),
                            Vec2(std::max(a.x, b.x), std::max(a.y, b.y)));

    // Burn the sweep: a fast drag must not skip the cubes it crossed.
    const float length = glm::length(delta);
    // A zero step has no direction, and dividing by its length would give the ray NaN.
    if (length <= 0) return delta;
    const Vec3 pos = transform().position();
    // The ray starts from the tool's x and y before the caller moves it, but at the cubes' depth,
    // and ends where the clamped step ends.
    const auto hits = Physics::RaycastAll(Vec3(pos.x, pos.y, z), Vec3(delta / length, 0), length,
                                          LayerMask::Of(ToolQueries::kCubeLayer));
    const float power = ToolsManager::PowerOf(Tools::Laser);
    const float dt = platform::Time::deltaTime();
    for (const platform::RaycastHit& hit : hits) {
        platform::Collider* c = hit.collider();
        CubeId* id = c ? c->gameObject().GetComponent<CubeId>() : nullptr;
        if (!id) continue;
        if (Voxelizer* owner = id->Voxelizer.Get()) owner->HitCube(id->pos, dt, power);
    }
    return delta;
}

}  // namespace Gameplay::Tools
