/*
 * Lays a developer's window and drawings of colliders, grids and the bot's path over the running
 * game, and selects objects by click. Opening it hooks it into the renderer's overlay pass, the
 * frame probe and, when a loader and level files are given, the input phase; destruction unhooks
 * it. The overlay pass runs the build step, which draws the overlays and then the panels, while
 * events come in by a separate call. Both sides share the overlay flags, the selected object and
 * the reveal flag, so a click in the scene shows up in the tree at the next build.
 */
#include "app/inspector/Inspector.h"

#include <imgui.h>

#include <algorithm>
#include <sstream>

#include "cutting/Voxelizer.h"
#include "level/GameManager.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/devtools/InspectorPanels.h"
#include "platform/devtools/PhysicsOverlay.h"
#include "platform/log/Log.h"
#include "platform/physics/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GraphicsSession.h"
#include "platform/render/Window.h"

namespace app {

using Gameplay::CuttingSystem::Voxelizer;
using Gameplay::Game::Level;
using Gameplay::Game::LevelManager;
using platform::Vec2;
using platform::Vec3;
using platform::devtools::DebugDraw;
using platform::devtools::InspectorPanels;
using platform::devtools::PhysicsOverlay;
using platform::devtools::Rgba;

namespace {

// A name that is no layer gives a negative index and is skipped, since a shift by it would be
// undefined. Layer 3 clears bit 3, the value 8.
uint32_t MaskWithout(std::initializer_list<const char*> names) {
    uint32_t mask = platform::LayerMask::kEverything;
    for (const char* n : names)
        if (int l = platform::Layers::NameToLayer(n); l >= 0) mask &= ~(1u << l);
    return mask;
}

}  // namespace

// Words are taken from left to right and stop at the first unknown one, with those before it
// already applied. Flags are switched on here, never off, and a later select or tab replaces an
// earlier one. "select=Door" picks Door; "select=" with no name is an error, and a name with a
// space cannot be given because words split there.
bool Inspector::ApplyPresets(const std::string& words, Overlays& o, std::string& select,
                             std::string& tab, std::string& error) {
    std::istringstream in(words);
    std::string w;
    while (in >> w) {
        if (w == "colliders")
            o.colliders = true;
        else if (w == "cubes")
            o.colliders = o.cubeColliders = true;
        else if (w == "contacts")
            o.contacts = true;
        else if (w == "grid")
            o.occupancy = true;
        else if (w == "regions")
            o.regionPass = true;
        else if (w == "path")
            o.botPath = true;
        else if (w == "pick")
            o.pick = true;
        else if (w.rfind("select=", 0) == 0 && w.size() > 7)
            select = w.substr(7);
        else if (w == "tab=scene" || w == "tab=level" || w == "tab=overlays" || w == "tab=store")
            tab = w.substr(4);
        else {
            error = "unknown inspector preset \"" + w +
                    "\" (colliders, cubes, contacts, grid, regions, path, pick, select=NAME, "
                    "tab=scene|level|overlays|store)";
            return false;
        }
    }
    return true;
}

// Gives null when there is no window to draw in, the renderer is not the GL one or the gui layer
// cannot start, so the caller must allow for having no inspector. A bad preset is just logged, and
// the inspector still opens.
std::unique_ptr<Inspector> Inspector::Open(platform::Engine& engine, platform::GraphicsSession& gfx,
                                           Links links, const std::string& presets) {
    auto* gl = dynamic_cast<platform::GLRenderer*>(&gfx.renderer());
    if (gfx.headless() || !gl) return nullptr;
    std::unique_ptr<Inspector> in(new Inspector(engine, gfx, std::move(links)));
    in->gui_ = platform::devtools::ImGuiLayer::Create(*gfx.window());
    // Leaving here runs the destructor, which takes the missing gui layer as the sign that nothing
    // has been hooked up yet.
    if (!in->gui_) return nullptr;
    if (std::string error;
        !ApplyPresets(presets, in->overlays_, in->pendingSelect_, in->pendingTab_, error))
        platform::Log::Error("Inspector: " + error);
    in->gl_ = gl;
    // The callbacks hold the bare address of the inspector. It stays valid when the unique_ptr is
    // handed on, since the object does not move, but the destructor must clear the callbacks
    // before the object goes.
    gl->overlayPass = [p = in.get()](int, int) { p->gui_->Frame([p] { p->Build(); }); };
    engine.SetFrameProbe(&in->profiler_);
    in->profiler_.SetWorkerSource("region pass", [] { return Voxelizer::regionPassMicros(); });
    Voxelizer::SetDevelopmentStats(true);
    // Reloading needs both links; without them the Level tab leaves out the watching lines.
    if (in->links_.loader && in->links_.levelFiles) {
        in->reloader_ = std::make_unique<LevelReloader>(*in->links_.loader, *in->links_.levelFiles);
        in->inputHook_ =
            engine.AddHook(platform::Phase::Input, [p = in.get()] { p->reloader_->Poll(); });
    }
    platform::Log::Info("Inspector open (development mode)");
    return in;
}

// Stores its links and nothing more: the steps that can fail are in Open, which can answer with
// null.
Inspector::Inspector(platform::Engine& engine, platform::GraphicsSession& gfx, Links links)
    : engine_(engine), gfx_(gfx), links_(std::move(links)), profiler_(gfx.window()) {}

Inspector::~Inspector() {
    if (!gui_) return;
    if (inputHook_) engine_.RemoveHook(inputHook_);
    // The probe is cleared only while it is still this profiler, so one set by someone else in the
    // meantime stays.
    if (engine_.frameProbe() == &profiler_) engine_.SetFrameProbe(nullptr);
    if (gl_) gl_->overlayPass = nullptr;
    Voxelizer::SetDevelopmentStats(false);
}

// True means the event was used here and should go no further. The gui layer is asked first, so a
// click it takes never picks an object behind the window.
bool Inspector::HandleEvent(const SDL_Event& e) {
    if (gui_->HandleEvent(e)) return true;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT;
    const bool up = e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT;
    // The release that ends a pick is kept as well, so the caller does not get a release without
    // its press.
    if (up && picking_) {
        picking_ = false;
        return true;
    }
    if (!down || !(overlays_.pick || (SDL_GetModState() & KMOD_CTRL))) return false;
    platform::Camera* cam = platform::Camera::main();
    platform::Window* win = gfx_.window();
    if (!cam || !win) return false;
    // Window points to framebuffer pixels from the bottom-left.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(win->sdl(), &ww, &wh);
    // On a dense display the drawable is larger than the window. With a scale of 2 and a drawable
    // 1600 high, a click at y 100 becomes 1600 - 200 = 1400 from the bottom. A window of size 0
    // falls back to a scale of 1.
    const float sx = ww > 0 ? float(win->drawableWidth()) / float(ww) : 1.f;
    const float sy = wh > 0 ? float(win->drawableHeight()) / float(wh) : 1.f;
    const Vec2 screen(float(e.button.x) * sx,
                      float(win->drawableHeight()) - float(e.button.y) * sy);
    // The input plane covers the view; picking looks through it.
    selected_ = PhysicsOverlay::Pick(*cam, screen, MaskWithout({"InputPlane"}));
    reveal_ = true;
    picking_ = true;
    return true;
}

void Inspector::Build() {
    // The name is looked up again at each build until it is found, so a preset may name an object
    // that appears later.
    if (!pendingSelect_.empty())
        if (platform::GameObject* go = engine_.Find(pendingSelect_)) {
            selected_ = go;
            reveal_ = true;
            pendingSelect_.clear();
        }
    // Goes before the panels, so the counts the Overlays tab shows are those of this build.
    DrawOverlays();
    const ImGuiIO& io = ImGui::GetIO();
    const float w = io.DisplaySize.x, h = io.DisplaySize.y;
    // The lower part of a portrait screen; the obstacle sits above it.
    ImGui::SetNextWindowPos(ImVec2(0, h * 0.6f), ImGuiCond_FirstUseEver);
    // Position and size apply to the first use alone; after that the window stays where the user
    // puts it. In a view 1000 high it starts at 600 and is 400 high.
    ImGui::SetNextWindowSize(ImVec2(w, h * 0.4f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector")) {
        // Marks the tab a preset asked for as selected. The request is cleared after one pass, or
        // it would pull the user back to that tab at every build.
        auto tab = [&](const char* id) {
            return pendingTab_ == id ? ImGuiTabItemFlags_SetSelected : ImGuiTabItemFlags_None;
        };
        if (ImGui::BeginTabBar("tabs")) {
            if (ImGui::BeginTabItem("Scene", nullptr, tab("scene"))) {
                const float treeHeight = ImGui::GetContentRegionAvail().y * 0.36f;
                ImGui::BeginChild("tree", ImVec2(0, treeHeight), true);
                InspectorPanels::SceneTree(engine_, selected_, reveal_);
                // ImGui wants EndChild whatever BeginChild returned, while the tab bar and tab
                // items are ended only when their begin call gave true.
                ImGui::EndChild();
                ImGui::BeginChild("object", ImVec2(0, 0), true);
                InspectorPanels::Selection(selected_);
                ImGui::EndChild();
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Level", nullptr, tab("level"))) {
                GamePanel();
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Overlays", nullptr, tab("overlays"))) {
                OverlayPanel();
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Store", nullptr, tab("store"))) {
                InspectorPanels::Store(links_.store);
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
        // Sits inside the test of Begin, so a collapsed window keeps the request until it is
        // opened.
        pendingTab_.clear();
    }
    // End is called even when Begin gave false, as ImGui requires.
    ImGui::End();
    if (overlays_.frameGraph) {
        // A width of 220 set 230 from the right edge leaves a margin of 10. The height of 0 fits
        // the window to its content.
        ImGui::SetNextWindowPos(ImVec2(w - 230, 70), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(220, 0), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowBgAlpha(0.75f);
        // The window's close box clears the same flag as the checkbox in the Overlays tab, so the
        // two agree.
        if (ImGui::Begin("Frame time", &overlays_.frameGraph)) InspectorPanels::Profiler(profiler_);
        ImGui::End();
    }
}

// Reads the game afresh at each build and keeps no pointer to the level. The catalogue, the level
// and the game manager can each be absent, and each part is then left out or replaced by a note.
void Inspector::GamePanel() {
    LevelManager* lm = LevelManager::instance.Get();
    Level* level = lm ? lm->GetCurLevel() : nullptr;
    if (lm)
        ImGui::Text("Level %d (index %d, %zu in the catalogue)", lm->GetLevelIndex() + 1,
                    lm->GetLevelIndex(), lm->levels.size());
    else
        ImGui::TextDisabled("No level catalogue in this scene.");
    if (level) {
        ImGui::Text("Level object: %s", level->gameObject().name().c_str());
        if (level->layers.empty())
            ImGui::Text("Every stage open%s", level->IsRewardAvailable() ? ": the loot" : "");
        else
            ImGui::Text("Stage %d, %zu to go", level->GetLayerIndex() + 1, level->layers.size());
        ImGui::Text("Stage progress %.0f %%", level->GetLayerProgress() * 100.f);
        // A paused chase still counts, so its remaining time stays in view.
        if (level->IsPolice() || level->IsStopPolice()) {
            ImGui::Text("Police: %.1f s of %.1f s left%s", level->timePolice,
                        level->startTimePolice, level->IsStopPolice() ? " (paused)" : "");
            ImGui::ProgressBar(level->GetPoliceTimeLeft(), ImVec2(-1, 0));
        } else {
            ImGui::Text("Police: not called");
        }
        if (ImGui::Button("Select level object")) {
            selected_ = &level->gameObject();
            reveal_ = true;
        }
    }
    if (auto* gm = Gameplay::GameManager::Instance.Get())
        ImGui::Text("Mode: %s", Gameplay::GameManager::ModeName(gm->mode()));
    ImGui::Separator();
    if (reloader_) {
        const std::string& f = reloader_->watchedFile();
        ImGui::TextWrapped("Watching %s: saving it rebuilds the level (%d so far).",
                           f.empty() ? "nothing" : f.c_str(), reloader_->rebuilds());
        if (!reloader_->error().empty()) {
            ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 110, 100, 255));
            // The message goes in as an argument, not as the format, so a percent sign in it is
            // printed as it is.
            ImGui::TextWrapped("%s", reloader_->error().c_str());
            ImGui::PopStyleColor();
            ImGui::TextDisabled("The running level is kept.");
        }
    }
}

// The boxes write straight into the shared flags. The overlays of this build are already drawn, so
// a change shows at the next one. The counts are those of the last drawing and stand still while
// their overlay is off.
void Inspector::OverlayPanel() {
    Overlays& o = overlays_;
    ImGui::Checkbox("Colliders", &o.colliders);
    ImGui::SameLine();
    // Has no effect by itself: it widens the collider drawing and is looked at only when that is
    // on. The "cubes" preset therefore sets both.
    ImGui::Checkbox("grid cubes too", &o.cubeColliders);
    ImGui::SameLine();
    ImGui::TextDisabled("(%zu)", lastColliders_);
    ImGui::Checkbox("Contacts", &o.contacts);
    ImGui::SameLine();
    ImGui::TextDisabled("(%zu points)", lastContacts_);
    ImGui::Checkbox("Grid occupancy", &o.occupancy);
    ImGui::Checkbox("Last region pass", &o.regionPass);
    ImGui::Checkbox("Bot's planned path", &o.botPath);
    if (!links_.botPath) {
        ImGui::SameLine();
        ImGui::TextDisabled("(with --autoplay)");
    }
    ImGui::Checkbox("Frame-time graph", &o.frameGraph);
    ImGui::Checkbox("Pick on every click (else Ctrl+click)", &o.pick);
    ImGui::Separator();
    for (Voxelizer* v : engine_.FindObjectsOfType<Voxelizer>()) {
        ImGui::Text("%s: %d of %d cubes, %d passes%s, last detached %zu",
                    v->gameObject().name().c_str(), v->countCubes(), v->countAllCubes(),
                    v->regionPassCount(), v->isProcessRegionInfo() ? " (running)" : "",
                    v->lastDetached().size());
    }
}

// The parts below gather shapes in one list, which is flushed through the camera at the end. The
// background draw list puts them over the game but behind the inspector's windows.
void Inspector::DrawOverlays() {
    const Overlays& o = overlays_;
    if (o.colliders)
        lastColliders_ = PhysicsOverlay::DrawColliders(
            engine_, draw_,
            o.cubeColliders ? platform::LayerMask::kEverything
                            : MaskWithout({"Cube", "Done", "InputPlane"}));
    if (o.contacts) lastContacts_ = PhysicsOverlay::DrawContacts(draw_);
    if (o.occupancy || o.regionPass) DrawGrids();
    if (o.botPath) DrawBotPath();
    platform::Camera* cam = platform::Camera::main();
    // Without a camera the shapes gathered so far are dropped; kept, they would pile up and all
    // appear once a camera came back.
    if (!cam || !draw_.size()) {
        draw_.Clear();
        return;
    }
    const ImGuiIO& io = ImGui::GetIO();
    const float scale = io.DisplayFramebufferScale.x > 0 ? io.DisplayFramebufferScale.x : 1.f;
    draw_.Flush(*cam, *ImGui::GetBackgroundDrawList(), platform::Screen::height(), scale);
}

void Inspector::DrawGrids() {
    for (Voxelizer* v : engine_.FindObjectsOfType<Voxelizer>()) {
        // No columns means there is no grid to draw, and the corner cells used below would not
        // exist.
        if (v->columns() <= 0) continue;
        const platform::Mat4& m = v->transform().localToWorldMatrix();
        const Vec3 half = v->cellSize() * 0.5f;
        // Draws a cell at 0.8 of its size, so neighbours stay apart to the eye: a cell 0.1 wide
        // gives a square of 0.08. The corners go through the object's matrix, so the squares
        // follow a moved or turned grid.
        auto cell = [&](GridPos p, uint32_t color) {
            const Vec3 c = v->CellCentre(p);
            auto at = [&](float dx, float dy) {
                return Vec3(m * platform::Vec4(c + Vec3(dx * half.x, dy * half.y, 0), 1.f));
            };
            draw_.Quad(at(-0.8f, -0.8f), at(0.8f, -0.8f), at(0.8f, 0.8f), at(-0.8f, 0.8f), color);
        };
        if (overlays_.occupancy) {
            for (GridPos p : v->CubePositions())
                cell(p, Rgba(40, 200, 255, 90));
            // The grid's frame, as built.
            const Vec3 lo = v->CellCentre({0, 0}) - half;
            // The last cell has index columns - 1, and half a cell on either side takes the frame
            // from the cell centres to the outer edges.
            const Vec3 hi = v->CellCentre({v->columns() - 1, v->rows() - 1}) + half;
            const Vec3 corners[4] = {Vec3(m * platform::Vec4(lo.x, lo.y, lo.z, 1)),
                                     Vec3(m * platform::Vec4(hi.x, lo.y, lo.z, 1)),
                                     Vec3(m * platform::Vec4(hi.x, hi.y, lo.z, 1)),
                                     Vec3(m * platform::Vec4(lo.x, hi.y, lo.z, 1))};
            // The remainder joins corner 3 back to corner 0 and closes the frame.
            for (int i = 0; i < 4; ++i)
                draw_.Line(corners[i], corners[(i + 1) % 4], Rgba(40, 200, 255), 1.5f);
        }
        if (overlays_.regionPass)
            for (GridPos p : v->lastDetached())
                cell(p, Rgba(255, 60, 60, 140));
    }
}

void Inspector::DrawBotPath() {
    // The path comes through a link that may be unset, in which case there is nothing to draw. One
    // call fills both the points and the index of the next one.
    if (!links_.botPath) return;
    std::vector<Vec2> points;
    size_t next = 0;
    links_.botPath(points, next);
    if (points.empty()) return;
    // The bot plans in the plane of the grid it works on.
    float z = 0;
    // The first grid not yet done gives the depth; when all are done, or there is none, the path
    // is drawn at z 0.
    for (Voxelizer* v : engine_.FindObjectsOfType<Voxelizer>())
        if (!v->IsDone()) {
            z = v->CubesZPos();
            break;
        }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // A stretch is grey once its far end lies before the next point. With next at 2, the line
        // from 0 to 1 is grey and the one from 1 to 2 is yellow.
        const uint32_t color = i + 1 < next ? Rgba(150, 150, 150, 160) : Rgba(255, 230, 0);
        draw_.Line(Vec3(points[i], z), Vec3(points[i + 1], z), color, 2.5f);
    }
    // The next point gets a larger orange dot; when the index is past the end, no dot stands out.
    // A path of one point has no lines and shows as a dot alone.
    for (size_t i = 0; i < points.size(); ++i)
        draw_.Point(Vec3(points[i], z), i == next ? 6.f : 3.f,
                    i == next ? Rgba(255, 80, 0) : Rgba(255, 230, 0));
}

}  // namespace app
