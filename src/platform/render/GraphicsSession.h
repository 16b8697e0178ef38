#pragma once
// What the program opens to draw: a window with the GL renderer, or the null
// renderer when asked to run headless or when there is no display (said in
// one line). Attach installs the window's event pump and the drawing in the
// engine's frame.
#include <memory>

#include "platform/render/RenderQuality.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace platform {

class Engine;

class GraphicsSession {
public:
    // Never null: falls back to the null renderer when no window can be made.
    static std::unique_ptr<GraphicsSession> Open(bool headless, const WindowConfig& config = {},
                                                 RenderQuality quality = RenderQuality::Auto);
    ~GraphicsSession();

    Renderer& renderer() { return *renderer_; }
    Window* window() { return window_.get(); }  // null when headless
    bool headless() const { return !window_; }

    void Attach(Engine& engine);

private:
    GraphicsSession() = default;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;  // destroyed before the window
};

}  // namespace platform
