/*
 * Poses the grinder head by whether the tool is being dragged and wears down what it touches.
 * Update picks the working or resting pose and spins the disc to match; OnTriggerStay deals the
 * damage during physics steps, but only while IsWorking holds.
 */
#include "tools/GrinderTool.h"

#include "cutting/CubeId.h"
#include "cutting/Voxelizer.h"
#include "feedback/GameFeedback.h"
#include "level/Connector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "tools/ToolControl.h"
#include "tools/ToolQueries.h"
#include "tools/ToolsManager.h"
#include "tools/WindMillRotate.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Tools::GrinderTool)

namespace Gameplay::Tools {

using platform::Tween;

void GrinderTool::Start() {
    MoveTween = Tween::MoveLocal(&gameObject(), kLifted, 0.5f).id();
    windMillRotate = gameObject().GetComponentInChildren<WindMillRotate>(true);
}

void GrinderTool::Update() {
    // New pose tweens start on each update, so the previous ones are stopped first to keep them
    // from piling up.
    StopTweens();
    const ToolControl* control = ToolControl::Instance.Get();
    WindMillRotate* disc = windMillRotate.Get();
    // Without a ToolControl the head counts as released and goes to rest.
    if (control && control->isToolMoving) {
        TweenPose(GrindingRotation, 0.2f, platform::Vec3(0), 0.25f);
        if (disc) disc->StartRotate();
    } else {
        const float t = ToolQueries::TimeToolsStop();
        TweenPose(InitRotation, t, kLifted, t);
        if (disc) disc->StopRotate();
    }
    StopIdleSparks();
}

void GrinderTool::OnTriggerStay(platform::Collider& other) {
    platform::GameObject& target = other.gameObject();
    if (!IsTarget(target) || !IsWorking()) return;
    // Damage is scaled by the physics step: with a step of 0.02 s and power 5, a cube loses 0.1
    // health per step, so health 1 lasts about 10 steps, or 0.2 s.
    const float step = platform::Time::fixedDeltaTime();
    const float power = ToolsManager::PowerOf(Tools::Grinder);
    if (auto* id = target.GetComponent<Gameplay::CuttingSystem::CubeId>()) {
        if (auto* grid = id->Voxelizer.Get()) grid->HitCube(id->pos, step, power);
    } else if (auto* connector = target.GetComponent<Gameplay::Game::Connector>()) {
        connector->Hit(step, power);
    } else {
        target.SetActive(false);
    }
    SparkContact();
    Gameplay::GameFeedback::GrinderContact();
}

}  // namespace Gameplay::Tools
