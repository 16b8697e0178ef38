/*
 * Holds the Dear ImGui context and its SDL2 and OpenGL 3 back ends from start to shutdown. Create
 * needs the window's GL context to be current, as it hands that one to the SDL2 back end. After
 * that, HandleEvent feeds input and Frame wraps the caller's panel code in one whole ImGui frame.
 */
#include "platform/devtools/ImGuiLayer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstdio>

#include "platform/log/Log.h"
#include "platform/render/Window.h"

namespace platform::devtools {

namespace {
// The page's WebGL 2 takes only the ES dialect of GLSL.
#ifdef __EMSCRIPTEN__
constexpr const char* kGlslVersion = "#version 300 es";
#else
constexpr const char* kGlslVersion = "#version 330 core";
#endif
}  // namespace

std::unique_ptr<ImGuiLayer> ImGuiLayer::Create(Window& window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout is the program's, not a file's
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    // DejaVu reads better than the built-in pixel font at phone sizes; the
    // built-in one stays when the file is not there.
    constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Opened only to see that it is there, since ImGui's own loader asserts on a font file it
    // cannot read.
    if (FILE* f = std::fopen(kFont, "rb")) {
        std::fclose(f);
        io.Fonts->AddFontFromFileTTF(kFont, 15.f);
    }
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 4;
    style.FrameRounding = 3;
    style.Colors[ImGuiCol_WindowBg].w = 0.86f;
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdl(), SDL_GL_GetCurrentContext()) ||
        !ImGui_ImplOpenGL3_Init(kGlslVersion)) {
        Log::Error("Inspector: the Dear ImGui back end did not start; running without it");
        ImGui::DestroyContext();
        return nullptr;
    }
    return std::unique_ptr<ImGuiLayer>(new ImGuiLayer(window));
}

ImGuiLayer::~ImGuiLayer() {
    // The back ends go before the context, because their shutdown still uses state kept in it.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ImGuiLayer::HandleEvent(const SDL_Event& e) {
    // ImGui gets every event, even one the game will also see, so its idea of held buttons and
    // keys stays right. The capture flags below date from the last NewFrame, so they answer for
    // the panels as they stood then.
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void ImGuiLayer::Frame(const std::function<void()>& build) {
    // The back ends go first because ImGui::NewFrame reads the display size and time step they
    // set. Widgets may be made only between NewFrame and Render.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    build();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace platform::devtools
