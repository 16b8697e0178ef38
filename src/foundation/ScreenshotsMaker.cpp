/*
 * Watches the keyboard each frame and writes the screen to a file named after its size and the
 * current time. Capture can also be called directly; each failure path returns an empty string.
 */
#include "foundation/ScreenshotsMaker.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

BREAKIN_REGISTER_COMPONENT(ScreenshotsMaker)

void ScreenshotsMaker::Awake() {
    platform::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void ScreenshotsMaker::Update() {
    using platform::Input;
    using platform::Key;
    // S must go down in this very frame while Control is held, so holding both keys takes one
    // picture.
    if (Input::GetKey(Key::LeftControl) && Input::GetKeyDown(Key::S)) Capture();
}

std::string ScreenshotsMaker::Capture() {
    std::string folder =
        fmt::format("Screenshots/{0}x{1}/", platform::Screen::width(), platform::Screen::height());
    // With an error code the call reports failure without throwing, and a folder that already
    // exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        platform::Log::Error("Screenshot folder " + folder + " cannot be made: " + ec.message());
        return {};
    }
    // Whole milliseconds, rounded down: 12.3456 s gives 12345.
    auto ms = static_cast<int64_t>(std::floor(platform::Engine::Get().clock().UtcSeconds() * 1000));
    std::string file = fmt::format("{0}Screenshot {1}.png", folder, ms);
    auto* renderer = platform::Renderer::Current();
    if (!renderer) {
        platform::Log::Error("Screenshot " + file + " not written: there is no renderer");
        return {};
    }
    if (!renderer->CaptureScreenshot(file)) return {};
    return file;
}
