/*
 * Runs the laser's beam and pose from the drag state and burns the cubes it touches. Update
 * switches both together, and OnTriggerStay deals damage on physics steps while IsWorking holds.
 */
#include "tools/LaserTool.h"

#include "cutting/CubeId.h"
#include "cutting/Voxelizer.h"
#include "feedback/GameFeedback.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "tools/ToolControl.h"
#include "tools/ToolQueries.h"
#include "tools/ToolsManager.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Tools::LaserTool)

namespace Gameplay::Tools {

using platform::Tween;

void LaserTool::Start() {
    MoveTween = Tween::MoveLocal(&gameObject(), kLifted, 0.5f).id();
}

void LaserTool::Update() {
    const ToolControl* control = ToolControl::Instance.Get();
    platform::ParticleSystem* beam = MyLaserPS.Get();
    // Stops the last update's pose tweens before TweenPose starts new ones in either branch.
    StopTweens();
    if (control && control->isToolMoving) {
        if (beam) beam->Play(true);
        TweenPose(GrindingRotation, 0.2f, platform::Vec3(0), 0.25f);
    } else {
        // Also reached when there is no ToolControl, so the beam stays off then.
        if (beam) beam->Stop(true);
        const float t = ToolQueries::TimeToolsStop();
        TweenPose(InitRotation, t, kLifted, t);
    }
    StopIdleSparks();
}

void LaserTool::OnTriggerStay(platform::Collider& other) {
    platform::GameObject& target = other.gameObject();
    if (!IsTarget(target) || !IsWorking()) return;
    if (auto* id = target.GetComponent<Gameplay::CuttingSystem::CubeId>()) {
        // With power 10 and a 0.02 s step a cube loses 0.2 health per step, so health 1 lasts
        // about 5 steps.
        if (auto* grid = id->Voxelizer.Get())
            grid->HitCube(id->pos, platform::Time::fixedDeltaTime(),
                          ToolsManager::PowerOf(Tools::Laser));
        Gameplay::GameFeedback::LaserBurn();
    }
    // Outside the cube check: other objects on the target layer give sparks but take no damage.
    SparkContact();
}

}  // namespace Gameplay::Tools
