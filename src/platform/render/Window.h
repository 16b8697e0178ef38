#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context. Portrait 540x960 by
// default, resizable, F11 toggles full screen. Each frame, in the engine's
// Input phase, it pumps SDL events: the drawable size goes to Screen, quit
// asks the engine to stop, focus and minimising become the engine's focus
// and pause notices, and every event is handed to the event handler (the
// input module's). Present() swaps and paces frames to the target frame rate
// when vsync does not.
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Engine;

struct WindowConfig {
    std::string title = "Breakin";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    bool fullscreen = false;
    bool hidden = false;  // benchmarks and tests draw without showing a window
};

class Window {
public:
    // Null, with one error line, when SDL video or the GL context fails.
    [[nodiscard]] static std::unique_ptr<Window> Create(const WindowConfig& config = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Its GL context becomes the thread's current one (for a second window).
    void MakeCurrent();
    // Pumps events in the engine's Input phase from now on.
    void Attach(Engine& engine);
    void Detach();

    void PumpEvents();
    static void SetEventHandler(std::function<void(const SDL_Event&)> handler);

    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    void SetVsync(bool on);
    bool vsync() const { return vsync_; }
    void SetTitle(const std::string& title);

    // Size of the GL framebuffer in pixels (may differ from the window size
    // on high-density displays).
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }

    // Shows the frame and waits out the rest of the frame period when the
    // target frame rate asks for one that vsync does not give.
    void Present();
    // CPU time the calling thread spent in the last Present (the swap and
    // any pacing spin), so frame profiles can leave it out.
    double lastPresentCpuMs() const { return lastPresentCpuMs_; }
    // CPU time of the calling thread so far, in milliseconds.
    static double ThreadCpuMs();

    SDL_Window* sdl() const { return window_; }

private:
    void PresentAndPace();
    Window() = default;
    void HandleEvent(const SDL_Event& e);
    void UpdateSize();
    void UpdateScreenSleep();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = true;
    bool vsyncWorks_ = false;
    double lastPresentCpuMs_ = 0;
    int refreshRate_ = 0;
    int drawableW_ = 0, drawableH_ = 0;
    int sleepState_ = -1;  // last screen-saver switch applied
    uint64_t nextFrame_ = 0;
    Engine* engine_ = nullptr;
    int hook_ = 0;
};

// True when a display is reachable: DISPLAY or WAYLAND_DISPLAY is set and SDL
// can start its video system.
bool DisplayAvailable();

}  // namespace platform
