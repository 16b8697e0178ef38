/*
 * Chooses between a real window with GL and the null renderer, once, in Open. The window and GL
 * renderer are stored together or not at all, so a null window_ means the null renderer is in use.
 * Attach can use renderer_ unchecked because both return paths set it.
 */
#include "platform/render/GraphicsSession.h"

#include "platform/log/Log.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/NullRenderer.h"

namespace platform {

std::unique_ptr<GraphicsSession> GraphicsSession::Open(bool headless, const WindowConfig& config,
                                                       RenderQuality quality) {
    std::unique_ptr<GraphicsSession> s(new GraphicsSession());
    if (!headless) {
        if (!DisplayAvailable()) {
            Log::Info("No display found: running headless");
        } else if (auto w = Window::Create(config)) {
            if (auto gl = GLRenderer::Create(*w, 4, quality)) {
                s->window_ = std::move(w);
                s->renderer_ = std::move(gl);
                return s;
            }
            // The window is still owned by the local w, so it is destroyed here and the session
            // stays windowless.
            Log::Info("No usable OpenGL 3.3: running headless");
        }
    }
    s->renderer_ = std::make_unique<NullRenderer>();
    return s;
}

GraphicsSession::~GraphicsSession() {
    renderer_.reset();
    window_.reset();
}

void GraphicsSession::Attach(Engine& engine) {
    if (window_) window_->Attach(engine);
    renderer_->Attach(engine);
}

}  // namespace platform
