#include "ui/SafeArea.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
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
    const Orientation o = screen.y >= screen.x ? Orientation::Portrait : Orientation::Landscape;
    if (area == LastSafeArea && screen == LastScreenSize && o == LastOrientation) return;
    LastScreenSize = screen;
    LastOrientation = o;
    ApplySafeArea(area, screen);
}

void SafeArea::ApplySafeArea(platform::Rect r, platform::Vec2 screen) {
    LastSafeArea = r;
    if (!ConformX) {
        r.x = 0;
        r.width = screen.x;
    }
    if (!ConformY) {
        r.y = 0;
        r.height = screen.y;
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
