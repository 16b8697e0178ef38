/*
 * Adds a piece's money to the run and animates a label for it. RunScore turns the world point into
 * canvas coordinates, updates the score and the HUD, and only then builds the label, whose flight
 * runs as a sequence until a delayed destroy removes it. Awake publishes the instance that callers
 * go through.
 */
#include "level/ScoreHolder.h"

#include <algorithm>
#include <string>

#include "feedback/GameFeedback.h"
#include "foundation/Helper.h"
#include "foundation/Player.h"
#include "level/LevelFlowLinks.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/sequence/Sequence.h"
#include "platform/ui/Text.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::ScoreHolder)

namespace Gameplay::Game {

namespace {
constexpr float kFlightTime = 0.5f;
// Longer than the flight, so the delayed destroy does not cut the animation short.
constexpr float kLabelLife = 2.f;
}  // namespace

void ScoreHolder::Awake() {
    Instance = this;
}

void ScoreHolder::OnDestroy() {
    // A newer holder may have taken over Instance; its registration must stay.
    if (Instance.Get() == this) Instance.Reset();
}

platform::GameObject* ScoreHolder::RunScore(const platform::Vec3& posFrom, int score,
                                            const platform::Camera* camera) {
    using platform::Vec2;
    auto& engine = platform::Engine::Get();

    // Canvas size and pivot; without the canvas object the window stands in.
    Vec2 size(static_cast<float>(platform::Screen::width()),
              static_cast<float>(platform::Screen::height()));
    Vec2 pivot(0.5f);
    if (platform::GameObject* canvas = engine.Find("UICanvas"))
        if (auto* rt = canvas->GetComponent<platform::ui::RectTransform>()) {
            size = rt->size();
            pivot = rt->pivot();
        }
    Vec2 at(0);
    if (camera) {
        const platform::Vec3 v = camera->WorldToViewportPoint(posFrom);
        // Viewport fractions are scaled to the canvas and shifted so that the pivot is the origin:
        // with width 1000 and pivot 0.5, v.x = 0.75 gives 750 - 500 = 250.
        at = Vec2(v.x * size.x - size.x * pivot.x, v.y * size.y - size.y * pivot.y);
    }

    // Counted before the template check, so the money is kept even when no label can be shown.
    Player::Instance().LevelScore += score;
    if (score > 0) GameFeedback::CoinsCounted();
    if (auto& money = LevelFlowLinks::Get().updateMoney) money();

    platform::GameObject* tmpl = scoresTemplate.Get();
    if (!tmpl) return nullptr;
    platform::GameObject* label = engine.Instantiate(*tmpl, &transform());
    label->SetActive(true);
    auto& labelRect = platform::ui::RequireRect(*label);
    labelRect.SetAnchoredPosition(at);
    platform::ui::Text* text = label->GetComponentInChildren<platform::ui::Text>(true);
    if (text) text->SetText("+" + std::to_string(score));

    // The goal is the counter's origin in the label's parent space.
    Vec2 goal = at;
    if (platform::ui::RectTransform* counter = scoresTextRT.Get()) {
        const platform::Vec3 p = transform().InverseTransformPoint(counter->transform().position());
        goal = Vec2(p.x, p.y);
    }
    // The label can be destroyed while the sequence still runs, so the lambda captures Refs and
    // checks them on each call.
    platform::Ref<platform::ui::RectTransform> rectRef(&labelRect);
    platform::Ref<platform::ui::Text> textRef(text);
    const Vec2 start = at;
    platform::Sequences::Start(
        this, Common::RTHelper::Helper::Crt(kFlightTime, [=](float f) {
            // Squaring f makes the label start slowly and speed up: at f = 0.5 it has covered 0.25
            // of the way, while its alpha is still 1 - 0.0625 = 0.9375.
            if (auto* r = rectRef.Get())
                r->SetAnchoredPosition(start + (goal - start) * std::clamp(f * f, 0.f, 1.f));
            if (auto* t = textRef.Get()) t->color = platform::Color(1, 1, 1, 1 - f * f * f * f);
        }));
    engine.Destroy(label, kLabelLife);
    return label;
}

}  // namespace Gameplay::Game
