/*
 * Drives coroutines through the Sequences scheduler and checks when they resume, when they end and
 * when their frames are released. The small coroutines append words to an Events list at each
 * stage; a test starts one, steps the engine frame by frame and compares the list. Host components
 * act as owners, so destroying or deactivating them tests how lifetimes are tied. The lists and
 * flags are passed as raw pointers to a test's locals, so a sequence may be resumed only while
 * those locals live.
 */
#include "platform/sequence/Sequence.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

using Events = std::vector<std::string>;

// Owner of sequences under test; it also starts one from its Update when asked.
class Host : public Component {
    BREAKIN_COMPONENT(Host)
public:
    // Empty unless a test sets it; it lets a sequence start in the middle of a frame and not
    // between frames.
    std::function<void(Host&)> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
};

// Records its frame's end in the log, so a test sees that the frame went.
struct Marker {
    // As a local of a coroutine it is destroyed both when the body finishes and when a suspended
    // frame is thrown away. "frame freed" without "end" therefore means that the sequence was
    // dropped at its wait. A body that never began logs neither.
    Events* out;
    ~Marker() { out->push_back("frame freed"); }
};

// The text is taken by value, so the coroutine's frame owns it; a reference to the temporary made
// from a literal could dangle once the body is suspended.
Sequence Note(Events* out, std::string what) {
    out->push_back(what);
    // With no co_await in the body, this statement is what makes the function a coroutine.
    co_return;
}

Sequence WaitSeconds(Events* out, float seconds) {
    out->push_back("begin");
    co_await Seconds(seconds);
    out->push_back("end");
}

Sequence WaitReal(Events* out, float seconds) {
    out->push_back("begin");
    co_await RealSeconds(seconds);
    out->push_back("end");
}

Sequence WaitFrame(Events* out) {
    out->push_back("begin");
    co_await NextFrame();
    out->push_back("end");
}

Sequence WaitZero(Events* out) {
    out->push_back("begin");
    co_await Seconds(0);
    out->push_back("end");
}

Sequence WaitFlag(Events* out, const bool* flag) {
    out->push_back("begin");
    // The lambda holds the pointer, not the value, so each check sees what the test has since
    // written to the flag.
    co_await WaitUntil{[flag] { return *flag; }};
    out->push_back("end");
}

Sequence Guarded(Events* out, float seconds) {
    Marker m{out};
    out->push_back("begin");
    co_await Seconds(seconds);
    out->push_back("end");
}

Sequence Child(Events* out, float seconds) {
    out->push_back("child begin");
    co_await Seconds(seconds);
    out->push_back("child end");
}

Sequence Parent(Events* out, float seconds) {
    out->push_back("parent begin");
    // The parent stays suspended until the child has finished, including the child's own waits.
    co_await Child(out, seconds);
    out->push_back("parent after child");
    co_await Note(out, "quick child");  // ends without waiting: no frame lost
    out->push_back("parent end");
}

Sequence Throws(Events* out, bool afterWait) {
    out->push_back("begin");
    // The co_await makes this a coroutine whichever way the branch goes, so a throw in the first
    // step also passes through the coroutine's promise.
    if (afterWait) co_await NextFrame();
    throw std::runtime_error("the lock jammed");
    out->push_back("unreachable");
}

Sequence ParentOfThrower(Events* out) {
    Marker m{out};
    co_await Throws(out, true);
    out->push_back("parent went on");
}

Sequence StopsItself(Events* out, SequenceId* self) {
    out->push_back("begin");
    // This wait is needed before *self is read: Start runs the body up to here before it returns
    // the id, so until then the caller's variable still holds kNoSequence.
    co_await NextFrame();
    // The frame is running at this point and can't be freed under itself, so the stop takes effect
    // at the next co_await.
    Sequences::Stop(*self);
    out->push_back("after stop");
    co_await NextFrame();
    out->push_back("unreachable");
}

int CountOf(const Events& e, const std::string& what) {
    return static_cast<int>(std::count(e.begin(), e.end(), what));
}

class SequenceTest : public EngineTest {
protected:
    void SetUp() override { Sequences::Attach(engine()); }
    Host* MakeHost(const char* name = "host", Transform* parent = nullptr) {
        return engine().CreateObject(name, parent)->AddComponent<Host>();
    }
    // Frames until "end" shows up (at most `limit`); -1 when it never does.
    int FramesUntilEnd(const Events& e, int limit) {
        // Frames are counted from 1, so the result is the number of frames that had run when "end"
        // appeared.
        for (int i = 1; i <= limit; ++i) {
            engine().Frame();
            if (CountOf(e, "end")) return i;
        }
        return -1;
    }
};

}  // namespace

BREAKIN_REGISTER_COMPONENT(Host)

TEST_F(SequenceTest, StartRunsToTheFirstWaitAtOnce) {
    Events e;
    SequenceId id = Sequences::Start(MakeHost(), WaitSeconds(&e, 1));
    // No frame has run yet, so "begin" can only have come from inside Start.
    EXPECT_EQ(e, Events{"begin"});
    EXPECT_NE(id, kNoSequence);
    EXPECT_TRUE(Sequences::IsRunning(id));
    EXPECT_EQ(Sequences::runningCount(), 1);

    // A body without a wait is over before Start returns.
    Events quick;
    SequenceId q = Sequences::Start(MakeHost(), Note(&quick, "done"));
    EXPECT_EQ(quick, Events{"done"});
    // A sequence that has already finished still gets a real id; kNoSequence is kept for starts
    // that were refused.
    EXPECT_NE(q, kNoSequence);
    EXPECT_FALSE(Sequences::IsRunning(q));
    EXPECT_EQ(Sequences::runningCount(), 1);
}

TEST_F(SequenceTest, ScaledWaitsFollowTheTimeScale) {
    // Frames of 1/60 s: `seconds` of game time take seconds / scale * 60 frames.
    struct Case {
        const char* name;
        float scale;
        float seconds;
        int notBefore, by;  // -1: never
    };
    // 0.49 s is 29.4 frames, so the wait ends in frame 30, clear of a boundary that rounding could
    // tip either way. At scale 0.001, 0.01 s takes 0.01 / 0.001 * 60 = 600 frames, with a margin
    // for rounding that adds up over so many small steps.
    const Case cases[] = {
        {"normal", 1, 0.49f, 29, 30},
        {"paused", 0, 0.01f, 3000, -1},
        {"interstitial slow-down", 0.001f, 0.01f, 594, 606},  // 600 frames nominal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.scale);
        Events e;
        Host* host = MakeHost();
        Sequences::Start(host, WaitSeconds(&e, c.seconds));
        // The paused case has no upper bound, so its notBefore serves as the number of frames to
        // watch. In the other cases a wait that never ends gives -1, which fails the lower bound.
        int limit = c.by > 0 ? c.by : c.notBefore;
        int at = FramesUntilEnd(e, limit);
        if (c.by < 0) {
            EXPECT_EQ(at, -1);
        } else {
            EXPECT_GT(at, c.notBefore);
            EXPECT_LE(at, c.by);
        }
        // Ends a sequence that is still waiting, such as the paused one, before the list it points
        // to goes out of scope.
        engine().DestroyImmediate(&host->gameObject());
    }
}

TEST_F(SequenceTest, RealTimeWaitsRunWhileGameTimeStands) {
    Time::SetTimeScale(0);
    Events real, scaled;
    Sequences::Start(MakeHost(), WaitReal(&real, 0.49f));
    Sequences::Start(MakeHost(), WaitSeconds(&scaled, 0.49f));
    // 29 frames are 0.483 s, just short of the wait, and the next one makes 0.5 s.
    Frames(29);
    EXPECT_EQ(CountOf(real, "end"), 0);
    Frames(1);
    EXPECT_EQ(CountOf(real, "end"), 1);
    Frames(100);
    EXPECT_EQ(CountOf(scaled, "end"), 0);
    // The one still running is the scaled wait, which gets no nearer to its end at time scale 0.
    EXPECT_EQ(Sequences::runningCount(), 1);
}

TEST_F(SequenceTest, ShortWaitsGoOnNextFrameNotTheSameOne) {
    struct Case {
        const char* name;
        Sequence (*make)(Events*);
    };
    const Case cases[] = {{"NextFrame", WaitFrame}, {"Seconds(0)", WaitZero}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool paused : {false, true}) {
            SCOPED_TRACE(paused ? "time scale 0" : "time scale 1");
            Time::SetTimeScale(paused ? 0.f : 1.f);
            Events e;
            int startedIn = -1;
            // Started from Update, before this frame's Sequences phase.
            Host* host = MakeHost();
            host->onUpdate = [&](Host& h) {
                // Update runs every frame, so without this guard the second frame would start
                // another sequence and log a second "begin".
                if (startedIn >= 0) return;
                startedIn = Time::frameCount();
                Sequences::Start(&h, c.make(&e));
            };
            // Update starts the sequence and the scheduler's phase follows in the same frame.
            // Neither wait may count as over there, though no game time is left to pass.
            Frames(1);
            EXPECT_EQ(e, Events{"begin"});
            Frames(1);
            // Seconds(0) also goes on when game time stands: nothing to wait for.
            EXPECT_EQ(e, (Events{"begin", "end"}));
            // The callback captures this round's locals by reference, so the host must go before
            // they do.
            engine().DestroyImmediate(&host->gameObject());
        }
    }
}

TEST_F(SequenceTest, WaitUntilChecksOnceAFrame) {
    Events e;
    bool flag = false;
    Sequences::Start(MakeHost(), WaitFlag(&e, &flag));
    Frames(10);
    EXPECT_EQ(e, Events{"begin"});
    flag = true;
    Frames(1);
    EXPECT_EQ(e, (Events{"begin", "end"}));

    // Already true: no wait at all.
    Events now;
    Sequences::Start(MakeHost(), WaitFlag(&now, &flag));
    // No frame has run since Start, so the whole body went through inside that call.
    EXPECT_EQ(now, (Events{"begin", "end"}));
}

TEST_F(SequenceTest, NestedSequenceRunsToItsEndBeforeTheParentGoesOn) {
    Events e;
    SequenceId id = Sequences::Start(MakeHost(), Parent(&e, 0.49f));
    EXPECT_EQ(e, (Events{"parent begin", "child begin"}));
    Frames(29);
    EXPECT_EQ(e.size(), 2u);
    // This single frame takes the child past its wait and the parent through to its end, the
    // second child included.
    Frames(1);
    EXPECT_EQ(e, (Events{"parent begin", "child begin", "child end", "parent after child",
                         "quick child", "parent end"}));
    EXPECT_FALSE(Sequences::IsRunning(id));
}

TEST_F(SequenceTest, OwnerGoneOrInactiveEndsTheSequenceWithoutResuming) {
    struct Case {
        const char* name;
        void (*act)(Engine&, Host&);
        bool resumes;
    };
    // The sequence would finish in frame 30 and each action comes after frame 10, so it always
    // hits a suspended body. In the "back a frame later" case one frame passes while the object is
    // inactive; that is enough to end the sequence, and reactivating doesn't bring it back.
    // Disabling just the component leaves it running.
    const Case cases[] = {
        {"component destroyed", [](Engine& en, Host& h) { en.Destroy(&h); }, false},
        {"object destroyed", [](Engine& en, Host& h) { en.Destroy(&h.gameObject()); }, false},
        {"object destroyed at once",
         [](Engine& en, Host& h) { en.DestroyImmediate(&h.gameObject()); }, false},
        {"object deactivated", [](Engine&, Host& h) { h.gameObject().SetActive(false); }, false},
        {"parent deactivated",
         [](Engine&, Host& h) { h.transform().parent()->gameObject().SetActive(false); }, false},
        {"deactivated and back a frame later",
         [](Engine& en, Host& h) {
             h.gameObject().SetActive(false);
             en.Frame();
             h.gameObject().SetActive(true);
         },
         false},
        {"only the component disabled", [](Engine&, Host& h) { h.SetEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events e;
        GameObject* parent = engine().CreateObject("parent");
        Host* host = MakeHost("host", &parent->transform());
        SequenceId id = Sequences::Start(host, Guarded(&e, 0.49f));
        Frames(10);
        c.act(engine(), *host);
        // This goes well past the wait, so a missing "end" means that the sequence was ended and
        // isn't merely late.
        Frames(40);
        EXPECT_EQ(CountOf(e, "end"), c.resumes ? 1 : 0);
        EXPECT_EQ(CountOf(e, "frame freed"), 1);  // ended either way, frame released
        EXPECT_FALSE(Sequences::IsRunning(id));
        EXPECT_EQ(Sequences::runningCount(), 0);
        // The host may already be destroyed, so cleaning up goes through the parent, which no case
        // destroys.
        engine().DestroyImmediate(parent);
    }
}

TEST_F(SequenceTest, StopEndsWithoutResuming) {
    Events a, b, c;
    Host* host = MakeHost();
    Host* other = MakeHost("other");
    SequenceId ia = Sequences::Start(host, Guarded(&a, 0.2f));
    Sequences::Start(host, Guarded(&b, 0.2f));
    SequenceId ic = Sequences::Start(other, Guarded(&c, 0.2f));
    Sequences::Stop(ia);
    EXPECT_FALSE(Sequences::IsRunning(ia));
    // Stop frees the suspended frame at once, with no engine frame in between.
    EXPECT_EQ(CountOf(a, "frame freed"), 1);
    Sequences::StopAll(host);
    EXPECT_EQ(CountOf(b, "frame freed"), 1);
    // StopAll goes by owner, so the other host's sequence must be untouched.
    EXPECT_TRUE(Sequences::IsRunning(ic));
    Sequences::Stop(ia);  // twice: harmless
    Sequences::Stop(kNoSequence);
    // The waits of 0.2 s take about 12 frames, so 30 would show any stopped sequence that still
    // resumed.
    Frames(30);
    EXPECT_EQ(CountOf(a, "end") + CountOf(b, "end"), 0);
    EXPECT_EQ(CountOf(c, "end"), 1);
}

TEST_F(SequenceTest, ASequenceStoppingItselfEndsAtItsNextWait) {
    Events e;
    SequenceId id = kNoSequence;
    // The coroutine reads id through the pointer after this assignment, so the variable must
    // outlive the sequence.
    id = Sequences::Start(MakeHost(), StopsItself(&e, &id));
    Frames(5);
    EXPECT_EQ(e, (Events{"begin", "after stop"}));
    EXPECT_FALSE(Sequences::IsRunning(id));
    EXPECT_EQ(Sequences::runningCount(), 0);
}

TEST_F(SequenceTest, AnExceptionEndsTheSequenceWithALoggedError) {
    struct Case {
        const char* name;
        bool afterWait;
    };
    for (const Case& c : {Case{"in the first step", false}, Case{"after a wait", true}}) {
        SCOPED_TRACE(c.name);
        Events e, bystander;
        // Waits about 6 frames, so within the 10 below it ends only if the scheduler keeps going
        // after the other sequence throws.
        Sequences::Start(MakeHost(), WaitSeconds(&bystander, 0.1f));
        // In the first case the throw happens during Start itself and must not escape to the
        // caller.
        SequenceId id = Sequences::Start(MakeHost(), Throws(&e, c.afterWait));
        Frames(10);
        EXPECT_EQ(e, Events{"begin"});
        EXPECT_FALSE(Sequences::IsRunning(id));
        EXPECT_EQ(CountOf(bystander, "end"), 1);  // the rest goes on
        EXPECT_EQ(log.Count("the lock jammed"), 1);
        // The next case expects exactly one matching line, so the log is emptied between them.
        log.lines.clear();
    }
    // A failed child takes its parent with it.
    Events e;
    SequenceId id = Sequences::Start(MakeHost(), ParentOfThrower(&e));
    Frames(3);
    // "begin" is the child's. The parent's marker shows that its frame was released, and the
    // missing "parent went on" that it never resumed after the failed wait.
    EXPECT_EQ(e, (Events{"begin", "frame freed"}));
    EXPECT_FALSE(Sequences::IsRunning(id));
    EXPECT_TRUE(log.Contains("the lock jammed"));
}

TEST_F(SequenceTest, StartingNeedsAnActiveOwner) {
    Events e;
    Host* host = MakeHost("sleeper");
    host->gameObject().SetActive(false);
    // Calling Guarded creates the coroutine but runs none of its body, so refusing to start it
    // leaves no trace in the list.
    EXPECT_EQ(Sequences::Start(host, Guarded(&e, 1)), kNoSequence);
    EXPECT_TRUE(e.empty());  // its body never ran
    EXPECT_TRUE(log.Contains("'sleeper' is inactive"));
    // A default-constructed Sequence has no body to run, so it is refused even though this owner
    // is active.
    EXPECT_EQ(Sequences::Start(MakeHost(), Sequence()), kNoSequence);
    EXPECT_EQ(Sequences::runningCount(), 0);
}

TEST_F(SequenceTest, AnUnownedSequenceRunsToItsEnd) {
    Events e;
    // With no owner there is nothing whose destruction or deactivation could end it early; it
    // finishes by its own wait, about 6 frames.
    SequenceId id = Sequences::Start(nullptr, WaitReal(&e, 0.1f));
    Frames(10);
    EXPECT_EQ(e, (Events{"begin", "end"}));
    EXPECT_FALSE(Sequences::IsRunning(id));
}
