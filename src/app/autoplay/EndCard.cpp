// The end card: the bot taps its button to go on once it has read it.
#include "app/autoplay/BotState.h"

namespace app {

// The button of the end screen, once shown: tap its middle.
bool AutoplayBot::State::PressEnd() {
    // Looked up again only when the scene was rebuilt, and then not every
    // frame: a walk over every object is the dearest thing the bot does.
    if (!overlay && frame() >= nextOverlayLookup) {
        overlay = platform::Engine::Get().FindObjectOfType<Overlay>();
        nextOverlayLookup = frame() + 30;
    }
    Overlay* o = overlay.Get();
    if (!o || !o->IsEndShown()) {
        endSeenAt = -1;
        return false;
    }
    Release();
    const double now = GameSeconds();
    if (endSeenAt < 0) {
        endSeenAt = now;
        ads->NewEndScreen();
    }
    // A moment on the end screen, as a player reads it.
    if (now - endSeenAt < 0.5 || Busy()) return true;
    if (ads->TakeOffer()) return true;
    platform::ui::Button* button = o->continueButton.Get();
    auto* rect =
        button ? button->gameObject().GetComponent<platform::ui::RectTransform>() : nullptr;
    if (!rect) return true;
    Tap(rect->ScreenRect().center());
    endSeenAt = now;  // one tap per half second if the first did not take
    return true;
}

}  // namespace app
