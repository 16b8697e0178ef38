/*
 * Turns the safe rectangle into shares of the window and writes them as anchors, calling the
 * setters only when a value differs.
 */
#include "platform/ui/SafeAreaFitter.h"

#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeAreaSettings.h"

BREAKIN_REGISTER_COMPONENT(platform::ui::SafeAreaFitter)

namespace platform::ui {

void SafeAreaFitter::Fit() {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Guards the divisions below.
    if (w <= 0 || h <= 0) return;
    Rect area = SafeAreaSettings::safeArea();
    if (!conformX) {
        area.x = 0;
        area.width = w;
    }
    if (!conformY) {
        area.y = 0;
        area.height = h;
    }
    RectTransform& rt = RequireRect(gameObject());
    // In a window 2000 high, a safe area from 70 to 1892 gives anchors 0.035 and 0.946.
    const Vec2 mn(area.x / w, area.y / h), mx(area.xMax() / w, area.yMax() / h);
    if (rt.anchorMin() != mn || rt.anchorMax() != mx) rt.SetAnchors(mn, mx);
    if (rt.sizeDelta() != Vec2(0)) rt.SetSizeDelta(Vec2(0));
    if (rt.anchoredPosition() != Vec2(0)) rt.SetAnchoredPosition(Vec2(0));
}

}  // namespace platform::ui
