/*
 * Update feeds each frame's unscaled time to Step, which smooths it, colours the label and formats
 * FPStext. The Refresh sequence runs beside it and copies the latest text to the label.
 */
#include "ui/FPSCounter.h"

#include <fmt/format.h>
#include <cmath>

#include "platform/core/Time.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::UI::FPSCounter)

namespace Gameplay::UI {

void FPSCounter::Start() {
    if (!TextField) TextField = gameObject().GetComponent<platform::ui::Text>();
    platform::Sequences::Start(this, Refresh());
    if (platform::ui::Text* t = TextField.Get()) t->SetText(FPStext);
}

platform::Sequence FPSCounter::Refresh() {
    // On real time, so a paused game still shows its rate.
    co_await platform::RealSeconds{3.f};
    for (;;) {
        UpdateFPS();
        co_await platform::RealSeconds{1.f};
    }
}

void FPSCounter::Update() {
    Step(platform::Time::unscaledDeltaTime());
}

void FPSCounter::Step(float dt) {
    // Moves the average a tenth of the way to dt. It starts at 0, so early rates read high: a
    // first frame of 0.02 s gives 0.002, an FPS of 500, and it settles over some tens of frames.
    deltaTime += (dt - deltaTime) * 0.1f;
    FPS = deltaTime > 0 ? 1.f / deltaTime : 0.f;
    if (platform::ui::Text* t = TextField.Get()) {
        if (FPS < 10)
            t->color = platform::Color(1, 0, 0, 1);
        else if (FPS > 10 && FPS < 25)
            t->color = kYellow;
        else if (FPS > 25)
            t->color = platform::Color::White();
    }
    if (FPS < minFPS) minFPS = FPS;
    FPStext = fmt::format("FPS: {}", static_cast<int>(std::lround(FPS)));
}

void FPSCounter::UpdateFPS() {
    if (platform::ui::Text* t = TextField.Get()) t->SetText(FPStext);
}

}  // namespace Gameplay::UI
