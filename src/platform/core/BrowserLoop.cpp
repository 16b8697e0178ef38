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

void RunBrowserFrameLoop(std::function<bool()> frame, std::function<void()> done) {
    Frame() = std::move(frame);
    Done() = std::move(done);
    // The page's own frame rate; simulating an endless loop leaves this
    // call without unwinding the caller's stack.
    emscripten_set_main_loop(OneFrame, 0, 1);
    std::abort();  // not reached
}

}  // namespace platform
#endif
