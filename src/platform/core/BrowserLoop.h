#pragma once
// In the browser the page owns the frame loop: the program hands it one
// frame at a time and returns to the page in between. Only the web build
// has this (the desktop loops itself).
#ifdef __EMSCRIPTEN__
#include <functional>

namespace platform {

// Calls `frame` once per browser frame (or, unpaced, as often as the page
// allows: a bot on a fixed time step) until it returns false, then `done`
// once. Does not return to its caller: the caller's locals stay alive for
// the callbacks that refer to them.
[[noreturn]] void RunBrowserFrameLoop(std::function<bool()> frame, std::function<void()> done,
                                      bool paced);

}  // namespace platform
#endif
