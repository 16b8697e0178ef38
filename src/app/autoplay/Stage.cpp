// One frame of the bot: what the current stage waits on and which part of
// the bot works on it.
#include "app/autoplay/BotState.h"

namespace app {

// Each frame Think offers control to the bot's parts in a fixed order, from advertisements down to
// bonus games, and the first to claim the frame ends it. Only when they all decline and an
// unfinished level is being played does the level's front layer go to WorkStage. That waits for
// camera and tool to arrive, refreshes its list of activators now and then, and lets boosters,
// locks and traps go first. Then it hands one grid to WorkGrid or a list of objects to
// WorkTargets, and a stall switches the strategy and path that WorkGrid follows.
void AutoplayBot::State::Think() {
    Gameplay::GameManager* gm = Gameplay::GameManager::Instance.Get();
    LevelManager* lm = LevelManager::instance.Get();
    Level* lv = lm ? lm->GetCurLevel() : nullptr;
    if (ads->Think()) {
        Release();
        return;
    }
    if (FollowTutorial()) return;
    if (VisitLair()) return;
    if (PressEnd()) return;
    if (PlayBonus()) return;
    if (!gm || !gm->IsPlaying() || !lv || lv->IsDone()) {
        Release();
        return;
    }
    // The same level with another number of layers counts as a new stage too.
    if (lv != level || lv->layers.size() != stagesLeft) {
        Release();
        ResetStage(lv);
        // A negative value makes TakeLoot start its 0.3 second wait afresh.
        lootSeenAt = -1;
    }
    if (lv->layers.empty()) {
        if (lv->IsRewardAvailable()) TakeLoot(*lv);
        return;
    }
    WorkStage(*lv, lv->layers.front());
}

void AutoplayBot::State::WorkStage(Level& lv, LevelLayer& stage) {
    const double now = GameSeconds();
    // The camera and the tool fly to the stage first.
    GameObject* camObj = Cam() ? &Cam()->gameObject() : nullptr;
    GameObject* holder = Holder();
    // A tween on the holder holds the bot back only while nothing is pressed; a drag under way
    // goes on.
    if (now < settleUntil || (camObj && platform::Tween::IsTweening(camObj)) ||
        (holder && platform::Tween::IsTweening(holder) && !down)) {
        return;
    }
    const Tools tool = CurrentTool();
    BaseActivator* check = stage.CheckDone.Get();
    GameObject* scope = stage.Layer.Get();
    if (!scope && check) scope = &check->gameObject();
    // The search is repeated every 30 frames; in between, refs can go empty, so each Get() below
    // is checked.
    if (frame() >= nextActsLookup) {
        nextActsLookup = frame() + 30;
        std::vector<BaseActivator*> found;
        CollectActivators(check, found, scope);
        acts.assign(found.begin(), found.end());
        wires.clear();
        LookUpTraps(scope);
        if (scope)
            for (ConnectorActivator* w : FindBelow<ConnectorActivator>(scope))
                wires.emplace_back(w->connector, &w->gameObject());
    }

    if (UseBoosters(lv, stage)) return;
    if (WorkLock(check)) return;
    if (AvoidTraps()) return;

    // Progress over everything the stage waits on; a stall changes the way
    // of working.
    double p = 0;
    for (auto& ref : acts) {
        BaseActivator* a = ref.Get();
        if (!a) continue;
        p += a->IsDone() ? 1000 : 0;
        // A grid of 200 cubes with 50 left adds 150.
        if (auto* v = dynamic_cast<Voxelizer*>(a)) p += v->countAllCubes() - v->countCubes();
        if (auto* o = dynamic_cast<ActivatedObject*>(a))
            p += static_cast<double>(o->countConnectors - static_cast<int>(o->connectors.size()));
        if (auto* d = dynamic_cast<DestroyActivator*>(a)) p += d->GetProgress() * 100;
    }
    // Any change restarts the ten seconds, even a drop when an activator goes away.
    if (p != progress) {
        progress = p;
        progressAt = now;
    } else if (now - progressAt > 10) {
        progressAt = now;
        // The ring (0) gives way to rows (1), then rows and single cubes (2) alternate; the
        // emptied path makes WorkGrid plan again.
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
        // The first unfinished grid takes the whole frame, so the others wait their turn.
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
        // Keeps each object once, even if two activators name it.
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
    // Also reached when every activator found is done but the stage is still there.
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
        // Lets go, so no press stays held while there is nothing to work on.
        Release();
        Note(fmt::format("stage {}: nothing left to work on but not done", stage.index + 1));
        return;
    }
    WorkTargets(targets, tool);
}

}  // namespace app
