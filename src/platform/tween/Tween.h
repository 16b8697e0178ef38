#pragma once
// The tweening package: timed changes of placement, colour and plain values
// with easing, delays, ping-pong loops, callbacks and cancellation. Tweens are
// identified by int32 ids (-1 = none). Capacity is fixed at Init (the game
// asks for 2000); starting one more logs an error and returns an empty tween.
// Tweens run in the Tweens phase of the frame; on scaled game time unless
// SetIgnoreTimeScale(true).
//
// Rules worth knowing:
// - An id packs a pool slot and that slot's generation, and slots are reused
//   oldest-first, so a stale id never cancels or reports a newer tween.
// - Placement tweens take their start value when they begin (after the
//   delay), unless SetFrom was given.
// - A tween is first advanced in the next Tweens phase: one started from
//   Update moves the same frame, one started from a tween callback the next
//   frame. DelayedCall with delay 0 fires in that phase too.
// - A tween whose object (or owner) has been destroyed ends silently.
// - Callbacks may start and cancel tweens, their own included; a cancelled
//   tween never runs again, and OnComplete runs after the final value is set
//   and after the tween stopped counting as tweening.
#include <cstdint>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace platform {

// clang-format off
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Punch,  // out and back, for punches and shakes
};
// clang-format on

// Eased factor for progress k (clamped to 0..1). Every kind maps 0 to 0 and
// 1 to 1 except Punch, which goes out to 1 and back to 0.
float EaseValue(Ease ease, float k);

using TweenId = int32_t;
inline constexpr TweenId kNoTween = -1;

// A started tween; setters chain and do nothing on an empty (failed or
// finished) tween.
class TweenRef {
public:
    TweenRef() = default;
    explicit TweenRef(TweenId id) : id_(id) {}
    TweenId id() const { return id_; }
    explicit operator bool() const { return id_ != kNoTween; }

    TweenRef& SetDelay(float seconds);
    TweenRef& SetEase(Ease ease);
    // Custom easing curve mapping progress 0..1 to a factor.
    TweenRef& SetEase(std::function<float(float)> curve);
    // count < 0: endless; 0 counts as 1. One loop = there and back, so the
    // tween ends where it started.
    TweenRef& SetLoopPingPong(int count = -1);
    TweenRef& SetLoopCount(int count);  // restart from the start, count < 0 endless
    TweenRef& SetIgnoreTimeScale(bool unscaled = true);
    TweenRef& SetOnComplete(std::function<void()> f);
    // Called every update, after the value is applied, with the eased
    // fraction (0..1, beyond for overshooting eases; back to 0 on a ping-pong
    // return).
    TweenRef& SetOnUpdate(std::function<void(float value)> f);
    // Start value instead of the current one (placement and Vec3 value
    // tweens; a float value or alpha tween takes from.x).
    TweenRef& SetFrom(const Vec3& from);

private:
    TweenId id_ = kNoTween;
};

class Tween {
public:
    // Used when a tween starts before any Init.
    static constexpr int kDefaultCapacity = 2000;
    static constexpr int kMaxCapacity = 1 << 20;

    // Sets the capacity; cancels everything running (without callbacks).
    static void Init(int capacity);
    static int capacity();
    static int activeCount();

    // Placement tweens of a scene object (from its current value).
    static TweenRef Move(GameObject* go, const Vec3& to, float time);
    static TweenRef MoveLocal(GameObject* go, const Vec3& to, float time);
    static TweenRef Rotate(GameObject* go, const Vec3& toEuler, float time);  // world Euler
    static TweenRef RotateLocal(GameObject* go, const Vec3& toEuler, float time);
    // Turns by `degrees` about the world `axis` through the object's pivot.
    static TweenRef RotateAround(GameObject* go, const Vec3& axis, float degrees, float time);
    static TweenRef Scale(GameObject* go, const Vec3& to, float time);  // local scale
    // Colour and alpha go through a setter so any renderer or UI element can
    // be tweened; owner is what cancel-by-object and is-tweening look at (it
    // may be null: then only the id reaches the tween).
    static TweenRef ColorTo(GameObject* owner, const Color& from, const Color& to, float time,
                            std::function<void(const Color&)> set);
    static TweenRef Alpha(GameObject* owner, float from, float to, float time,
                          std::function<void(float)> set);
    static TweenRef Value(GameObject* owner, float from, float to, float time,
                          std::function<void(float)> set);
    static TweenRef Value(GameObject* owner, const Vec3& from, const Vec3& to, float time,
                          std::function<void(const Vec3&)> set);
    // A call after a delay (scaled unless the tween is set to ignore time scale).
    static TweenRef DelayedCall(GameObject* owner, float delay, std::function<void()> f);

    // Stops without applying the final value; with callOnComplete the
    // completion callback still runs.
    static void Cancel(TweenId id, bool callOnComplete = false);
    static void Cancel(GameObject* go, bool callOnComplete = false);
    static void CancelAll();
    static bool IsTweening(TweenId id);
    static bool IsTweening(GameObject* go);  // counts tweens still in their delay

    // Installs the per-frame update in the engine (done by the app; tests
    // call it). Tweens of a previous engine are dropped; only the engine
    // attached last drives tweens.
    static void Attach(class Engine& engine);
};

}  // namespace platform
