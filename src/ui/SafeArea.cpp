/*
 * Polls the safe rectangle, window size and banner height each frame, and refits the panel's
 * anchors only when something differs from the last values kept. The refresh does the comparing;
 * the fitting step cuts the rectangle per axis and lifts its bottom above the banner.
 */
#include "ui/SafeArea.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/sdk/AdMediation.h"
#include "platform/ui/SafeAreaSettings.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::SafeArea)

namespace Gameplay::GUI {

void SafeArea::Awake() {
    Panel = gameObject().GetComponent<platform::ui::RectTransform>();
    if (!Panel) {
        platform::Log::Error("Cannot apply safe area - no RectTransform found on " +
                             gameObject().name());
        platform::Engine::Get().Destroy(&gameObject());
        return;
    }
    Refresh();
}

void SafeArea::Update() {
    Refresh();
}

void SafeArea::Refresh() {
    if (!Panel) return;
    const platform::Rect area = platform::ui::SafeAreaSettings::safeArea();
    const platform::Vec2 screen(platform::Screen::width(), platform::Screen::height());
    // A square window counts as portrait. AutoRotation is never the outcome here, so as the
    // starting value it makes the first refresh apply.
    const Orientation o = screen.y >= screen.x ? Orientation::Portrait : Orientation::Landscape;
    const float banner = platform::sdk::AdMediation::BannerPixels();
    if (area == LastSafeArea && screen == LastScreenSize && o == LastOrientation &&
        banner == LastBannerPixels)
        return;
    LastScreenSize = screen;
    LastOrientation = o;
    LastBannerPixels = banner;
    ApplySafeArea(area, screen, banner);
}

void SafeArea::ApplySafeArea(platform::Rect r, platform::Vec2 screen, float bannerPixels) {
    // Kept before the cuts below, because Refresh compares with the uncut rectangle; keeping the
    // cut one could cause a refit each frame.
    LastSafeArea = r;
    // The banner stands on the safe area's bottom edge (above a home bar), so
    // the panel starts above its top whether or not this axis conforms.
    const float bannerTop = bannerPixels > 0 ? r.y + bannerPixels : 0;
    if (!ConformX) {
        r.x = 0;
        r.width = screen.x;
    }
    if (!ConformY) {
        r.y = 0;
        r.height = screen.y;
    }
    if (bannerTop > r.y) {
        const float top = r.y + r.height;
        // The top edge stays and the bottom rises: y 30, height 900 and a banner of 100 give y 130
        // and height 800. A banner higher than the area leaves height 0, not a negative one.
        r.y = std::min(bannerTop, top);
        r.height = top - r.y;
    }
    platform::ui::RectTransform* panel = Panel.Get();
    if (!panel || screen.x <= 0 || screen.y <= 0) return;
    panel->SetAnchors(platform::Vec2(r.x / screen.x, r.y / screen.y),
                      platform::Vec2((r.x + r.width) / screen.x, (r.y + r.height) / screen.y));
    if (Logging)
        platform::Log::Info(fmt::format(
            "New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}",
            gameObject().name(), r.x, r.y, r.width, r.height, screen.x, screen.y));
}

}  // namespace Gameplay::GUI
