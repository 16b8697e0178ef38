#ifdef __EMSCRIPTEN__
#include "platform/core/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/stack.h>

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
    // The caller's locals stay where they are on the stack only if nothing
    // below them is used again. Leaving main by a throw does not promise
    // that: with C++ exceptions on, every call site the throw passes on its
    // way out puts the stack pointer back to its own level, and the next
    // frame's calls would then write over those locals. So once main has
    // been left, the stack pointer goes back to here before the page runs
    // anything else (the runtime calls postRun right after main).
    const uintptr_t keep = emscripten_stack_get_current();
    EM_ASM(
        {
            var keep = $0;
            if (typeof Module['postRun'] == 'function') Module['postRun'] = [Module['postRun']];
            (Module['postRun'] = Module['postRun'] || []).push(function() { stackRestore(keep); });
        },
        keep);
    // The page's own frame rate; simulating an endless loop leaves main
    // by a throw instead of a return, so no destructor runs.
    if (paced) emscripten_set_main_loop(OneFrame, 0, 1);
    emscripten_exit_with_live_runtime();
    std::abort();  // not reached
}

}  // namespace platform
#endif
