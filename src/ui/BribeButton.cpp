#include "ui/BribeButton.h"

#include <fmt/format.h>

#include <memory>

#include "foundation/Player.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "platform/core/Time.h"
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
    if (links.eventStopCops) links.eventStopCops(Player::Instance().CurrentLevel());
    // The advertisement may be gone before the call returns (it failed at
    // once); only an advertisement that is really up slows the game.
    auto closed = std::make_shared<bool>(false);
    const float before = platform::Time::timeScale();
    platform::Ref<BribeButton> self(this);
    adShowing_ = true;
    const bool showing = links.showRewardedAd("Bribe", [self, closed, before](bool rewarded) {
        *closed = true;
        platform::Time::SetTimeScale(before);
        BribeButton* b = self.Get();
        if (b) b->adShowing_ = false;
        if (rewarded)
            if (Game::Level* level = LiveLevel()) level->ResetPolicy();
    });
    if (showing && !*closed)
        platform::Time::SetTimeScale(kAdTimeScale);
    else if (!showing)
        adShowing_ = false;
}

}  // namespace Gameplay::GUI
