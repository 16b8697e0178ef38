/*
 * Builds scale tweens that ignore the time scale. The short ScaleIn and ScaleOutAndDestroy only
 * fill in arguments for the two general methods, which add a completion callback when one is
 * given.
 */
#include "foundation/Tweens.h"

#include "platform/core/Engine.h"

namespace Common::Tweens {

platform::TweenRef Tweens::ScaleIn(platform::GameObject* go, float time) {
    return ScaleIn(go, time, 1.f, nullptr);
}

platform::TweenRef Tweens::ScaleIn(platform::GameObject* go, float time, float s,
                                   std::function<void()> callback) {
    auto t = platform::Tween::Scale(go, platform::Vec3(s), time);
    // The start scale is forced to zero, whatever size the object has now; ScaleOut sets no start.
    t.SetFrom(platform::Vec3(0)).SetEase(platform::Ease::OutBack).SetIgnoreTimeScale(true);
    if (callback) t.SetOnComplete(std::move(callback));
    return t;
}

platform::TweenRef Tweens::ScaleOut(platform::GameObject* go, float time, float s,
                                    std::function<void()> callback) {
    auto t = platform::Tween::Scale(go, platform::Vec3(s), time);
    t.SetEase(platform::Ease::InBack).SetIgnoreTimeScale(true);
    if (callback) t.SetOnComplete(std::move(callback));
    return t;
}

platform::TweenRef Tweens::ScaleOutAndDestroy(platform::Component* component) {
    platform::GameObject* go = &component->gameObject();
    // The callback holds a Ref, so an object already destroyed during the tween reads as null and
    // is left alone.
    platform::Ref<platform::GameObject> target(go);
    return ScaleOut(go, 0.3f, 0.f, [target] {
        if (auto* g = target.Get()) platform::Destroy(g);
    });
}

}  // namespace Common::Tweens
