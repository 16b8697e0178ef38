#pragma once
// Development mode's inspector: a Dear ImGui window over the game with the
// scene tree, the selected object's components and fields (edited live),
// the level and stage, the police countdown, the game mode, the store, and
// overlays for colliders and contacts, the grids' occupancy and last region
// pass, the bot's planned path and a frame-time graph per phase. A click in
// the view with Ctrl held (or with picking on) selects what is under it. The
// level on screen is rebuilt when its file is written.
//
// Only `--dev` in a window opens it; otherwise nothing of it runs: no hook,
// no frame probe, no overlay pass and no ImGui context exist.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/inspector/LevelReloader.h"
#include "platform/core/GameObject.h"
#include "platform/devtools/DebugDraw.h"
#include "platform/devtools/FrameProfiler.h"
#include "platform/devtools/ImGuiLayer.h"

namespace platform {
class Engine;
class GraphicsSession;
class GLRenderer;
class KeyValueStore;
}  // namespace platform

namespace app {

class Inspector {
public:
    struct Links {
        platform::SceneLoader* loader = nullptr;
        const std::vector<std::string>* levelFiles = nullptr;
        platform::KeyValueStore* store = nullptr;
        // The bot's planned points and the next one; unset without the bot.
        std::function<void(std::vector<platform::Vec2>& points, size_t& next)> botPath;
    };
    struct Overlays {
        bool colliders = false;
        bool cubeColliders = false;  // the thousands of grid cubes too
        bool contacts = false;
        bool occupancy = false;
        bool regionPass = false;
        bool botPath = false;
        bool frameGraph = true;
        bool pick = false;  // every click in the view picks (else Ctrl+click)
    };

    // Null in a headless run, or with one error line when ImGui does not
    // start. `presets` switches overlays on from the start: words out of
    // "colliders cubes contacts grid regions path pick"; "select=NAME"
    // selects the first active object of that name once there is one, and
    // "tab=scene|level|overlays|store" opens that tab (BREAKIN_INSPECTOR).
    [[nodiscard]] static std::unique_ptr<Inspector> Open(platform::Engine& engine,
                                                         platform::GraphicsSession& gfx,
                                                         Links links,
                                                         const std::string& presets = {});
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    // A window event; true when the inspector takes it and the game must
    // not see it.
    bool HandleEvent(const SDL_Event& e);

    Overlays& overlays() { return overlays_; }
    // Words out of the presets list; unknown words are named in the error.
    static bool ApplyPresets(const std::string& words, Overlays& o, std::string& select,
                             std::string& tab, std::string& error);

private:
    Inspector(platform::Engine& engine, platform::GraphicsSession& gfx, Links links);
    void Build();
    void GamePanel();
    void OverlayPanel();
    void DrawOverlays();
    void DrawGrids();
    void DrawBotPath();

    platform::Engine& engine_;
    platform::GraphicsSession& gfx_;
    platform::GLRenderer* gl_ = nullptr;
    Links links_;
    std::unique_ptr<platform::devtools::ImGuiLayer> gui_;
    platform::devtools::FrameProfiler profiler_;
    platform::devtools::DebugDraw draw_;
    std::unique_ptr<LevelReloader> reloader_;
    Overlays overlays_;
    platform::Ref<platform::GameObject> selected_;
    bool reveal_ = false;
    std::string pendingSelect_;
    std::string pendingTab_;
    bool picking_ = false;  // the button went down on a pick: its up is ours too
    int inputHook_ = 0;
    size_t lastColliders_ = 0, lastContacts_ = 0;
};

}  // namespace app
