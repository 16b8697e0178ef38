#include "app/AutoplayAds.h"

#include "platform/core/Engine.h"
#include "platform/sdk/AdMediation.h"
#include "platform/ui/RectTransform.h"
#include "tools/ButtonUpgrade.h"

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

bool AutoplayAds::TakeOffer() {
    if (offerTaken_ && input_->frame() < waitUntil_) return true;
    if (!takeRewarded_ || offerTaken_) return false;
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

}  // namespace app
