/*
 * Drives a real engine frame by frame and checks when components get their callbacks, when objects
 * really go away, and how scaled time, scene loads and quitting behave. A Probe writes each
 * callback as "object:callback" into the list that the Lifecycle fixture lends through gEvents. A
 * test builds objects, runs frames, then calls Take() to compare what came since the last call, so
 * a Take() whose result is dropped just clears the setup events. Frames last 1/60 s and physics
 * steps 0.02 s, which is where the expected counts come from.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace {

// Borrowed from the running Lifecycle fixture, null outside a test. Probes are added without
// arguments, so they reach the test's list through this pointer.
std::vector<std::string>* gEvents = nullptr;

// Counts every callback it gets, tagged with its object's name.
class Probe : public Component {
    BREAKIN_COMPONENT(Probe)
public:
    // Optional extra action, run after the event is recorded and inside the callback itself, so a
    // test can destroy objects in the middle of a frame.
    std::function<void(Probe&, const std::string&)> hook;
    void Rec(const char* what) {
        if (gEvents) gEvents->push_back(gameObject().name() + ":" + what);
        if (hook) hook(*this, what);
    }
    void Awake() override { Rec("Awake"); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); }
    void Update() override { Rec("Update"); }
    void LateUpdate() override { Rec("LateUpdate"); }
    void FixedUpdate() override { Rec("FixedUpdate"); }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
};

// Overrides no callback at all, so its type record has an empty callback set. It is also the base
// for IdleWithStart below.
class Idle : public Component {
    BREAKIN_COMPONENT(Idle)
};

}  // namespace

BREAKIN_REGISTER_COMPONENT(Probe)

class Lifecycle : public EngineTest {
protected:
    std::vector<std::string> events;
    void SetUp() override { gEvents = &events; }
    // The events list is destroyed before the EngineTest base. With the pointer cleared, a probe
    // called back after this point records nothing instead of writing to a dead vector.
    void TearDown() override { gEvents = nullptr; }
    // Hands over the events so far and empties the list, so each comparison covers just the steps
    // since the previous call.
    std::vector<std::string> Take() {
        auto e = events;
        events.clear();
        return e;
    }
};

TEST_F(Lifecycle, OrderOfCallbacksThroughALife) {
    GameObject* go = engine().CreateObject("a");
    go->AddComponent<Probe>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));

    // Frame of 1/60 s: no physics step due yet (0.02 s), so start, update, after-frame.
    engine().Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));

    // The second frame makes the accumulator pass 0.02 s: one physics step first.
    engine().Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));

    go->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnDisable"}));
    engine().Frame();
    EXPECT_TRUE(Take().empty());

    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnEnable"}));  // no second Awake or Start

    engine().Destroy(go);
    EXPECT_TRUE(Take().empty());  // removal waits for the end of the frame
    engine().Frame();
    auto e = Take();
    // Guards the index below: with fewer than two events, size() - 2 would wrap round. Just the
    // last two are compared, so other callbacks of that final frame may come before them.
    ASSERT_GE(e.size(), 2u);
    EXPECT_EQ(e[e.size() - 2], "a:OnDisable");
    EXPECT_EQ(e.back(), "a:OnDestroy");
}

TEST_F(Lifecycle, InactiveObjectDefersCreation) {
    GameObject* go = engine().CreateObject("a");
    go->SetActive(false);
    go->AddComponent<Probe>();
    engine().Frame();
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    engine().Frame();
    // This is the second frame, when a physics step can be due as well. Looking at the first event
    // shows that Start comes ahead of it.
    EXPECT_EQ(Take()[0], "a:Start");
}

TEST_F(Lifecycle, ActivationFollowsTheHierarchy) {
    GameObject* parent = engine().CreateObject("p");
    GameObject* child = engine().CreateObject("c", &parent->transform());
    child->AddComponent<Probe>();
    Take();
    struct Case {
        bool parentActive, childActive, expectActive;
    };
    // The child is active in the hierarchy when both flags are true. The last case turns both on
    // again, so that the SetActive(false) after the loop is a real change.
    for (Case k : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false},
                   Case{false, false, false}, Case{true, true, true}}) {
        parent->SetActive(k.parentActive);
        child->SetActive(k.childActive);
        EXPECT_EQ(child->activeInHierarchy(), k.expectActive);
        EXPECT_EQ(child->GetComponent<Probe>()->isActiveAndEnabled(), k.expectActive);
    }
    // Deactivating the parent disables the child's components once.
    Take();
    parent->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c:OnDisable"}));
    parent->SetActive(false);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, CallbacksRunInCreationOrder) {
    GameObject* b = engine().CreateObject("b");
    GameObject* a = engine().CreateObject("a", &b->transform());
    b->AddComponent<Probe>();
    a->AddComponent<Probe>();
    engine().Frame();
    auto e = Take();
    // The first four events are Awake and OnEnable for b and then for a, sent while the probes
    // were added. The rest shows that each phase runs over both objects before the next phase
    // begins.
    EXPECT_EQ(std::vector<std::string>(e.begin() + 4, e.end()),
              (std::vector<std::string>{"b:Start", "a:Start", "b:Update", "a:Update",
                                        "b:LateUpdate", "a:LateUpdate"}));
}

TEST_F(Lifecycle, DestructionDuringAFrameIsSafe) {
    // The killer is created first, so its Update runs before the victim's and can still prevent it
    // in the same frame.
    GameObject* killer = engine().CreateObject("killer");
    GameObject* victim = engine().CreateObject("victim");
    GameObject* child = engine().CreateObject("child", &victim->transform());
    auto* k = killer->AddComponent<Probe>();
    victim->AddComponent<Probe>();
    child->AddComponent<Probe>();
    Ref<GameObject> victimRef(victim), childRef(child);
    engine().Frame();
    Take();
    k->hook = [&](Probe&, const std::string& what) {
        // The reference turns false once the victim is gone, so a later Update does not destroy it
        // again.
        if (what == "Update" && victimRef) engine().Destroy(victimRef.Get());
    };
    engine().Frame();
    auto e = Take();
    // The victim (marked in the killer's Update) gets no later callbacks this frame.
    EXPECT_EQ(std::count(e.begin(), e.end(), "victim:Update"), 0);
    EXPECT_EQ(std::count(e.begin(), e.end(), "victim:OnDestroy"), 1);
    // The child was never passed to Destroy; it goes with its parent, and is told once.
    EXPECT_EQ(std::count(e.begin(), e.end(), "child:OnDestroy"), 1);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    // An object destroying itself in its own callbacks, twice over, is fine too.
    k->hook = [&](Probe& p, const std::string& what) {
        if (what == "Update") {
            engine().Destroy(&p.gameObject());
            engine().Destroy(&p.gameObject());
        }
    };
    engine().Frame();
    EXPECT_EQ(engine().Find("killer"), nullptr);
}

TEST_F(Lifecycle, DelayedDestructionUsesGameTime) {
    GameObject* go = engine().CreateObject("a");
    Ref<GameObject> ref(go);
    engine().Destroy(go, 0.5f);
    Frames(29);  // 29/60 s < 0.5 s
    EXPECT_TRUE(ref);
    // 31 frames make about 0.517 s, past the 0.5 s delay. Frame 30 would land right on the limit,
    // where rounding decides, so it is not checked.
    Frames(2);
    EXPECT_FALSE(ref);
    // At time scale 0 the timer stands still.
    GameObject* g2 = engine().CreateObject("b");
    Ref<GameObject> r2(g2);
    engine().Destroy(g2, 0.1f);
    Time::SetTimeScale(0);
    // A full second of real frames against a 0.1 s delay: the timer would have run out after about
    // six of them if it used unscaled time.
    Frames(60);
    EXPECT_TRUE(r2);
    Time::SetTimeScale(1);
    // 10/60 s is about 0.167 s, enough for the whole 0.1 s delay to pass once the scale is back at
    // 1.
    Frames(10);
    EXPECT_FALSE(r2);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    GameObject* go = engine().CreateObject("a");
    auto* p = go->AddComponent<Probe>();
    Ref<Probe> ref(p);
    Take();
    engine().Destroy(p);
    engine().Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_NE(engine().Find("a"), nullptr);
}

TEST_F(Lifecycle, FixedStepAccumulatorAndTimeScale) {
    GameObject* go = engine().CreateObject("a");
    go->AddComponent<Probe>();
    Take();
    Frames(60);  // one second: 50 physics steps
    auto e = Take();
    // 60 frames of 1/60 s give 1 s, and 1 / 0.02 = 50 steps. At scale 0 the accumulator gains
    // nothing, so the steps stop while Update still runs once a frame.
    EXPECT_EQ(std::count(e.begin(), e.end(), "a:FixedUpdate"), 50);
    EXPECT_EQ(std::count(e.begin(), e.end(), "a:Update"), 60);
    Time::SetTimeScale(0);
    Frames(60);
    e = Take();
    EXPECT_EQ(std::count(e.begin(), e.end(), "a:FixedUpdate"), 0);
    EXPECT_EQ(std::count(e.begin(), e.end(), "a:Update"), 60);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.f / 60, 1e-6);
}

TEST_F(Lifecycle, FrameDeltaIsCapped) {
    // A window stall of 2 s counts as 1/3 s of game time.
    Engine& e = engine();
    clock().Advance(2.0);
    e.Frame();
    EXPECT_NEAR(Time::deltaTime(), 1.f / 3, 1e-6);
}

TEST_F(Lifecycle, IdleComponentsAreNotCalledEachFrame) {
    GameObject* go = engine().CreateObject("a");
    go->AddComponent<Idle>();
    // The type record holds a callback set that is zero for a type overriding none.
    EXPECT_EQ(Idle::StaticType().callbacks, 0u);
    EXPECT_NE(Probe::StaticType().callbacks, 0u);
    Frames(3);
}

namespace {
// Only Start, and a subclass without a type record of its own that adds one:
// both must be started even though neither has per-frame callbacks.
class StartOnly : public Component {
    BREAKIN_COMPONENT(StartOnly)
public:
    int starts = 0;
    void Start() override { ++starts; }
};
// Has no BREAKIN_COMPONENT, so StaticType() is the one inherited from Idle, whose callback set is
// empty and says nothing of this Start.
class IdleWithStart : public Idle {
public:
    int starts = 0;
    void Start() override { ++starts; }
};
}  // namespace

TEST_F(Lifecycle, StartRunsOnceForEveryComponentThatHasOne) {
    GameObject* go = engine().CreateObject("a");
    auto* startOnly = go->AddComponent<StartOnly>();
    // Made as a type list or a loader would, from a record that is not its own.
    ComponentType made = Idle::StaticType();
    // The copied record keeps Idle's empty callback set but builds the subclass. That also makes
    // the static_cast below valid, since the created object really is an IdleWithStart.
    made.create = []() -> Component* { return new IdleWithStart; };
    auto* hidden = static_cast<IdleWithStart*>(go->AddComponentOfType(made));
    auto* idle = go->AddComponent<Idle>();
    Frames(3);
    EXPECT_EQ(startOnly->starts, 1);
    EXPECT_EQ(hidden->starts, 1);
    // Counts as started although it has no Start of its own to run.
    EXPECT_TRUE(idle->started());
    // Off and on again: no second start.
    go->SetActive(false);
    go->SetActive(true);
    Frames(2);
    EXPECT_EQ(startOnly->starts, 1);
    EXPECT_EQ(hidden->starts, 1);
}

TEST_F(Lifecycle, SceneLoadsKeepSurvivorsAndNotify) {
    std::vector<std::string> unloaded;
    engine().AddSceneUnloadedListener([&](const std::string& n) { unloaded.push_back(n); });
    engine().RegisterScene("start-up", [&] {
        engine().CreateObject("loader")->AddComponent<Probe>();
        GameObject* keep = engine().CreateObject("keeper");
        // Marked while its own scene is being built, so it outlives the switch to "Game", whereas
        // "loader" from the same scene does not.
        engine().DontDestroyOnLoad(keep);
    });
    engine().RegisterScene("Game", [&] { engine().CreateObject("level"); });
    // Takes effect at once, unlike LoadScene below, which waits for the end of the frame.
    engine().LoadSceneNow("start-up");
    EXPECT_EQ(engine().activeScene(), "start-up");
    Take();
    engine().LoadScene("Game");
    EXPECT_NE(engine().Find("loader"), nullptr);  // still there until the frame ends
    engine().Frame();
    EXPECT_EQ(engine().activeScene(), "Game");
    EXPECT_EQ(engine().Find("loader"), nullptr);
    EXPECT_NE(engine().Find("keeper"), nullptr);
    EXPECT_NE(engine().Find("level"), nullptr);
    // One entry: the first load had no earlier scene to report, and the listener gets the name of
    // the scene being left.
    EXPECT_EQ(unloaded, (std::vector<std::string>{"start-up"}));
    auto e = Take();
    EXPECT_EQ(std::count(e.begin(), e.end(), "loader:OnDestroy"), 1);

    // An unknown name is reported in the log during the call itself, with no frame needed.
    engine().LoadScene("nowhere");
    EXPECT_TRUE(log.Contains("Scene 'nowhere' couldn't be loaded"));
}

TEST_F(Lifecycle, QuitNoticesReachEveryComponent) {
    int quits = 0;
    struct Q : Component {
        BREAKIN_COMPONENT(Q)
    public:
        // Must be set before the engine quits, because OnApplicationQuit writes through it
        // unchecked. The counter is a local of the test and outlives the Shutdown() call.
        int* n = nullptr;
        void OnApplicationQuit() override { ++*n; }
    };
    engine().CreateObject("a")->AddComponent<Q>()->n = &quits;
    GameObject* off = engine().CreateObject("b");
    off->AddComponent<Q>()->n = &quits;
    bool listener = false;
    engine().AddQuitListener([&] { listener = true; });
    engine().Quit();
    EXPECT_TRUE(engine().quitRequested());
    // The counts are read after this, so the notices may come from either Quit() or Shutdown().
    // Afterwards no object is left.
    engine().Shutdown();
    EXPECT_EQ(quits, 2);
    EXPECT_TRUE(listener);
    EXPECT_EQ(engine().objectCount(), 0u);
}
