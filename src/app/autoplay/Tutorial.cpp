// The tutorials: a start tip is read, then done as it asks (a swipe across
// the first level's, a tap on the second's), which starts the level; a
// booster tutorial is followed by pressing the button its hand points at.
// The pointing hands of the other steps need nothing: they go at the next
// press the bot makes anyway.
#include "tutorial/Tutorial.h"
#include "app/autoplay/BotState.h"
#include "app/autoplay/FindCache.h"
#include "meta/UIBooster.h"
#include "platform/ui/UI.h"
#include "tutorial/StartTip.h"
#include "tutorial/TutorialSteps.h"

namespace app {

namespace {

using Gameplay::Tutorial::StartTip;

// The start tip on screen, if any, and whether it asks for a swipe.
StartTip* ShownTip(bool& swipe) {
    static FindCache<Gameplay::Tutorial::SwipeTip> swipes;
    static FindCache<Gameplay::Tutorial::TapTip> taps;
    for (auto* t : swipes.Get())
        if (!t->IsDismissed() && t->gameObject().activeInHierarchy()) {
            swipe = true;
            return t;
        }
    for (auto* t : taps.Get())
        if (t->IsShown()) {
            swipe = false;
            return t;
        }
    return nullptr;
}

// Whether a press at `p` lands on the tip (nothing covers it).
bool OnTop(const StartTip& tip, Vec2 p) {
    for (GameObject* hit = platform::ui::UI::Raycast(p); hit;
         hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr)
        if (hit == &tip.gameObject()) return true;
    return false;
}

}  // namespace

bool AutoplayBot::State::FollowTutorial() {
    const double now = GameSeconds();
    bool swipe = false;
    if (StartTip* tip = ShownTip(swipe)) {
        const Vec2 size = ScreenSize();
        const Vec2 from(size.x * 0.3f, size.y * 0.42f), to(size.x * 0.7f, size.y * 0.42f);
        // Under the loading cover the tip is not seen yet.
        if (swipeFrame < 0 && !OnTop(*tip, from)) {
            tipSeenAt = -1;
            return true;
        }
        if (tipSeenAt < 0) tipSeenAt = now;
        // Long enough to read it, as a player does.
        if (now - tipSeenAt < 1.0 || Busy()) return true;
        if (!swipe) {
            platform::Log::Info("Autoplay: tapped the start tip");
            Tap(from);
            tipSeenAt = now;  // once more in a second if the tap did not take
            return true;
        }
        // A swipe: down on the left, across in half a second, up on the right.
        constexpr int kSwipeFrames = 30;
        if (swipeFrame < 0) {
            Release();
            Press(from);
            swipeFrame = 0;
        } else if (++swipeFrame < kSwipeFrames) {
            Move(from + (to - from) * (static_cast<float>(swipeFrame) / kSwipeFrames));
        } else {
            platform::Log::Info("Autoplay: swiped across the start tip");
            Release();
            swipeFrame = -1;
            tipSeenAt = now;
        }
        return true;
    }
    tipSeenAt = -1;
    if (swipeFrame >= 0) {
        Release();
        swipeFrame = -1;
    }

    // A hand about to point (at the first level's loot, at the end screen's
    // wheel or collection, at the seventh level's laser cut): the bot waits
    // to see it and follows it a moment, as a new player does; its next tap
    // goes where it points or wherever the bot meant to.
    using namespace Gameplay::Tutorial;
    for (TutorialRig* step : {static_cast<TutorialRig*>(TutorialStep1::Instance.Get()),
                              static_cast<TutorialRig*>(TutorialStep3::Instance.Get()),
                              static_cast<TutorialRig*>(TutorialStep5::Instance.Get()),
                              static_cast<TutorialRig*>(TutorialStep6::Instance.Get())}) {
        if (!step) continue;
        static const TutorialRig* watched = nullptr;
        static double since = 0;
        if (step->IsShowing() && watched != step) {
            watched = step;
            since = now;
        }
        if (step->IsPending() || (step->IsShowing() && now - since < 1.2)) {
            Release();
            return true;
        }
    }

    auto* tutorial = Gameplay::Tutorial::Tutorial::instance.Get();
    Gameplay::Boosters::UIBooster* button = tutorial ? tutorial->HighlightedButton() : nullptr;
    if (!tutorial || !tutorial->IsTutorial() || !button) {
        boosterTutorialSeenAt = -1;
        return false;
    }
    Release();
    // The hand comes out after a second and reaches the button a second
    // later; the bot waits to see it there.
    if (boosterTutorialSeenAt < 0) boosterTutorialSeenAt = now;
    if (now - boosterTutorialSeenAt < 2.6 || Busy()) return true;
    const platform::Vec3 at = button->transform().position();
    platform::Log::Info("Autoplay: pressed the booster button the tutorial points at");
    Tap(Vec2(at.x, at.y));
    boosterTutorialSeenAt = now;  // again in a moment if the press did not take
    return true;
}

}  // namespace app
