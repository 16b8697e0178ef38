#ifdef __EMSCRIPTEN__
#include "platform/core/BrowserLoop.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

namespace platform {

namespace {
std::function<bool()>& Frame() {
    static std::function<bool()> f;
    return f;
}
std::function<void()>& Done() {
    static std::function<void()> f;
    return f;
}
void OneFrame() {
    if (Frame()()) return;
    emscripten_cancel_main_loop();
    if (auto done = std::exchange(Done(), nullptr)) done();
}
}  // namespace

void RunBrowserFrameLoop(std::function<bool()> frame, std::function<void()> done, bool paced) {
    Frame() = std::move(frame);
    Done() = std::move(done);
    if (!paced) {
        emscripten_set_main_loop(OneFrame, 0, 0);
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    }
    // The page's own frame rate; simulating an endless loop leaves this
    // call without unwinding the caller's stack.
    if (paced) emscripten_set_main_loop(OneFrame, 0, 1);
    emscripten_exit_with_live_runtime();
    std::abort();  // not reached
}

}  // namespace platform
#endif
