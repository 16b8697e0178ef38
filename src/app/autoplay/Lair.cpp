// The lair visit (--visit-lair): from the shop or an end screen that shows
// the collection button, the bot opens the lair, waits for the camera, taps the
// safe's take button and the gold stand's button when they show (their
// advertisements are watched by the ad part of the bot), buys a lair level
// it can afford, and leaves through the screen's back button.
#include <optional>

#include "app/autoplay/BotState.h"
#include "meta/CameraCollection.h"
#include "meta/Lair.h"
#include "meta/LairManager.h"
#include "platform/ui/Button.h"
#include "ui/LevelComplete.h"
#include "ui/UIManager.h"

namespace app {

namespace {

constexpr double kLairVisitSeconds = 30;

}  // namespace

bool AutoplayBot::State::VisitLair() {
    using Gameplay::GUI::UIManager;
    if (!visitLair) return false;
    UIManager* ui = UIManager::Instance.Get();
    if (!ui) return false;
    const double now = GameSeconds();

    if (Shown(ui->PanelCollection)) {
        if (lairVisitStart < 0) {
            lairVisitStart = now;
            lairTaps = 0;  // the screen's button took: the lair's buttons count from here
        }
        if (now < lairNextAt || Busy()) return true;
        // A visit that makes no way out in its time leaves at once, so a
        // screen that does not answer never stalls the run.
        if (now - lairVisitStart > kLairVisitSeconds) {
            Release();
            platform::Log::Error("Autoplay: the lair visit took too long; leaving");
            if (auto at = PressableButton(ui->PanelCollection.Get(), "BackNow")) Tap(*at);
            lairVisited = true;
            lairNextAt = now + 1;
            return true;
        }
        const CameraCollection* cam = CameraCollection::instance.Get();
        if (cam && cam->isBlockMove) return true;
        if (VisitCollection()) return true;
        Release();
        if (cam && cam->IsCollection()) {
            // Opened at the shelf (a set to claim): one step back to the lair.
            if (auto at = PressableButton(ui->PanelCollection.Get(), "Back")) Tap(*at);
            lairNextAt = now + 1;
            return true;
        }
        Lair* lair = Lair::instance.Get();
        LairManager* m = lair ? lair->LairManager.Get() : nullptr;
        // A button that does not take after a few taps (no advertisement
        // ready) is left for another visit.
        if (m && lairTaps < 6) {
            for (const char* name : {"ButtonGetSafeMoney", "StandButton"}) {
                if (auto at = PressableButton(m->lairCanvas.Get(), name)) {
                    Tap(*at);
                    ++lairTaps;
                    lairNextAt = now + 1;
                    return true;
                }
            }
            if (lair && !lair->IsMaxLevelUpgrade() &&
                Player::Instance().Money() >= lair->GetCostUpgrade()) {
                if (auto at = PressableButton(ui->buttonUprgadeLair.Get(), "LairUpgrade")) {
                    Tap(*at);
                    ++lairTaps;
                    lairNextAt = now + 2;  // the new model settles
                    return true;
                }
            }
        }
        if (auto at = PressableButton(ui->PanelCollection.Get(), "BackNow")) Tap(*at);
        lairVisited = true;
        lairNextAt = now + 1;
        return true;
    }

    lairVisitStart = -1;
    // The lair opens from the shop before a level, or from an end screen that
    // shows its collection button (when something new was found).
    GameObject* screen = nullptr;
    if (ui->IsShopShown()) {
        screen = ui->Shop.Get();
    } else if (Shown(ui->LevelCompleteUI)) {
        const auto* lc = Gameplay::GUI::LevelComplete::Instance.Get();
        if (lc && lc->isWin()) screen = ui->LevelCompleteUI.Get();
    }
    if (!screen) {
        lairVisited = false;  // the next screen gets its own visit
        lairTaps = 0;
        lairScreenSeenAt = -1;
        return false;
    }
    if (Shown(ui->FakeUI)) return false;  // the loading cover takes every tap
    if (lairScreenSeenAt < 0) lairScreenSeenAt = now;
    if (lairVisited) return false;
    // Until the lair is open the screen's own button waits (a tap that did
    // not take is tried again, three times in all).
    if (now < lairNextAt || Busy()) return lairTaps > 0;
    if (now - lairScreenSeenAt < 0.3) return false;  // it has come in
    if (lairTaps >= 3) {
        lairVisited = true;
        return false;
    }
    auto at = PressableButton(screen, "Collection");
    if (!at) return false;
    Tap(*at);
    ++lairTaps;
    lairNextAt = now + 1.5;  // the camera's jump and the lair's first frame
    return true;
}

}  // namespace app
