/*
 * Plays an icon's flight as a chain of tweens on a temporary copy. FromWorld turns a template name
 * and a world position into screen coordinates and a target, and Fly makes the copy and animates
 * it. The callback and the copy's removal both hang on the end of the last move.
 */
#include "meta/RewardFlight.h"

#include "foundation/Settings.h"
#include "meta/CollectionBoosters.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"

bool RewardFlight::FromWorld(const std::string& name, const platform::Vec3& world,
                             const platform::Camera* camera, std::function<void()> onArrived) {
    CollectionBoosters* registry = CollectionBoosters::instance.Get();
    platform::GameObject* templ = registry ? registry->GetTemplate(name) : nullptr;
    if (!templ) {
        // onArrived is not called on this path, so a caller waiting for it must check the result.
        platform::Log::Error("Reward icon \"" + name + "\" not found; no flight");
        return false;
    }
    const platform::Camera* cam = camera ? camera : platform::Camera::main();
    platform::Vec2 screen(0);
    if (cam) {
        const platform::Vec3 p = cam->WorldToScreenPoint(world);
        screen = platform::Vec2(p.x, p.y);
    }
    Gameplay::Settings* s = Gameplay::Settings::Instance.Get();
    // The shift is applied after projection, so it is the same on screen at any distance from the
    // camera.
    screen.x += s ? s->CollectionRewardOffset : 0.f;
    platform::GameObject* target = registry->FlyTarget.Get();
    // Without a target the icon ends where it started and simply shrinks in place.
    const platform::Vec3 to = target ? target->transform().position() : platform::Vec3(screen, 0);
    Fly(*templ, screen, to, std::move(onArrived));
    return true;
}

platform::GameObject* RewardFlight::Fly(platform::GameObject& templ, platform::Vec2 screen,
                                        platform::Vec3 target, std::function<void()> onArrived) {
    using platform::Ease;
    using platform::Tween;
    auto& engine = platform::Engine::Get();
    platform::GameObject* copy = engine.Instantiate(templ, templ.transform().parent());
    copy->transform().SetPosition(platform::Vec3(screen, 0));
    const platform::Vec3 scale = templ.transform().localScale();
    copy->transform().SetLocalScale(scale);
    copy->SetActive(true);
    platform::Ref<platform::GameObject> ref(copy);
    Tween::Scale(copy, scale * 2.f, 1.f)
        .SetDelay(0.5f)
        .SetEase(Ease::OutBounce)
        .SetOnComplete([ref, target, onArrived = std::move(onArrived)] {
            platform::GameObject* go = ref.Get();
            if (!go) return;
            Tween::Scale(go, platform::Vec3(0), 0.5f);
            // The move outlasts the shrink by 0.5 s, so onArrived comes 0.5 + 1 + 1 = 2.5 s after
            // the start, when the icon has already vanished.
            Tween::Move(go, target, 1.f).SetEase(Ease::OutQuart).SetOnComplete([ref, onArrived] {
                if (onArrived) onArrived();
                // Looked up again after the callback, which may have removed the copy itself.
                if (platform::GameObject* g = ref.Get()) platform::Engine::Get().Destroy(g);
            });
        });
    return copy;
}
