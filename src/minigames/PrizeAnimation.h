/*
 * Holds the keyframe data and the playback state that PrizeAnimation steps through. PlayAnimation
 * starts at the first point, and LateUpdate then drives the rest from _currentPoint, _time and
 * startPoint. Those three belong together: startPoint is only meaningful for the keyframe that
 * _currentPoint names, and _time measures progress through that same keyframe.
 */
#pragma once
// A small keyframe player for a transform: it moves through a list of poses
// (position, rotation, scale), each reached in its own time, with hooks at
// the start and end of every keyframe.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

// Serves both as an authored keyframe and as a computed pose; Lerp and Slerp return one with
// default hooks and a timeDelta of 0.
struct AnimationPoint {
    platform::Vec3 position{0};
    platform::Vec3 rotation{0};
    platform::Vec3 scale{1};
    // Time taken to reach this pose from the one before; 0 or less reaches it in a single step.
    float timeDelta = 0;
    bool isLocal = true;
    platform::EventHook onStart;
    platform::EventHook onEnd;

    AnimationPoint() = default;
    AnimationPoint(const platform::Vec3& p, const platform::Vec3& r, const platform::Vec3& s,
                   bool local)
        : position(p), rotation(r), scale(s), isLocal(local) {}

    static AnimationPoint Lerp(const AnimationPoint& a, const AnimationPoint& b, float t);
    static AnimationPoint Slerp(const AnimationPoint& a, const AnimationPoint& b, float t);

    static void Fields(platform::FieldTable<AnimationPoint>& t) {
        t.Add("position", &AnimationPoint::position)
            .Add("rotation", &AnimationPoint::rotation)
            .Add("scale", &AnimationPoint::scale)
            .Add("timeDelta", &AnimationPoint::timeDelta)
            .Add("isLocal", &AnimationPoint::isLocal)
            .Add("onStart", &AnimationPoint::onStart)
            .Add("onEnd", &AnimationPoint::onEnd);
    }
};

class PrizeAnimation : public platform::Component {
    BREAKIN_COMPONENT(PrizeAnimation)
public:
    std::vector<AnimationPoint> points;
    bool isPlaying = false;
    // Where the transform stood when the current keyframe began, in that keyframe's space.
    AnimationPoint startPoint;

    static void Fields(platform::FieldTable<PrizeAnimation>& t) {
        t.Add("points", &PrizeAnimation::points);
    }
    static void Methods(platform::MethodTable<PrizeAnimation>& m) {
        m.Add("PlayAnimation", &PrizeAnimation::PlayAnimation)
            .Add("StopAnimation", &PrizeAnimation::StopAnimation);
    }

    int32_t currentPoint() const { return _currentPoint; }
    void SetCurrentPoint(int32_t v);
    float time() const { return _time; }
    void SetTime(float x);

    void PlayAnimation();
    // Leaves the transform in the pose it has reached and fires no hook.
    void StopAnimation() { isPlaying = false; }
    float GetAnimationLength() const;

    void LateUpdate() override;

private:
    // -1 until the first keyframe is chosen.
    int32_t _currentPoint = -1;
    // Fraction of the current keyframe done, from 0 to 1, not seconds.
    float _time = 0;
};
