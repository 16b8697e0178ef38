/*
 * Clones the money counter's coin picture and sends each clone through two chained tweens, a burst
 * outward and then a flight to the picture. The target position is read once at the start, so a
 * counter that moves later is not followed. Each stage looks its coin up again through a Ref,
 * because the coin may be gone by then.
 */
#include "meta/MoneyFlight.h"

#include <cmath>

#include "feedback/GameFeedback.h"
#include "level/ScoreHolder.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"

platform::GameObject* MoneyFlight::CoinPicture() {
    auto* holder = Gameplay::Game::ScoreHolder::Instance.Get();
    if (!holder) return nullptr;
    // The money pill's coin, beside the counter's figures.
    platform::Transform* coin = holder->transform().Find("MoneyPill/Coin");
    return coin ? &coin->gameObject() : nullptr;
}

int MoneyFlight::FromWorld(const platform::Vec3& world, const platform::Camera* camera, int coins) {
    using platform::Ease;
    using platform::Tween;
    using platform::Vec3;
    platform::GameObject* picture = CoinPicture();
    if (!picture || coins <= 0) return 0;
    const platform::Camera* cam = camera ? camera : platform::Camera::main();
    if (!cam) return 0;
    // The screen point is used directly as a position beside the coin picture, so its depth is
    // dropped.
    const Vec3 s = cam->WorldToScreenPoint(world);
    const Vec3 from(s.x, s.y, 0);
    const Vec3 to = picture->transform().position();
    auto& engine = platform::Engine::Get();
    platform::Transform* parent = picture->transform().parent();
    for (int i = 0; i < coins; ++i) {
        platform::GameObject* coin = engine.Instantiate(*picture, parent);
        coin->SetName("FlyingCoin");
        coin->transform().SetPosition(from);
        coin->SetActive(true);
        // A ring of coins around the start point, each on its own way in.
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(coins);
        // With 8 coins, coin 2 gets a quarter turn and bursts 60 units straight up.
        const Vec3 burst = from + Vec3(std::cos(angle), std::sin(angle), 0) * 60.f;
        platform::Ref<platform::GameObject> ref(coin);
        // Only coin 0 reports to the feedback, so a flight counts once. It has no delay and lands
        // after 0.25 + 0.6 = 0.85 s; the last of 8 starts 0.42 s later.
        const bool first = i == 0;
        Tween::Move(coin, burst, kBurstSeconds)
            .SetDelay(kStagger * static_cast<float>(i))
            .SetEase(Ease::OutQuad)
            .SetOnComplete([ref, to, first] {
                platform::GameObject* go = ref.Get();
                if (!go) return;
                Tween::Move(go, to, kFlySeconds).SetEase(Ease::InQuad).SetOnComplete([ref, first] {
                    if (first) Gameplay::GameFeedback::CoinsCounted();
                    if (platform::GameObject* g = ref.Get()) platform::Engine::Get().Destroy(g);
                });
            });
    }
    return coins;
}
