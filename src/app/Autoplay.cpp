#include "app/Autoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>

#include "app/AutoplayScreens.h"
#include "cutting/Voxelizer.h"
#include "foundation/Player.h"
#include "level/ActivatedObject.h"
#include "level/BaseActivator.h"
#include "level/Connector.h"
#include "level/ConnectorActivator.h"
#include "level/DestroyActivator.h"
#include "level/GameManager.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "level/Loot.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "tools/CuttersTool.h"
#include "tools/ToolControl.h"
#include "tools/ToolSwitcher.h"
#include "tools/ToolsManager.h"

namespace app {

using Gameplay::CuttingSystem::Voxelizer;
using Gameplay::Game::ActivatedObject;
using Gameplay::Game::BaseActivator;
using Gameplay::Game::Connector;
using Gameplay::Game::ConnectorActivator;
using Gameplay::Game::DestroyActivator;
using Gameplay::Game::Level;
using Gameplay::Game::LevelLayer;
using Gameplay::Game::LevelManager;
using Gameplay::Tools::Tools;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

const char* ToolName(Tools t) {
    switch (t) {
        case Tools::Grinder:
            return "grinder";
        case Tools::Laser:
            return "laser";
        case Tools::Hammer:
            return "hammer";
        case Tools::Cutters:
            return "cutters";
        case Tools::Not:
            return "none";
    }
    return "?";
}

double GameSeconds() {
    return platform::Engine::Get().time().time;
}

}  // namespace

// ---- rows -----------------------------------------------------------------------

std::string FormatRowHeader() {
    return fmt::format("{:>5}  {:>6}  {:<24}  {:>8}  {:>7}  {:<9}  {:>6}", "level", "stages",
                       "tools", "seconds", "frames", "result", "money");
}

std::string FormatRow(const LevelRow& r) {
    std::string s = fmt::format("{:>5}  {:>6}  {:<24}  {:>8.2f}  {:>7}  {:<9}  {:>6}", r.level,
                                fmt::format("{}/{}", r.stagesDone, r.stages), r.tools, r.seconds,
                                r.frames, r.result, r.money);
    if (!r.note.empty()) s += "  (" + r.note + ")";
    return s;
}

std::string FormatTotals(const std::vector<LevelRow>& rows, double gameSeconds,
                         double wallSeconds) {
    int won = 0, frames = 0, money = 0;
    for (const LevelRow& r : rows) {
        won += r.won() ? 1 : 0;
        frames += r.frames;
        money += r.money;
    }
    const double speed = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    return fmt::format(
        "total: {} levels, {} won; {} frames; money {}; {:.1f} game s in {:.2f} wall s ({:.1f}x)",
        rows.size(), won, frames, money, gameSeconds, wallSeconds, speed);
}

// ---- watcher --------------------------------------------------------------------

RunWatcher::RunWatcher(int first, int last, double levelSeconds)
    : first_(first), last_(last), levelSeconds_(levelSeconds) {}

void RunWatcher::Begin(Level* level, int index) {
    level_ = level;
    inRun_ = true;
    row_ = LevelRow{};
    row_.level = index + 1;
    row_.stages = static_cast<int>(level->layers.size());
    std::vector<Tools> seen;
    for (const LevelLayer& st : level->layers) {
        if (std::find(seen.begin(), seen.end(), st.Tools) != seen.end()) continue;
        seen.push_back(st.Tools);
        if (!row_.tools.empty()) row_.tools += "+";
        row_.tools += ToolName(st.Tools);
    }
    startFrame_ = frame_;
    startTime_ = GameSeconds();
    startScore_ = Player::Instance().LevelScore;
    note_.clear();
}

void RunWatcher::End(const std::string& result) {
    Level* level = level_.Get();
    row_.stagesDone = row_.stages - (level ? static_cast<int>(level->layers.size()) : 0);
    row_.seconds = GameSeconds() - startTime_;
    row_.frames = frame_ - startFrame_;
    row_.result = result;
    row_.money = Player::Instance().LevelScore - startScore_;
    if (result != "won") row_.note = note_;
    rows_.push_back(row_);
    platform::Log::Info("Autoplay: " + FormatRow(row_));
    inRun_ = false;
    endedAtFrame_ = frame_;
    if (row_.level >= last_) finished_ = true;
}

void RunWatcher::Observe() {
    ++frame_;
    if (finished_) return;
    LevelManager* lm = LevelManager::instance.Get();
    Gameplay::GameManager* gm = Gameplay::GameManager::Instance.Get();
    Level* level = lm ? lm->GetCurLevel() : nullptr;

    if (inRun_) {
        if (gm && gm->IsWon()) {
            End("won");
        } else if (gm && gm->IsLose()) {
            End("ARRESTED");
        } else if (GameSeconds() - startTime_ > levelSeconds_ || (level != level_.Get())) {
            // The level was replaced without an ending we saw, or it ran out
            // of time: either way it was not won.
            if (note_.empty()) note_ = level != level_.Get() ? "replaced" : "out of time";
            End("not won");
        }
        return;
    }

    if (level && level != level_.Get() && gm && gm->IsPlaying()) {
        const int index = lm->GetLevelIndex();
        if (index + 1 >= first_ && index + 1 <= last_) Begin(level, index);
        return;
    }

    // A level that was not won ends the chance to go on by playing, so the
    // next level is put in place as set-up, a second after the ending (the
    // end screen shows meanwhile).
    if (endedAtFrame_ >= 0 && !rows_.empty() && !rows_.back().won() &&
        frame_ - endedAtFrame_ == 60) {
        if (platform::KeyValueStore* store = platform::KeyValueStore::Current())
            store->SetInt("level_index", rows_.back().level);
        platform::Engine::Get().LoadScene("Game");
    }
}

// ---- the bot --------------------------------------------------------------------

namespace {

platform::Camera* Cam() {
    return platform::Camera::main();
}

Vec2 ScreenOf(const Vec3& world) {
    platform::Camera* cam = Cam();
    if (!cam) return Vec2(0);
    const Vec3 s = cam->WorldToScreenPoint(world);
    return Vec2(s.x, s.y);
}

Vec2 ScreenSize() {
    return Vec2(static_cast<float>(platform::Screen::width()),
                static_cast<float>(platform::Screen::height()));
}

bool OnScreen(Vec2 p, float margin = 2.f) {
    const Vec2 size = ScreenSize();
    return p.x >= margin && p.y >= margin && p.x <= size.x - margin && p.y <= size.y - margin;
}

bool Alive(const GameObject* go) {
    return go && go->activeInHierarchy() && !go->IsDestroying();
}

// Where a thing is: the centre of its collider when it has one, else its
// position.
Vec3 CentreOf(const GameObject& go) {
    if (auto* c = go.GetComponentInChildren<platform::Collider>())
        if (c->enabled()) return c->bounds().center;
    return go.transform().position();
}

GameObject* FindNamed(GameObject& root, const std::string& name) {
    if (root.name() == name && root.activeInHierarchy()) return &root;
    for (platform::Transform* ch : root.transform().children())
        if (GameObject* hit = FindNamed(ch->gameObject(), name)) return hit;
    return nullptr;
}

// Components of type T on active objects below root, without looking inside
// grids: a grid's children are its cubes, thousands of them, and none
// carries anything the bot looks for.
template <class T>
void FindBelow(GameObject& root, std::vector<T*>& out) {
    if (!root.activeInHierarchy()) return;
    for (T* c : root.GetComponents<T>())
        out.push_back(c);
    if (root.GetComponent<Voxelizer>()) return;
    for (platform::Transform* ch : root.transform().children())
        FindBelow(ch->gameObject(), out);
}

template <class T>
std::vector<T*> FindBelow(GameObject* root) {
    std::vector<T*> out;
    if (root) FindBelow(*root, out);
    return out;
}

// Every activator the stage's activator waits on, itself first: groups'
// connectors lead to their objects, and activators chained to finish this
// one (a grid or a part object whose `activator` is it) are work too.
void CollectActivators(BaseActivator* a, std::vector<BaseActivator*>& out, GameObject* scope) {
    if (!a || std::find(out.begin(), out.end(), a) != out.end()) return;
    out.push_back(a);
    if (!scope) return;
    for (Voxelizer* v : FindBelow<Voxelizer>(scope))
        if (v->activator.Get() == a) CollectActivators(v, out, scope);
    for (DestroyActivator* d : FindBelow<DestroyActivator>(scope))
        if (d->activator.Get() == a) CollectActivators(d, out, scope);
}

}  // namespace

struct AutoplayBot::State {
    std::shared_ptr<platform::ScriptedInputSource> input;
    RunWatcher* watcher = nullptr;

    // The finger.
    bool down = false;
    Vec2 finger{0};
    int downFrame = -10;
    int busyUntil = 0;  // input frame before which no new tap is made

    // What is being worked on.
    const Level* level = nullptr;
    size_t stagesLeft = 0;
    double stageStart = 0;
    double settleUntil = 0;
    int strategy = 0;  // drag tools: 0 ring, 1 sweep, 2 one cube at a time
    std::vector<Vec2> path;
    size_t pathAt = 0;
    double progress = -1;
    double progressAt = 0;
    double lastTap = -100;
    int tapIndex = 0;
    int tapsOnTarget = 0;
    const GameObject* tapTarget = nullptr;
    double endSeenAt = -1;
    // What the stage waits on, looked up again twice a second.
    std::vector<platform::Ref<BaseActivator>> acts;
    std::vector<std::pair<platform::Ref<Connector>, platform::Ref<GameObject>>> wires;
    int nextActsLookup = 0;
    double lootSeenAt = -1;
    std::set<std::pair<int, int>> skipped;  // cubes given up on (one at a time)
    GridPos dwellCube{-1, -1};
    double dwellSince = 0;

    int frame() const { return input->frame(); }

    // ---- finger ----
    void Press(Vec2 p) {
        input->PointerDown(frame(), p);
        down = true;
        finger = p;
        downFrame = frame();
    }
    void Move(Vec2 p) {
        input->PointerMove(frame(), p);
        finger = p;
    }
    void Release() {
        if (!down) return;
        input->PointerUp(frame(), finger);
        down = false;
    }
    void Tap(Vec2 p) {
        Release();
        input->Tap(frame(), p);
        busyUntil = frame() + 2;
    }
    bool Busy() const { return frame() < busyUntil; }

    // ---- the holder ----
    static Gameplay::Tools::ToolControl* Control() {
        return Gameplay::Tools::ToolControl::Instance.Get();
    }
    static GameObject* Holder() {
        auto* c = Control();
        return c ? &c->gameObject() : nullptr;
    }
    static Tools CurrentTool() {
        auto* s = Gameplay::Tools::ToolSwitcher::Instance.Get();
        return s ? s->currentTool : Tools::Not;
    }

    // The point of the tool that does the work, which a drag steers: the
    // laser's beam tip, the other heads' centre.
    Vec3 Effector(Tools tool) const {
        GameObject* holder = Holder();
        if (!holder) return Vec3(0);
        if (tool == Tools::Laser)
            if (GameObject* tip = FindNamed(*holder, "BeamTip")) return tip->transform().position();
        return holder->transform().position();
    }

    // The holder position nearest to `goal` that the game's clamp allows.
    Vec3 Reachable(Vec3 goal, Tools tool, const Voxelizer* grid) const {
        platform::Camera* cam = Cam();
        if (!cam) return goal;
        Vec2 lo(Gameplay::Tools::ToolControl::kViewportMinX,
                Gameplay::Tools::ToolControl::kViewportMinY);
        Vec2 hi(Gameplay::Tools::ToolControl::kViewportMaxX,
                Gameplay::Tools::ToolControl::kViewportMaxY);
        if (tool == Tools::Laser && grid) {
            const platform::Rect r = grid->CubesRect();
            const float z = grid->CubesZPos();
            const Vec3 a = cam->WorldToViewportPoint(Vec3(r.xMin(), r.yMin(), z));
            const Vec3 b = cam->WorldToViewportPoint(Vec3(r.xMax(), r.yMax(), z));
            lo = Vec2(std::min(a.x, b.x), std::min(a.y, b.y));
            hi = Vec2(std::max(a.x, b.x), std::max(a.y, b.y));
        }
        const float e = 0.002f;
        Vec3 v = cam->WorldToViewportPoint(goal);
        v.x = std::clamp(v.x, lo.x + e, std::max(lo.x + e, hi.x - e));
        v.y = std::clamp(v.y, lo.y + e, std::max(lo.y + e, hi.y - e));
        Vec3 w = cam->ViewportToWorldPoint(v);
        w.z = goal.z;
        return w;
    }

    // One frame of a drag that steers the effector towards `goal` (world x-y)
    // at most `speed` units a second. True when it is there.
    bool DragToward(Vec2 goal, float speed, Tools tool, const Voxelizer* grid) {
        GameObject* holder = Holder();
        auto* control = Control();
        if (!holder || !control || !Cam()) return false;
        const Vec3 h = holder->transform().position();
        const Vec3 eff = Effector(tool);
        const Vec3 offset = eff - h;
        const Vec3 want = Reachable(Vec3(goal.x - offset.x, goal.y - offset.y, h.z), tool, grid);
        const Vec2 d(want.x - h.x, want.y - h.y);
        const float len = glm::length(d);
        if (!down) {
            Vec2 p = ScreenOf(h);
            const Vec2 size = ScreenSize();
            p = glm::clamp(p, Vec2(4), size - Vec2(4));
            Press(p);
            return len < 0.01f;
        }
        if (frame() < downFrame + 2) return false;  // the drag's first frame only records
        if (!control->isToolMoving) {
            // The stage ended the drag: lift the finger and put it down anew.
            Release();
            return false;
        }
        if (len < 0.004f) return true;
        const float dt = std::max(1e-4f, platform::Time::deltaTime());
        const float step = std::min(len, speed * dt);
        const Vec3 to = h + Vec3(d / len * step, 0);
        const Vec2 next = finger + (ScreenOf(to) - ScreenOf(h));
        if (!OnScreen(next, 3.f)) {
            Release();  // out of room: lift and start again over the tool
            return false;
        }
        Move(next);
        return false;
    }

    // A screen point whose tap lands on the "Tap" layer at world (x, y)
    // (only y for the cutters, which keep their x). False when no tap target
    // lies under it.
    bool TapPoint(Vec3 world, bool heightOnly, Vec2& out) const {
        platform::Camera* cam = Cam();
        if (!cam) return false;
        const uint32_t mask = platform::LayerMask::Of(platform::Layers::NameToLayer("Tap"));
        Vec2 s = ScreenOf(world);
        bool hitAny = false;
        for (int i = 0; i < 6; ++i) {
            platform::RaycastHit hit;
            if (!platform::Physics::Raycast(cam->ScreenPointToRay(s), hit, 1e6f, mask)) break;
            hitAny = true;
            Vec3 err(world.x - hit.point.x, world.y - hit.point.y, 0);
            if (heightOnly) err.x = 0;
            if (glm::length(err) < 1e-3f) break;
            s += ScreenOf(hit.point + err) - ScreenOf(hit.point);
        }
        out = s;
        return hitAny && OnScreen(s);
    }

    void ResetStage(const Level* lv) {
        level = lv;
        stagesLeft = lv ? lv->layers.size() : 0;
        stageStart = GameSeconds();
        settleUntil = stageStart + 0.1;
        strategy = 0;
        path.clear();
        pathAt = 0;
        progress = -1;
        progressAt = GameSeconds();
        tapIndex = 0;
        tapsOnTarget = 0;
        tapTarget = nullptr;
        nextActsLookup = 0;
        skipped.clear();
        dwellCube = {-1, -1};
    }

    void Note(const std::string& n) {
        if (watcher) watcher->SetNote(n);
    }

    void Think();
    void WorkStage(Level& lv, LevelLayer& stage);
    void WorkGrid(Voxelizer& grid, Tools tool);
    void WorkTargets(const std::vector<GameObject*>& targets, Tools tool);
    void TakeLoot(Level& lv);
    bool PressEnd();
};

// A screen waiting for a press (the end screen, the shop, the rate
// dialog): tap its button.
bool AutoplayBot::State::PressEnd() {
    std::string what;
    const std::optional<Vec2> at = AutoplayScreens::NextTap(what);
    if (!at) {
        endSeenAt = -1;
        return false;
    }
    Release();
    const double now = GameSeconds();
    if (endSeenAt < 0) endSeenAt = now;
    // A moment on the screen, as a player reads it.
    if (now - endSeenAt < AutoplayScreens::ReadSeconds(what) || Busy()) return true;
    Tap(*at);
    endSeenAt = now;  // one tap per half second if the first did not take
    return true;
}

void AutoplayBot::State::TakeLoot(Level& lv) {
    Release();
    const double now = GameSeconds();
    if (lootSeenAt < 0) lootSeenAt = now;
    // The camera flies to the loot first.
    GameObject* camObj = Cam() ? &Cam()->gameObject() : nullptr;
    if (now - lootSeenAt < 0.3 || (camObj && platform::Tween::IsTweening(camObj))) return;
    if (Busy() || now - lastTap < 0.15) return;
    GameObject* root = lv.rewardLayer.Get();
    if (!root) return;
    std::vector<GameObject*> pieces;
    for (platform::Transform* ch : root->transform().children()) {
        GameObject& go = ch->gameObject();
        auto* loot = go.GetComponent<Gameplay::Game::Loot>();
        if (!loot || loot->IsCounted() || !Alive(&go)) continue;
        pieces.push_back(&go);
    }
    if (pieces.empty()) return;
    GameObject* piece = pieces[static_cast<size_t>(tapIndex++) % pieces.size()];
    const Vec2 p = ScreenOf(CentreOf(*piece));
    if (!OnScreen(p)) {
        Note("loot off screen");
        return;
    }
    Tap(p);
    lastTap = now;
}

void AutoplayBot::State::Think() {
    Gameplay::GameManager* gm = Gameplay::GameManager::Instance.Get();
    LevelManager* lm = LevelManager::instance.Get();
    Level* lv = lm ? lm->GetCurLevel() : nullptr;
    if (PressEnd()) return;
    if (!gm || !gm->IsPlaying() || !lv || lv->IsDone()) {
        Release();
        return;
    }
    if (lv != level || lv->layers.size() != stagesLeft) {
        Release();
        ResetStage(lv);
        lootSeenAt = -1;
    }
    if (lv->layers.empty()) {
        if (lv->IsRewardAvailable()) TakeLoot(*lv);
        return;
    }
    WorkStage(*lv, lv->layers.front());
}

void AutoplayBot::State::WorkStage(Level& lv, LevelLayer& stage) {
    (void)lv;
    const double now = GameSeconds();
    // The camera and the tool fly to the stage first.
    GameObject* camObj = Cam() ? &Cam()->gameObject() : nullptr;
    GameObject* holder = Holder();
    if (now < settleUntil || (camObj && platform::Tween::IsTweening(camObj)) ||
        (holder && platform::Tween::IsTweening(holder) && !down)) {
        return;
    }
    const Tools tool = CurrentTool();
    BaseActivator* check = stage.CheckDone.Get();
    GameObject* scope = stage.Layer.Get();
    if (!scope && check) scope = &check->gameObject();
    if (frame() >= nextActsLookup) {
        nextActsLookup = frame() + 30;
        std::vector<BaseActivator*> found;
        CollectActivators(check, found, scope);
        acts.assign(found.begin(), found.end());
        wires.clear();
        if (scope)
            for (ConnectorActivator* w : FindBelow<ConnectorActivator>(scope))
                wires.emplace_back(w->connector, &w->gameObject());
    }

    // Progress over everything the stage waits on; a stall changes the way
    // of working.
    double p = 0;
    for (auto& ref : acts) {
        BaseActivator* a = ref.Get();
        if (!a) continue;
        p += a->IsDone() ? 1000 : 0;
        if (auto* v = dynamic_cast<Voxelizer*>(a)) p += v->countAllCubes() - v->countCubes();
        if (auto* o = dynamic_cast<ActivatedObject*>(a))
            p += static_cast<double>(o->countConnectors - static_cast<int>(o->connectors.size()));
        if (auto* d = dynamic_cast<DestroyActivator*>(a)) p += d->GetProgress() * 100;
    }
    if (p != progress) {
        progress = p;
        progressAt = now;
    } else if (now - progressAt > 10) {
        progressAt = now;
        strategy = strategy == 0 ? 1 : (strategy == 1 ? 2 : 1);
        path.clear();
        pathAt = 0;
        tapsOnTarget = 0;
        tapIndex++;
        skipped.clear();
        Note(fmt::format("stage {} stalled", stage.index + 1));
    }

    // Grids first: a grid chained to the stage's activator is the way in.
    if (tool == Tools::Grinder || tool == Tools::Laser) {
        for (auto& ref : acts)
            if (auto* v = dynamic_cast<Voxelizer*>(ref.Get());
                v && !v->IsDone() && v->countCubes() > 0) {
                WorkGrid(*v, tool);
                return;
            }
    }

    // Everything else is a list of things to grind over or tap at.
    std::vector<GameObject*> targets;
    auto add = [&](GameObject* go) {
        if (Alive(go) && std::find(targets.begin(), targets.end(), go) == targets.end())
            targets.push_back(go);
    };
    for (auto& ref : acts) {
        BaseActivator* a = ref.Get();
        if (!a || a->IsDone()) continue;
        if (auto* o = dynamic_cast<ActivatedObject*>(a)) {
            for (auto& ref : o->connectors) {
                Connector* c = ref.Get();
                if (!c) continue;
                if (tool == Tools::Cutters) {
                    // A wire is cut through its tap target when it has one.
                    bool viaWire = false;
                    for (auto& [conn, wire] : wires)
                        if (conn.Get() == c && wire) {
                            add(wire.Get());
                            viaWire = true;
                        }
                    if (viaWire) continue;
                }
                add(&c->gameObject());
            }
        } else if (auto* d = dynamic_cast<DestroyActivator*>(a)) {
            add(d->view.Get());
        }
    }
    if (targets.empty() && scope) {
        // Nothing known: whatever the tool works on below the stage.
        const char* layerName = tool == Tools::Hammer    ? "Brick"
                                : tool == Tools::Cutters ? "Wire"
                                                         : "Cube";
        const int layer = platform::Layers::NameToLayer(layerName);
        for (platform::Collider* c : scope->GetComponentsInChildren<platform::Collider>())
            if (c->gameObject().layer() == layer && c->enabled()) add(&c->gameObject());
    }
    if (targets.empty()) {
        Release();
        Note(fmt::format("stage {}: nothing left to work on but not done", stage.index + 1));
        return;
    }
    WorkTargets(targets, tool);
}

void AutoplayBot::State::WorkGrid(Voxelizer& grid, Tools tool) {
    if (grid.countCubes() <= 0) return;
    // The cubes are only looked at when a new way over the grid is planned;
    // following a planned path needs none of them (a dense grid has
    // thousands, and the bot must not cost more than the game it plays).
    const bool planning = path.empty() || strategy == 2;
    std::vector<GridPos> cells;
    if (planning) cells = grid.CubePositions();
    // Cube centres in world space, and the grid's pitch.
    std::vector<Vec3> centres;
    centres.reserve(cells.size());
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (GridPos c : cells) {
        const auto* cube = grid.FindCube(c);
        GameObject* obj = cube ? cube->obj.Get() : nullptr;
        const Vec3 p = obj ? obj->transform().position() : Vec3(0);
        centres.push_back(p);
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
    }
    const platform::Rect built = grid.CubesRect();
    float cell = grid.size.x > 1 ? built.width / static_cast<float>(grid.size.x - 1) : 0.1f;
    if (cell <= 0) cell = 0.1f;
    GameObject* holder = Holder();
    const float scale = holder ? holder->transform().localScale().x : 1.f;
    const float width = tool == Tools::Laser ? 0.14f * scale : 0.6f * scale;
    const float power = std::max(0.1f, Gameplay::Tools::ToolsManager::PowerOf(tool));
    const float dwell = std::max(0.05f, grid.healthCell) / power;
    // Slow enough that every cube under the head wears through on the way.
    float speed = std::min(2.f, (tool == Tools::Laser ? cell * 1.2f : width * 0.6f) / dwell);
    const float z = grid.CubesZPos();

    if (strategy == 2) {
        // One cube at a time: stay on the nearest one until it goes.
        const Vec3 eff = Effector(tool);
        const double now = GameSeconds();
        const auto* current = grid.FindCube(dwellCube);
        if (!current || skipped.count({dwellCube.x, dwellCube.y})) {
            float best = std::numeric_limits<float>::max();
            dwellCube = {-1, -1};
            for (size_t i = 0; i < cells.size(); ++i) {
                if (skipped.count({cells[i].x, cells[i].y})) continue;
                const float dd = glm::length(Vec2(centres[i]) - Vec2(eff));
                if (dd < best) {
                    best = dd;
                    dwellCube = cells[i];
                }
            }
            dwellSince = now;
            if (dwellCube.x < 0) {
                skipped.clear();
                return;
            }
        }
        const auto* cube = grid.FindCube(dwellCube);
        GameObject* obj = cube ? cube->obj.Get() : nullptr;
        if (!obj) return;
        const Vec3 c = obj->transform().position();
        Vec2 goal(c);
        if (tool == Tools::Laser) {
            // The laser burns what it crosses: circle over the cube.
            const float a = static_cast<float>(now * 12.0);
            goal += Vec2(std::cos(a), std::sin(a)) * cell * 0.6f;
        }
        DragToward(goal, tool == Tools::Laser ? std::max(speed, cell * 8) : 1.5f, tool, &grid);
        if (now - dwellSince > dwell * 3 + 1.5) {
            skipped.insert({dwellCube.x, dwellCube.y});
            dwellCube = {-1, -1};
        }
        return;
    }

    if (path.empty()) {
        if (strategy == 0) {
            // A closed ring just inside the border: the middle falls.
            const float inset =
                tool == Tools::Laser ? cell * 1.5f : std::max(cell * 1.5f, width * 0.25f);
            const float x0 = lo.x + inset, x1 = hi.x - inset, y0 = lo.y + inset, y1 = hi.y - inset;
            if (x1 - x0 < width || y1 - y0 < width) {
                strategy = 1;
                return;
            }
            path = {Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1), Vec2(x0, y0)};
        } else {
            // Serpentine rows over what is left.
            const float pitch = tool == Tools::Laser ? cell : width * 0.6f;
            bool leftToRight = true;
            for (float y = lo.y; y <= hi.y + pitch * 0.5f; y += pitch) {
                float rx0 = std::numeric_limits<float>::max(),
                      rx1 = std::numeric_limits<float>::lowest();
                for (const Vec3& c : centres)
                    if (std::abs(c.y - y) <= pitch * 0.5f + cell * 0.5f) {
                        rx0 = std::min(rx0, c.x);
                        rx1 = std::max(rx1, c.x);
                    }
                if (rx0 > rx1) continue;
                const float ry = std::min(y, hi.y);
                if (leftToRight) {
                    path.emplace_back(rx0, ry);
                    path.emplace_back(rx1, ry);
                } else {
                    path.emplace_back(rx1, ry);
                    path.emplace_back(rx0, ry);
                }
                leftToRight = !leftToRight;
            }
        }
        pathAt = 0;
    }
    if (pathAt >= path.size()) {
        path.clear();
        if (strategy == 0) strategy = 1;
        return;
    }
    (void)z;
    // The way to the first point is travel, not work.
    const float v = pathAt == 0 ? 3.f : speed;
    if (DragToward(path[pathAt], v, tool, &grid)) ++pathAt;
    // A point the clamp keeps out of reach counts as reached.
    else if (down && frame() >= downFrame + 2) {
        GameObject* h = Holder();
        if (h) {
            const Vec3 eff = Effector(tool);
            const Vec3 off = eff - h->transform().position();
            const Vec3 want = Reachable(
                Vec3(path[pathAt].x - off.x, path[pathAt].y - off.y, h->transform().position().z),
                tool, &grid);
            if (glm::length(Vec2(want) - Vec2(h->transform().position())) < 0.004f) ++pathAt;
        }
    }
}

void AutoplayBot::State::WorkTargets(const std::vector<GameObject*>& targets, Tools tool) {
    const double now = GameSeconds();
    if (tool == Tools::Grinder || tool == Tools::Laser) {
        // Grind over each one in turn, nearest first, until it goes.
        const Vec3 eff = Effector(tool);
        GameObject* target = nullptr;
        if (tapTarget && std::find(targets.begin(), targets.end(), tapTarget) != targets.end() &&
            now - dwellSince < 8)
            target = const_cast<GameObject*>(tapTarget);
        if (!target) {
            float best = std::numeric_limits<float>::max();
            const size_t skip = static_cast<size_t>(tapIndex) % targets.size();
            for (size_t i = 0; i < targets.size(); ++i) {
                // A stalled target is passed over once in turn.
                if (targets[i] == tapTarget && targets.size() > 1) continue;
                const float d = glm::length(Vec2(CentreOf(*targets[i])) - Vec2(eff)) +
                                (strategy == 2 && i == skip ? 100.f : 0.f);
                if (d < best) {
                    best = d;
                    target = targets[i];
                }
            }
            tapTarget = target;
            dwellSince = now;
        }
        if (!target) return;
        Vec2 goal(CentreOf(*target));
        if (strategy >= 1) {
            // Small circles cover a target whose centre is not where it is hit.
            const float a = static_cast<float>(now * 6.0);
            goal += Vec2(std::cos(a), std::sin(a)) * 0.08f;
        }
        DragToward(goal, 2.f, tool, nullptr);
        return;
    }
    Release();
    if (tool == Tools::Cutters) {
        // One cut cycle at a time.
        auto* control = Control();
        if (auto* head = control ? control->cuttersTool.Get() : nullptr; head && head->IsMove())
            return;
        if (control && platform::Tween::IsTweening(control->cutterMove)) return;
    }
    const double gap = tool == Tools::Hammer ? 0.5 : 0.3;
    if (Busy() || now - lastTap < gap) return;
    // Hammer and cutters: tap each target, a few times before moving on.
    GameObject* target = nullptr;
    if (tapTarget && tapsOnTarget < 4 &&
        std::find(targets.begin(), targets.end(), tapTarget) != targets.end())
        target = const_cast<GameObject*>(tapTarget);
    if (!target) {
        target = targets[static_cast<size_t>(tapIndex++) % targets.size()];
        tapsOnTarget = 0;
    }
    tapTarget = target;
    // A strike that did nothing is tried again higher or lower on the
    // target: where the head meets it depends on how far back it stands.
    Vec3 aim = CentreOf(*target);
    if (tool == Tools::Hammer && strategy > 0) {
        static constexpr float kRows[] = {0.f, 0.35f, -0.35f, 0.7f, -0.7f};
        float half = 0.2f;
        if (auto* c = target->GetComponentInChildren<platform::Collider>())
            half = c->bounds().extents.y;
        aim.y += kRows[(tapsOnTarget + tapIndex) % 5] * half;
    }
    Vec2 p;
    if (!TapPoint(aim, tool == Tools::Cutters, p)) {
        {
            const Vec3 c = CentreOf(*target);
            Note(fmt::format("no tap target over {} at ({:.2f}, {:.2f}, {:.2f})", target->name(),
                             c.x, c.y, c.z));
        }
        tapsOnTarget = 99;
        lastTap = now;
        return;
    }
    if (std::getenv("BREAKIN_BOT_DEBUG")) {
        const Vec3 c = CentreOf(*target);
        const Vec3 h = Holder() ? Holder()->transform().position() : Vec3(0);
        platform::Log::Info(fmt::format(
            "bot: tap {} at ({:.2f}, {:.2f}, {:.2f}) holder ({:.2f}, {:.2f}, {:.2f}) t {:.2f}",
            target->name(), c.x, c.y, c.z, h.x, h.y, h.z, GameSeconds()));
    }
    Tap(p);
    ++tapsOnTarget;
    lastTap = now;
}

AutoplayBot::AutoplayBot(std::shared_ptr<platform::ScriptedInputSource> input, RunWatcher* watcher)
    : s_(std::make_unique<State>()) {
    s_->input = std::move(input);
    s_->watcher = watcher;
}

AutoplayBot::~AutoplayBot() = default;

void AutoplayBot::Think() {
    s_->Think();
}

}  // namespace app
