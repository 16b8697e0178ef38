#pragma once
// What the autoplay bot's parts share: the bot's state (its finger, the
// stage it works on, its plans) and the helpers that read the scene. Each
// kind of obstacle or screen the bot knows has its own file in this folder.
#include "app/Autoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>

#include "app/AutoplayAds.h"
#include "app/autoplay/Buttons.h"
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
#include "traps/ElectroAlarm.h"
#include "traps/LaserAlarm.h"
#include "traps/RotatingBeamTrap.h"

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

namespace autoplay {

double GameSeconds();

inline platform::Camera* Cam() {
    return platform::Camera::main();
}

inline Vec2 ScreenOf(const Vec3& world) {
    platform::Camera* cam = Cam();
    if (!cam) return Vec2(0);
    const Vec3 s = cam->WorldToScreenPoint(world);
    return Vec2(s.x, s.y);
}

inline Vec2 ScreenSize() {
    return Vec2(static_cast<float>(platform::Screen::width()),
                static_cast<float>(platform::Screen::height()));
}

inline bool OnScreen(Vec2 p, float margin = 2.f) {
    const Vec2 size = ScreenSize();
    return p.x >= margin && p.y >= margin && p.x <= size.x - margin && p.y <= size.y - margin;
}

inline bool Alive(const GameObject* go) {
    return go && go->activeInHierarchy() && !go->IsDestroying();
}

// Where a thing is: the centre of its collider when it has one, else its
// position.
inline Vec3 CentreOf(const GameObject& go) {
    if (auto* c = go.GetComponentInChildren<platform::Collider>())
        if (c->enabled()) return c->bounds().center;
    return go.transform().position();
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
inline void CollectActivators(BaseActivator* a, std::vector<BaseActivator*>& out,
                              GameObject* scope) {
    if (!a || std::find(out.begin(), out.end(), a) != out.end()) return;
    out.push_back(a);
    if (!scope) return;
    for (Voxelizer* v : FindBelow<Voxelizer>(scope))
        if (v->activator.Get() == a) CollectActivators(v, out, scope);
    for (DestroyActivator* d : FindBelow<DestroyActivator>(scope))
        if (d->activator.Get() == a) CollectActivators(d, out, scope);
}

}  // namespace autoplay

using namespace autoplay;

struct AutoplayBot::State {
    std::shared_ptr<platform::ScriptedInputSource> input;
    RunWatcher* watcher = nullptr;
    std::unique_ptr<AutoplayAds> ads;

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

    // Traps of the current stage, looked up with the activators.
    std::vector<platform::Ref<Gameplay::Traps::LaserAlarm>> lasers;
    std::vector<platform::Ref<Gameplay::Traps::ElectroAlarm>> fences;
    std::vector<platform::Ref<Gameplay::Traps::RotatingBeamTrap>> crosses;
    double blockedSince = -1;  // a drag held back by a trap in the way
    // Locks.
    double lockSeenAt = -1;
    int lockTapped = 0;  // digits typed / good dial taps made by the bot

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
        if (HasTraps()) {
            // A point some beam sweeps over is no place to work: given up.
            if (SweptAtAll(goal)) return true;
            // Never into a beam or a fence, now or in the next moments; a
            // point that stays blocked is given up.
            if (Unsafe(Vec2(to), kTrapHorizon)) {
                const double now = GameSeconds();
                if (blockedSince < 0) blockedSince = now;
                if (now - blockedSince > 3.0 || Unsafe(goal, 0, true)) {
                    blockedSince = -1;
                    return true;
                }
                return false;
            }
            blockedSince = -1;
        }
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
        lasers.clear();
        fences.clear();
        crosses.clear();
        blockedSince = -1;
        lockSeenAt = -1;
        lockTapped = 0;
        dwellCube = {-1, -1};
    }

    // ---- traps (autoplay/Traps.cpp) ----
    static constexpr double kTrapHorizon = 0.45;  // seconds of beam motion foreseen
    void LookUpTraps(GameObject* scope);
    bool HasTraps() const { return !lasers.empty() || !fences.empty() || !crosses.empty(); }
    // Whether the tool holder at p (world x-y) touches a trap now or within
    // `horizon` seconds; only the traps that do not move when staticOnly.
    bool Unsafe(Vec2 p, double horizon, bool staticOnly = false) const;
    // Whether a beam or fence reaches p at some moment of its motion.
    bool SweptAtAll(Vec2 p) const;
    // Moves the tool out of a beam that is coming; true while it does.
    bool AvoidTraps();

    // ---- locks (autoplay/Locks.cpp) ----
    bool WorkLock(BaseActivator* check);

    void Note(const std::string& n) {
        if (watcher) watcher->SetNote(n);
    }

    void Think();
    void WorkStage(Level& lv, LevelLayer& stage);
    void WorkGrid(Voxelizer& grid, Tools tool);
    void WorkTargets(const std::vector<GameObject*>& targets, Tools tool);
    void TakeLoot(Level& lv);
    bool PressEnd();

    // The lair visit from the shop or the end screen (--visit-lair): Lair.cpp.
    bool visitLair = false;
    bool lairVisited = false;  // this screen's visit is over
    double lairNextAt = 0;
    double lairVisitStart = -1;
    double lairScreenSeenAt = -1;
    int lairTaps = 0;
    bool VisitLair();
    // The shelf's part of that visit: claims complete sets (Collection.cpp).
    bool VisitCollection();
    // A set is complete and its final not claimed yet, or the lair is open:
    // the run waits for the visit that claims it (also after its last row).
    bool ClaimPending() const;
    bool SlideShelfTo(Vec2 at);
    // ---- bonus levels (autoplay/Bonus.cpp) ----
    // Plays the bonus level on screen; true while one is shown.
    bool PlayBonus();
    // Booster buttons pressed when one helps (Boosters.cpp); true when one was.
    bool UseBoosters(Level& lv, LevelLayer& stage);
    double boosterTapAt = -100;
    // The reward wheel's screen and the end screen's wheel button (Wheel.cpp).
    bool WorkWheel();
    double wheelSeenAt = -1;
    bool wheelOpened = false;     // this end screen's wheel was opened
    bool wheelPaidAsked = false;  // the paid spin was asked for in this opening
    bool wheelSpun = false;       // a spin ran; its prize is not noted yet
    // A start tip or a booster tutorial waiting for the player (Tutorial.cpp).
    bool FollowTutorial();
    double tipSeenAt = -1;
    double boosterTutorialSeenAt = -1;
    int swipeFrame = -1;  // frames into the swipe over the start tip
};

}  // namespace app
