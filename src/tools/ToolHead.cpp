/*
 * Pose and spark helpers for the tool heads. TweenPose keeps the ids of its two tweens so that
 * StopTweens can cancel them, and SparkContact stamps the time that StopIdleSparks measures from.
 */
#include "tools/ToolHead.h"

#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "tools/ToolControl.h"
#include "tools/ToolQueries.h"

namespace Gameplay::Tools {

using platform::Tween;

void ToolHead::StopTweens() {
    Tween::Cancel(MoveTween);
    Tween::Cancel(RotateTween);
    MoveTween = RotateTween = platform::kNoTween;
}

bool ToolHead::IsTarget(const platform::GameObject& other) const {
    return ToolQueries::IsTarget(other, MyDestructionType);
}

bool ToolHead::IsWorking() {
    const ToolControl* control = ToolControl::Instance.Get();
    return control && control->isToolMoving;
}

void ToolHead::SnapToRest() {
    // Cancelled first, or a running tween would carry the head away from the pose set here.
    StopTweens();
    transform().SetLocalPosition(kLifted);
    transform().SetLocalEulerAngles(InitRotation);
}

void ToolHead::TweenPose(const platform::Vec3& euler, float rotateTime,
                         const platform::Vec3& position, float moveTime) {
    // Both ids are overwritten without a cancel, so StopTweens has to come first if a pose tween
    // may still be running; otherwise its id is lost.
    RotateTween = platform::Tween::RotateLocal(&gameObject(), euler, rotateTime).id();
    MoveTween = Tween::MoveLocal(&gameObject(), position, moveTime).id();
}

void ToolHead::SparkContact() {
    lastContact_ = platform::Time::State().time;
    if (platform::ParticleSystem* ps = MyPS.Get()) ps->Play(true);
}

void ToolHead::StopIdleSparks() {
    platform::ParticleSystem* ps = MyPS.Get();
    if (!ps || !ps->isPlaying()) return;
    if (platform::Time::State().time - lastContact_ > kSparkLinger) ps->Stop(true);
}

}  // namespace Gameplay::Tools
