#pragma once
// What the autoplay bot presses on the game's screens, found the way a
// player finds them: the Later button of the rate dialog, Play in the shop,
// Next (or Retry when there is no Next) on the end screen. Nothing while the
// loading cover is up or a button is still moving in.
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace app {

class AutoplayScreens {
public:
    // The screen point to tap, with the button's name in `what`; none when
    // no screen waits for a press.
    static std::optional<platform::Vec2> NextTap(std::string& what);
    // How long a player looks before pressing it: the end screen's stars
    // land in about two seconds.
    static double ReadSeconds(const std::string& what) {
        if (what == "Collect") return 1.5;
        return what == "Next" || what == "Retry" ? 2.2 : 0.5;
    }
};

}  // namespace app
