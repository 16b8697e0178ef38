#pragma once
// The device's safe area: the part of the window clear of notches and
// rounded corners. A desktop window is safe all over; `--safe-area` can
// simulate a phone, either with insets in pixels ("top,bottom,left,right")
// or with the preset "notch" (a notch and a home bar, proportional to the
// window and turning with it).
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace platform::ui {

struct SafeAreaInsets {
    float top = 0, bottom = 0, left = 0, right = 0;
    bool operator==(const SafeAreaInsets&) const = default;
};

class SafeAreaSettings {
public:
    // The safe rectangle of the current window (Screen::width/height).
    static Rect safeArea();
    // The safe rectangle of a window of that size. Insets that do not fit
    // leave an empty rectangle, never a negative one.
    static Rect SafeAreaFor(int width, int height);

    static void SetInsets(const SafeAreaInsets& insets);
    static void SetNotchPreset();
    static void Clear();  // the whole window
    // The value of --safe-area; false with a message when malformed, and
    // nothing changes.
    [[nodiscard]] static bool ApplyFlag(std::string_view value, std::string& error);
};

}  // namespace platform::ui
