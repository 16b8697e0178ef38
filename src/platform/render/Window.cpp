/*
 * Opens an SDL window with its OpenGL context, feeds SDL events to the engine and paces finished
 * frames. Create sets up video, window, context, vsync and size in that order, and the destructor
 * undoes them in reverse. Once attached, the engine's Input phase runs PumpEvents, which passes
 * each event through HandleEvent and then to one handler shared by all windows. Present swaps the
 * buffers and, where vsync does not hold the target rate, waits for the deadline kept in
 * nextFrame_.
 */
#include "platform/render/Window.h"

#include <cstdlib>
#include <ctime>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace platform {

namespace {
// A function-local static is built on first use, so a handler can be set before any window exists.
// Setting another replaces it.
std::function<void(const SDL_Event&)>& Handler() {
    static std::function<void(const SDL_Event&)> h;
    return h;
}
// The Emscripten build never calls this, hence maybe_unused. A variable set to an empty string
// counts as unset.
[[maybe_unused]] bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

bool DisplayAvailable() {
#ifndef __EMSCRIPTEN__
    // The page always has its canvas; a desktop needs a display server.
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) return false;
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // SDL counts subsystem starts, so this gives back only the probe's own start and leaves an
    // open window's video running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

void Window::SetEventHandler(std::function<void(const SDL_Event&)> handler) {
    Handler() = std::move(handler);
}

std::unique_ptr<Window> Window::Create(const WindowConfig& config) {
    // Mesa drivers then run GL on a thread of their own, so the game thread
    // only queues commands; unless the user chose otherwise.
    setenv("mesa_glthread", "true", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Window: no video: ") + SDL_GetError());
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // SDL uses these attributes when it creates the window and context, so they must all be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // we draw into our own buffers
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!w->window_) {
        Log::Error(std::string("Window: cannot open: ") + SDL_GetError());
        // The destructor quits video only when window_ is set, so this path must give back the
        // start itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        Log::Error(std::string("Window: no OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;  // the destructor closes the window
    }
    // The swap interval set by SetVsync belongs to the current context, so the context must be
    // current first.
    SDL_GL_MakeCurrent(w->window_, w->context_);
    SDL_DisplayMode mode;
    // If the mode cannot be read, refreshRate_ stays 0 and PresentAndPace falls back to its timer.
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(w->window_), &mode) == 0)
        w->refreshRate_ = mode.refresh_rate;
    w->SetVsync(config.vsync);
    if (config.fullscreen) w->SetFullscreen(true);
    // Needed even after SetFullscreen, which updates the size only when the switch succeeds and is
    // skipped for a windowed start.
    w->UpdateSize();
    w->UpdateScreenSleep();
    w->nextFrame_ = SDL_GetPerformanceCounter();
    return w;
}

void Window::MakeCurrent() {
    if (window_ && context_) SDL_GL_MakeCurrent(window_, context_);
}

Window::~Window() {
    // The hook captures this window, so it must be removed before the window goes away.
    Detach();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::Attach(Engine& engine) {
    // Drops any earlier hook first; otherwise attaching twice would pump events twice a frame and
    // lose the first hook's id.
    Detach();
    engine_ = &engine;
    hook_ = engine.AddHook(Phase::Input, [this] { PumpEvents(); });
}

void Window::Detach() {
    // The engine may have gone before the window, so engine_ is only compared with the live
    // engine's address before it is used.
    if (engine_ && Engine::Exists() && &Engine::Get() == engine_) engine_->RemoveHook(hook_);
    engine_ = nullptr;
}

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
    // Checked on every pump, so a change to Screen::NeverSleep takes effect without an event.
    UpdateScreenSleep();
}

void Window::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            if (Engine::Exists()) Engine::Get().Quit();
            break;
        case SDL_KEYDOWN:
            // Key repeats are ignored, or holding F11 would keep flipping the mode.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (Engine::Exists()) Engine::Get().SendApplicationFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (Engine::Exists()) Engine::Get().SendApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (Engine::Exists()) Engine::Get().SendApplicationPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    if (Engine::Exists()) Engine::Get().SendApplicationPause(false);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    // Runs after the window's own handling, so on a resize the handler already finds the new size
    // in Screen.
    if (auto& h = Handler()) h(e);
}

void Window::UpdateSize() {
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    Screen::SetSize(drawableW_, drawableH_);
}

void Window::UpdateScreenSleep() {
    const int want = Screen::NeverSleep() ? 1 : 0;
    // sleepState_ starts at -1, which matches neither state, so the first call always applies the
    // setting; later ones reach SDL only on a change.
    if (want == sleepState_) return;
    sleepState_ = want;
    if (want)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Window: full screen switch failed: ") + SDL_GetError());
        // fullscreen_ keeps its old value on failure, so the next toggle tries the same switch
        // again.
        return;
    }
    fullscreen_ = on;
    UpdateSize();
}

void Window::SetVsync(bool on) {
    // vsync_ records the request and vsyncWorks_ whether the driver accepted it; pacing relies on
    // the second.
    vsync_ = on;
    // Adaptive vsync first, then plain; a display without it paces by timer.
    vsyncWorks_ = on && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!on) SDL_GL_SetSwapInterval(0);
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

double Window::ThreadCpuMs() {
    timespec ts{};
#ifdef __EMSCRIPTEN__
    // The browser has no per-thread CPU clock (the call fails and reads 0);
    // the page runs on one thread, so its busy time is the monotonic time.
    clock_gettime(CLOCK_MONOTONIC, &ts);
#else
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
#endif
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void Window::Present() {
    // On desktop the clock counts CPU time, so the SDL_Delay sleep adds almost nothing while the
    // closing spin counts in full.
    const double t0 = ThreadCpuMs();
    PresentAndPace();
    lastPresentCpuMs_ = ThreadCpuMs() - t0;
}

void Window::PresentAndPace() {
    SDL_GL_SwapWindow(window_);
    const int fps = Time::targetFrameRate();
    // A target of zero or less means no timer pacing.
    if (fps <= 0) return;
    // Vsync already holds a display at or below the target rate.
    if (vsyncWorks_ && refreshRate_ > 0 && refreshRate_ <= fps + 1) return;
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t period = freq / static_cast<uint64_t>(fps);
    uint64_t now = SDL_GetPerformanceCounter();
    // Stepping from the last deadline, not from now, keeps small delays from adding up. At 60
    // frames a second and a counter of 1,000,000,000 ticks a second, the step is 16,666,666 ticks.
    nextFrame_ += period;
    // Without this reset, a long stall would be followed by a burst of unpaced frames until the
    // deadlines caught up.
    if (nextFrame_ + period < now) nextFrame_ = now;  // fell behind: start again from now
    if (now < nextFrame_) {
        const uint64_t waitMs = (nextFrame_ - now) * 1000 / freq;
        // SDL_Delay can oversleep, so it stops short and the loop below spins out the rest: with
        // 12.7 ms left, waitMs is 12, the sleep 11 ms and the spin about 1.7 ms.
        if (waitMs > 1) SDL_Delay(static_cast<Uint32>(waitMs - 1));
        while (SDL_GetPerformanceCounter() < nextFrame_) {
        }
    }
}

}  // namespace platform
