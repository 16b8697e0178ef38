#pragma once
// What the grinder, laser and cutters heads share: the contact sparks, the
// target kind, the two poses (resting and working) and the tweens that move
// the head between them. Local position (0, 0, 0) of a head is pressed
// against the work surface; (0, 0, -1) is lifted towards the viewer.
#include "level/DestructibleType.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"

namespace Gameplay::Tools {

class ToolHead : public platform::Component {
public:
    static inline const platform::Vec3 kLifted{0, 0, -1};
    // Contact sparks stop this long after the last contact.
    static constexpr float kSparkLinger = 0.1f;

    platform::Ref<platform::ParticleSystem> MyPS;  // contact sparks
    Gameplay::Game::DestructibleType MyDestructionType = Gameplay::Game::DestructibleType::Cube;
    platform::Vec3 InitRotation{0};      // local Euler angles at rest
    platform::Vec3 GrindingRotation{0};  // local Euler angles while working
    platform::TweenId MoveTween = platform::kNoTween;
    platform::TweenId RotateTween = platform::kNoTween;

    // Cancels the pose tweens.
    void StopTweens();

protected:
    template <class T>
    static void HeadFields(platform::FieldTable<T>& t) {
        t.Add("MyPS", &ToolHead::MyPS)
            .Add("MyDestructionType", &ToolHead::MyDestructionType)
            .Add("InitRotation", &ToolHead::InitRotation)
            .Add("GrindingRotation", &ToolHead::GrindingRotation);
    }
    bool IsTarget(const platform::GameObject& other) const;
    // Only a drag that is on works the surface: a head still lowered from an
    // earlier press (hidden mid-drag, shown again at the next level) must not.
    static bool IsWorking();
    // Straight to the resting pose: a head shown again starts lifted, never
    // where an earlier drag left it.
    void SnapToRest();
    // Tweens from the current pose towards a pose (restarted every frame by
    // the grinder and laser, so the head eases in gradually).
    void TweenPose(const platform::Vec3& euler, float rotateTime, const platform::Vec3& position,
                   float moveTime);
    // Plays the contact sparks and remembers when.
    void SparkContact();
    // Stops sparks that have had no contact for a moment, so they run only
    // while the head is working on something.
    void StopIdleSparks();

private:
    double lastContact_ = -1;
};

}  // namespace Gameplay::Tools
