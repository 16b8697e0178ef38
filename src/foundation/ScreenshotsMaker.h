#pragma once
// Development aid: Left Control + S writes the screen to
// "Screenshots/<width>x<height>/Screenshot <ms since 1970>.png" under the
// working folder. Survives scene loads.
#include <string>

#include "platform/core/Component.h"

class ScreenshotsMaker : public platform::Component {
    BREAKIN_COMPONENT(ScreenshotsMaker)
public:
    void Awake() override;
    void Update() override;

    // Writes one screenshot now; the file name, or empty when none was written.
    std::string Capture();
};
