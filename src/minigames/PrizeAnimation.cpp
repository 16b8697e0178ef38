/*
 * Moves a transform from the pose it had when a keyframe began towards that keyframe's pose.
 * SetCurrentPoint fires the hooks and records the starting pose, and LateUpdate blends from it
 * with AnimationPoint::Slerp, then advances the time. Running past the last keyframe stops the
 * playback.
 */
#include "minigames/PrizeAnimation.h"

#include <algorithm>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

BREAKIN_REGISTER_COMPONENT(PrizeAnimation)

using platform::Vec3;

namespace {

// Direction turned along the great circle, length blended linearly.
Vec3 SlerpVec(const Vec3& a, const Vec3& b, float t) {
    const float la = glm::length(a), lb = glm::length(b);
    // A vector of no length has no direction to turn, as with a scale growing from 0, so the blend
    // is linear.
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const Vec3 da = a / la, db = b / lb;
    // Rounding can push the dot product just past 1, where acos gives NaN.
    const float d = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
    const float angle = std::acos(d);
    Vec3 dir;
    // Nearly parallel directions would divide by a sine close to zero.
    if (angle < 1e-4f) {
        dir = glm::normalize(da + (db - da) * t);
    } else {
        const float s = std::sin(angle);
        dir = (std::sin((1 - t) * angle) / s) * da + (std::sin(t * angle) / s) * db;
    }
    // Halfway from (2, 0, 0) to (0, 4, 0) the direction is at 45 degrees and the length is 3.
    return dir * (la + (lb - la) * t);
}

}  // namespace

// Blends angles as plain numbers: halfway from 350 to 10 is 180, where Slerp takes the short way
// through 0.
AnimationPoint AnimationPoint::Lerp(const AnimationPoint& a, const AnimationPoint& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    AnimationPoint p(a.position + (b.position - a.position) * t,
                     a.rotation + (b.rotation - a.rotation) * t, a.scale + (b.scale - a.scale) * t,
                     b.isLocal);
    return p;
}

AnimationPoint AnimationPoint::Slerp(const AnimationPoint& a, const AnimationPoint& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const platform::Quat q =
        glm::slerp(platform::EulerToQuat(a.rotation), platform::EulerToQuat(b.rotation), t);
    return AnimationPoint(SlerpVec(a.position, b.position, t), platform::QuatToEuler(q),
                          SlerpVec(a.scale, b.scale, t), b.isLocal);
}

void PrizeAnimation::SetCurrentPoint(int32_t v) {
    if (_currentPoint >= 0 && static_cast<size_t>(_currentPoint) < points.size())
        points[static_cast<size_t>(_currentPoint)].onEnd.Invoke();
    if (v < 0 || static_cast<size_t>(v) >= points.size()) {
        isPlaying = false;
        return;
    }
    _currentPoint = v;
    const AnimationPoint& next = points[static_cast<size_t>(v)];
    const platform::Transform& tr = transform();
    // The pose is read in the keyframe's own space; scale is local in both cases, as LateUpdate
    // writes it.
    startPoint =
        next.isLocal
            ? AnimationPoint(tr.localPosition(), tr.localEulerAngles(), tr.localScale(), true)
            : AnimationPoint(tr.position(), tr.eulerAngles(), tr.localScale(), false);
    next.onStart.Invoke();
}

void PrizeAnimation::SetTime(float x) {
    if (_time >= 1) {
        _time = 0;
        SetCurrentPoint(_currentPoint + 1);
    } else {
        _time = x;
    }
}

void PrizeAnimation::PlayAnimation() {
    if (isPlaying) return;
    // Set before the first keyframe is chosen, because an empty list clears it again there.
    isPlaying = true;
    SetCurrentPoint(0);
    SetTime(0);
}

float PrizeAnimation::GetAnimationLength() const {
    float sum = 0;
    for (const AnimationPoint& p : points)
        sum += p.timeDelta;
    return sum;
}

void PrizeAnimation::LateUpdate() {
    if (!isPlaying || _currentPoint < 0 || static_cast<size_t>(_currentPoint) >= points.size())
        return;
    const AnimationPoint& b = points[static_cast<size_t>(_currentPoint)];
    // The pose is written before time advances: with timeDelta 0.5 and frames of 0.25 it is drawn
    // at 0, 0.5 and 1, so the end pose is shown before the next keyframe begins.
    const AnimationPoint p = AnimationPoint::Slerp(startPoint, b, _time);
    platform::Transform& tr = transform();
    if (b.isLocal)
        tr.SetLocalPositionAndRotation(p.position, platform::EulerToQuat(p.rotation));
    else
        tr.SetPositionAndRotation(p.position, platform::EulerToQuat(p.rotation));
    tr.SetLocalScale(p.scale);
    if (_time >= 1) {
        _time = 0;
        SetCurrentPoint(_currentPoint + 1);
    } else {
        // A keyframe of no length is reached at once.
        _time += b.timeDelta > 0 ? platform::Time::deltaTime() / b.timeDelta : 1;
    }
}
