/*
 * Works out the safe rectangle from one process-wide mode and set of insets. The setters and the
 * flag parser choose the mode, the last call winning, and SafeAreaFor turns it into insets for a
 * given window size on each request. Nothing is cached, so a resized or turned window gets a
 * fitting answer at once.
 */
#include "platform/ui/SafeAreaSettings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/Time.h"

namespace platform::ui {

namespace {

enum class Mode { Full, Insets, Notch };
Mode gMode = Mode::Full;
SafeAreaInsets gInsets;

// Shares of the long side kept clear by a notched phone: the notch on the
// top edge in portrait (on both short sides in landscape, as phones report
// it) and the home bar on the bottom edge.
constexpr float kNotch = 0.054f;
constexpr float kHomeBar = 0.035f;

}  // namespace

Rect SafeAreaSettings::safeArea() {
    return SafeAreaFor(Screen::width(), Screen::height());
}

Rect SafeAreaSettings::SafeAreaFor(int width, int height) {
    const float w = static_cast<float>(std::max(0, width));
    const float h = static_cast<float>(std::max(0, height));
    SafeAreaInsets in;
    if (gMode == Mode::Insets) {
        in = gInsets;
    } else if (gMode == Mode::Notch) {
        // A square window counts as portrait. At 1000 by 2000 the top inset is 108 and the bottom
        // 70; at 2000 by 1000 both sides get 108 and the bottom 35.
        if (h >= w) {
            in.top = std::round(h * kNotch);
            in.bottom = std::round(h * kHomeBar);
        } else {
            in.left = in.right = std::round(w * kNotch);
            in.bottom = std::round(h * kHomeBar);
        }
    }
    const float x = std::min(in.left, w);
    const float y = std::min(in.bottom, h);
    // Insets of 300 and 900 in a width of 1000 give x 300 and width 0.
    const float rw = std::max(0.f, w - in.left - in.right);
    const float rh = std::max(0.f, h - in.top - in.bottom);
    return {x, y, std::min(rw, w - x), std::min(rh, h - y)};
}

void SafeAreaSettings::SetInsets(const SafeAreaInsets& insets) {
    gMode = Mode::Insets;
    gInsets = insets;
}

void SafeAreaSettings::SetNotchPreset() {
    gMode = Mode::Notch;
}

void SafeAreaSettings::Clear() {
    gMode = Mode::Full;
    gInsets = {};
}

bool SafeAreaSettings::ApplyFlag(std::string_view value, std::string& error) {
    if (value == "notch") {
        SetNotchPreset();
        return true;
    }
    if (value == "none" || value == "full") {
        Clear();
        return true;
    }
    float v[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t comma = value.find(',', start);
        const bool last = i == 3;
        // The first three numbers need a comma after them and the fourth must have none, so both
        // too few and too many values fail here.
        if (last != (comma == std::string_view::npos)) {
            error = "--safe-area wants top,bottom,left,right in pixels or \"notch\", got \"" +
                    std::string(value) + "\"";
            return false;
        }
        const std::string part(value.substr(start, last ? std::string_view::npos : comma - start));
        char* end = nullptr;
        errno = 0;
        v[i] = std::strtof(part.c_str(), &end);
        // The end pointer catches trailing characters such as "12px", and errno catches values out
        // of float range.
        if (part.empty() || *end != '\0' || errno != 0 || !std::isfinite(v[i]) || v[i] < 0) {
            error = "--safe-area: \"" + part + "\" is not a pixel count";
            return false;
        }
        start = comma + 1;
    }
    // Reached only once all four values have parsed, so a bad flag leaves the earlier setting
    // intact.
    SetInsets({v[0], v[1], v[2], v[3]});
    return true;
}

}  // namespace platform::ui
