// A screen waiting for a press (the end screen, the shop, the rate dialog):
// the bot reads it for a moment, then taps its button.
#include "app/AutoplayScreens.h"
#include "app/autoplay/BotState.h"

namespace app {

bool AutoplayBot::State::PressEnd() {
    if (WorkWheel()) return true;
    std::string what;
    const std::optional<Vec2> at = AutoplayScreens::NextTap(what);
    if (!at) {
        endSeenAt = -1;
        return false;
    }
    Release();
    const double now = GameSeconds();
    if (endSeenAt < 0) {
        endSeenAt = now;
        ads->NewEndScreen();
        wheelOpened = false;
    }
    // A moment on the screen, as a player reads it.
    if (now - endSeenAt < AutoplayScreens::ReadSeconds(what) || Busy()) return true;
    if (ads->TakeOffer(what)) return true;
    Tap(*at);
    if (auto* lm = LevelManager::instance.Get()) ads->LeftScreen(what, lm->GetLevelIndex() + 1);
    endSeenAt = now;  // one tap per half second if the first did not take
    return true;
}

}  // namespace app
