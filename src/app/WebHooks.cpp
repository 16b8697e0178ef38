// What the page tells the game about its screen, and what the browser test
// reads back from the running page (the desktop tests look at the engine
// directly).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "cutting/Voxelizer.h"
#include "platform/core/Engine.h"
#include "platform/sequence/Sequence.h"
#include "platform/ui/SafeAreaSettings.h"

extern "C" {

// Cubes cut out of the grids of the level on screen so far.
EMSCRIPTEN_KEEPALIVE int breakin_cubes_removed() {
    if (!platform::Engine::Exists()) return -1;
    int removed = 0;
    for (const auto* grid :
         platform::Engine::Get().FindObjectsOfType<Gameplay::CuttingSystem::Voxelizer>(true))
        removed += grid->countAllCubes() - grid->countCubes();
    return removed;
}

namespace {
platform::Sequence Throwing() {
    co_await platform::NextFrame();
    throw std::runtime_error("the page's exception check");
}
}  // namespace

// Whether a throw in the page is caught where the engine catches it: a
// sequence whose body throws next frame must end with its error line while
// the page goes on. 1 when the sequence started.
EMSCRIPTEN_KEEPALIVE int breakin_check_exceptions() {
    return platform::Sequences::Start(nullptr, Throwing()) != platform::kNoSequence ? 1 : 0;
}

// The screen's notch and home-bar insets in drawing-buffer pixels, from the
// page's CSS safe-area insets; the interface's safe-area fitters follow on
// their next frame. Values that are not pixel counts change nothing.
EMSCRIPTEN_KEEPALIVE void breakin_set_safe_area(float top, float bottom, float left, float right) {
    for (float v : {top, bottom, left, right})
        if (!std::isfinite(v) || v < 0) return;
    platform::ui::SafeAreaSettings::SetInsets({top, bottom, left, right});
}

// The safe rectangle the interface fits to, as "x y width height".
EMSCRIPTEN_KEEPALIVE const char* breakin_safe_area() {
    static char text[96];
    const platform::Rect r = platform::ui::SafeAreaSettings::safeArea();
    std::snprintf(text, sizeof text, "%g %g %g %g", r.x, r.y, r.width, r.height);
    return text;
}

}  // extern "C"
#endif
