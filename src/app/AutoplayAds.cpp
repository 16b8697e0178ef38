#include "app/AutoplayAds.h"

#include "level/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/sdk/AdMediation.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "tools/ButtonUpgrade.h"
#include "ui/LevelComplete.h"

namespace app {
using platform::sdk::AdMediation;

bool AutoplayAds::Think() {
    if (!AdMediation::IsAdShowing()) return false;
    const int frame = input_->frame();
    if (frame < busyUntil_) return true;
    // A rewarded advertisement closed early pays nothing: wait it out.
    if (AdMediation::CanClose() && AdMediation::SecondsLeft() <= 0) {
        const platform::Rect r = AdMediation::CloseButtonRect();
        if (r.width > 0) {
            input_->Tap(frame, r.center());
            ++adsClosed_;
            busyUntil_ = frame + 10;
        }
    }
    return true;
}

bool AutoplayAds::TakeOffer(const std::string& what) {
    if (offerTaken_ && input_->frame() < waitUntil_) return true;
    if (offerTaken_) return false;
    if ((what == "Next" || what == "Retry") && PressX3()) return true;
    if (!takeRewarded_) return false;
    // Pressed whether or not an advertisement is ready, as a player would:
    // without one the button shows its notice and the bot goes on.
    // An upgrade button on the end screen that offers its level for an ad.
    for (auto* b : platform::Engine::Get().FindObjectsOfType<Gameplay::GUI::ButtonUpgrade>()) {
        if (!b->adsEnabled || b->isMaxLevel || !b->gameObject().activeInHierarchy()) continue;
        auto* rect = b->gameObject().GetComponent<platform::ui::RectTransform>();
        if (!rect) continue;
        input_->Tap(input_->frame(), rect->ScreenRect().center());
        offerTaken_ = true;
        ++offersTaken_;
        waitUntil_ = input_->frame() + 40;  // a moment to read a "no video" notice
        return true;
    }
    return false;
}

void AutoplayAds::LeftScreen(const std::string& what, int level) {
    if ((what == "Next" || what == "Retry") && level == x3Level_ && x3LeftAt_ < 0)
        x3LeftAt_ = input_->frame();
}

bool AutoplayAds::HoldsRun(int lastLevel) const {
    if (x3Level_ != lastLevel) return false;
    // Two seconds for the next level to load and report its start.
    return x3LeftAt_ < 0 || input_->frame() - x3LeftAt_ < 120;
}

bool AutoplayAds::PressX3() {
    if (x3Level_ <= 0) return false;
    auto* lm = Gameplay::Game::LevelManager::instance.Get();
    auto* end = Gameplay::GUI::LevelComplete::Instance.Get();
    if (!lm || !end || !end->isWin() || lm->GetLevelIndex() + 1 != x3Level_) return false;
    platform::ui::Button* b = end->x3button.Get();
    // Greyed out when no advertisement is ready: the bot goes on as a player would.
    if (!b || !b->gameObject().activeInHierarchy() || !b->IsInteractable()) return false;
    auto* rect = b->gameObject().GetComponent<platform::ui::RectTransform>();
    if (!rect) return false;
    input_->Tap(input_->frame(), rect->ScreenRect().center());
    offerTaken_ = true;
    ++x3Pressed_;
    waitUntil_ = input_->frame() + 40;  // the advertisement comes up
    return true;
}

}  // namespace app
