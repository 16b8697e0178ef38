#include "ui/BribeButton.h"

#include <fmt/format.h>

#include "level/Level.h"
#include "level/LevelManager.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "ui/UiLinks.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::BribeButton)

namespace Gameplay::GUI {

namespace {

Game::Level* LiveLevel() {
    Game::LevelManager* lm = Game::LevelManager::instance.Get();
    return lm ? lm->GetCurLevel() : nullptr;
}

}  // namespace

std::string BribeButton::Label(float share) {
    return fmt::format("{:.1f}s", share * 10.f);
}

void BribeButton::Start() {
    platform::GameObject* go = BribeGO.Get();
    if (!go) return;
    platform::Tween::Scale(go, go->transform().localScale() * 1.25f, 0.5f).SetLoopPingPong(-1);
    if (auto* img = go->GetComponent<platform::ui::Image>()) {
        platform::Ref<platform::ui::Image> image(img);
        platform::Tween::ColorTo(go, img->color, platform::Color(1, 0.25f, 0.25f, img->color.a),
                                 0.25f,
                                 [image](const platform::Color& c) {
                                     if (auto* i = image.Get()) i->color = c;
                                 })
            .SetLoopPingPong(-1);
    }
}

void BribeButton::LateUpdate() {
    Game::Level* level = LiveLevel();
    auto& ready = UiLinks::Get().isRewardedReady;
    const bool show = !adShowing_ && level && level->IsPolice() && ready && ready();
    if (platform::GameObject* go = BribeGO.Get(); go && go->activeSelf() != show)
        go->SetActive(show);
    if (show)
        if (platform::ui::Text* t = TimerText.Get()) t->SetText(Label(level->GetPoliceTimeLeft()));
}

void BribeButton::BribeClicked() {
    auto& links = UiLinks::Get();
    if (adShowing_ || !links.showRewardedAd) return;
    Game::LevelManager* lm = Game::LevelManager::instance.Get();
    // The level played, as every level event carries it.
    if (links.eventStopCops) links.eventStopCops(lm ? lm->GetLevelIndex() + 1 : 0);
    // The game stands still under the advertisement by the ad module's hold
    // on the time scale, not by this button: two owners would put back a
    // stale scale over a focus loss that came meanwhile. The advertisement
    // may also be gone before the call returns (it failed at once).
    platform::Ref<BribeButton> self(this);
    adShowing_ = true;
    const bool showing = links.showRewardedAd("Bribe", [self](bool rewarded) {
        if (BribeButton* b = self.Get()) b->adShowing_ = false;
        if (rewarded)
            if (Game::Level* level = LiveLevel()) level->ResetPolicy();
    });
    if (!showing) adShowing_ = false;
}

}  // namespace Gameplay::GUI
