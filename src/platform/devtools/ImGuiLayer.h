#pragma once
// The Dear ImGui bridge: one context over the game's SDL window and GL
// context. Events go to it first; a frame of panels is built and drawn in
// one call from inside the renderer's overlay pass, so it lands in the same
// picture as the game (screenshots hold it).
#include <SDL.h>

#include <functional>
#include <memory>

namespace platform {
class Window;
}

namespace platform::devtools {

class ImGuiLayer {
public:
    // Null, with one error line, when the GL back end does not start.
    [[nodiscard]] static std::unique_ptr<ImGuiLayer> Create(Window& window);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Feeds one event; true when a panel takes it, so the game must not
    // see it (a click or key over a panel, typing into a field).
    bool HandleEvent(const SDL_Event& e);
    // Builds a frame of panels with `build` and draws it into the bound
    // framebuffer.
    void Frame(const std::function<void()>& build);

private:
    explicit ImGuiLayer(Window& window) : window_(window) {}
    Window& window_;
};

}  // namespace platform::devtools
