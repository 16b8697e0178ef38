/*
 * Drives tweens through a running engine one frame at a time and checks the values, callbacks and
 * ids they yield on the way. The usual path is to start a tween, step a counted number of frames
 * of 1/60 s, then read the result from a transform, a captured variable or a Probe. Tween is
 * reached through static functions, so its pool is shared state: the fixture sizes it and attaches
 * it to the engine before a test body runs, and some tests size it again before starting tweens.
 * Expected frame counts rest on one common duration, so changing that duration or the frame length
 * shifts the numbers throughout.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

// Compares by distance between the two points, not per component, because positions and angles
// read back through a parent's transform carry float rounding.
bool Near(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    return glm::length(a - b) < eps;
}

// Durations sit between frame boundaries (1/60 s) so float rounding of the
// frame time cannot move a result by a frame.
constexpr float kTime = 0.49f;  // ends in frame 30
// 0.49 s * 60 = 29.4 frames, so the 30th frame is the first to pass the end. Change it together
// with kTime.
constexpr int kFramesToEnd = 30;

// Frames of 1/60 s until `seconds` have passed; loops carry the rest of a
// frame over, so a loop of n passes takes n * kTime, not n * kFramesToEnd.
int FramesFor(float seconds) {
    // Taking off 1e-3 keeps a product that rounds a hair above a whole number from costing an
    // extra frame: 0.5 s stays 30 frames, while 2 * 0.49 s = 58.8 still rounds up to 59.
    return static_cast<int>(std::ceil(seconds * 60 - 1e-3f));
}

class TweenTest : public EngineTest {
protected:
    void SetUp() override {
        // 2000 slots are far more than the tests here use at once, so the pool limit shows up only
        // in tests that call Init again with a small number.
        Tween::Init(2000);
        Tween::Attach(engine());
    }
    GameObject* Object(const char* name = "o") { return engine().CreateObject(name); }
};

// Value tweens report through a setter into a plain float.
struct Probe {
    // Starts outside the 0..1 and 0..10 ranges the tests run through, so a probe whose setter was
    // never called can be told from one that was set to its start value.
    float value = -1;
    int updates = 0;
    int completions = 0;
    TweenRef Start(float from, float to, float time, GameObject* owner = nullptr) {
        // Both callbacks capture this, so a Probe must stay alive, and in place, for as long as
        // its tween can still run.
        auto r = Tween::Value(owner, from, to, time, [this](float v) {
            value = v;
            ++updates;
        });
        r.SetOnComplete([this] { ++completions; });
        return r;
    }
};

}  // namespace

TEST_F(TweenTest, PlacementTweensReachTheirTargetInTheirSpace) {
    // A child of a moved, turned and scaled parent, so world and local differ.
    struct Case {
        const char* name;
        // Plain function pointers are enough because the lambdas in the table capture nothing; the
        // object comes in as an argument.
        TweenRef (*start)(GameObject*);
        Vec3 (*read)(Transform&);
        Vec3 start_value, end_value;
    };
    const Case cases[] = {
        {"Move",
         [](GameObject* g) {
             return Tween::Move(g, {12, 4, 0}, kTime);
         },
         [](Transform& t) { return t.position(); },
         {10, 0, 0},
         {12, 4, 0}},
        {"MoveLocal",
         [](GameObject* g) {
             return Tween::MoveLocal(g, {2, 0, 6}, kTime);
         },
         [](Transform& t) { return t.localPosition(); },
         {0, 0, 0},
         {2, 0, 6}},
        {"Scale",
         [](GameObject* g) {
             return Tween::Scale(g, {3, 3, 1}, kTime);
         },
         [](Transform& t) { return t.localScale(); },
         {1, 1, 1},
         {3, 3, 1}},
        {"Rotate",
         [](GameObject* g) {
             return Tween::Rotate(g, {0, 0, 80}, kTime);
         },
         [](Transform& t) { return t.eulerAngles(); },
         {0, 90, 0},
         {0, 0, 80}},
        {"RotateLocal",
         [](GameObject* g) {
             return Tween::RotateLocal(g, {30, 0, 0}, kTime);
         },
         [](Transform& t) { return t.localEulerAngles(); },
         {0, 0, 0},
         {30, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = Object("parent");
        // With the parent at x = 10 and turned 90 degrees about y, the untouched child reads {10,
        // 0, 0} and {0, 90, 0} in world space but zero in local space. A tween that mixed up the
        // two spaces would miss its start or end value.
        parent->transform().SetPosition({10, 0, 0});
        parent->transform().SetEulerAngles({0, 90, 0});
        GameObject* go = engine().CreateObject("child", &parent->transform());
        TweenRef r = c.start(go);
        ASSERT_TRUE(r);
        EXPECT_TRUE(Near(c.read(go->transform()), c.start_value));  // nothing moves before a frame
        Frames(15);                                                 // about half way, linear
        Vec3 half = c.read(go->transform());
        EXPECT_FALSE(Near(half, c.start_value));
        EXPECT_FALSE(Near(half, c.end_value));
        Frames(kFramesToEnd - 15);
        EXPECT_TRUE(Near(c.read(go->transform()), c.end_value));
        // The id must go dead in the same frame that delivers the end value, not one frame later.
        EXPECT_FALSE(Tween::IsTweening(r.id()));
        engine().DestroyImmediate(parent);
    }
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEndsUnlessGiven) {
    GameObject* a = Object("a");
    GameObject* b = Object("b");
    Tween::Move(a, {10, 0, 0}, 1.0f).SetDelay(0.24f);
    // Same delay and target as a, but with an explicit start, so the position b has when the delay
    // ends must not matter.
    Tween::Move(b, {10, 0, 0}, 1.0f).SetDelay(0.24f).SetFrom({-10, 0, 0});
    Frames(5);
    EXPECT_TRUE(Near(a->transform().position(), {0, 0, 0}));  // still in the delay
    EXPECT_TRUE(Tween::IsTweening(a));
    a->transform().SetPosition({5, 0, 0});  // moved by something else meanwhile
    Frames(10);                             // the delay is over in frame 15
    Vec3 pa = a->transform().position();
    Vec3 pb = b->transform().position();
    EXPECT_GE(pa.x, 5.f);
    // The delay of 0.24 s is 14.4 frames, so after frame 15 about 0.01 s of the 1 s move has
    // passed: a is near 5 + 5 * 0.01 = 5.05 and b near -10 + 20 * 0.01 = -9.8. Starting from a's
    // old position 0 would fail the lower bound.
    EXPECT_LT(pa.x, 5.2f);
    EXPECT_GE(pb.x, -10.f);
    EXPECT_LT(pb.x, -9.6f);
    // Delay and move take 1.24 s, or 74.4 frames, so they end in frame 75, which is 5 + 10 + 60.
    Frames(60);
    EXPECT_TRUE(Near(a->transform().position(), {10, 0, 0}));
    EXPECT_TRUE(Near(b->transform().position(), {10, 0, 0}));
}

TEST_F(TweenTest, RotateAroundTurnsAboutAWorldAxis) {
    GameObject* go = Object();
    go->transform().SetPosition({1, 2, 3});
    Tween::RotateAround(go, {0, 0, 1}, 90, kTime);
    Frames(kFramesToEnd);
    EXPECT_TRUE(Near(go->transform().right(), {0, 1, 0}));  // x turned towards y
    // The object spins in place: the axis runs through its own position, not through the world
    // origin, so it must not be carried along a circle.
    EXPECT_TRUE(Near(go->transform().position(), {1, 2, 3}));
}

TEST_F(TweenTest, RotationsTurnTheShortWayRound) {
    // A camera at -10 degrees of pitch reads back as 350; going to 18 must
    // tilt it 28 degrees, not swing it over the top.
    struct Case {
        float from, to;
    };
    // The shortest turns are 28, 40, 20 and 0 degrees. The last case asks for two full turns,
    // which is the same orientation, so the object has to stay still.
    for (const Case c : {Case{350, 18}, Case{10, -30}, Case{170, -170}, Case{0, 720}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        GameObject* go = Object();
        go->transform().SetEulerAngles({c.from, 0, 0});
        Tween::Rotate(go, {c.to, 0, 0}, kTime);
        float maxTurn = 0;
        const platform::Vec3 start = go->transform().forward();
        for (int i = 0; i < kFramesToEnd; ++i) {
            engine().Frame();
            // Pitch tilts the forward vector by the same angle, so the angle to the starting
            // forward vector is the turn made so far. It is sampled each frame because a swing the
            // long way round would end in the same place.
            const float cosTurn = glm::dot(start, go->transform().forward());
            // Rounding can push the dot product of two unit vectors just past 1, and acos would
            // then return NaN; the clamp prevents that.
            maxTurn = std::max(maxTurn, glm::degrees(std::acos(std::clamp(cosTurn, -1.f, 1.f))));
        }
        // std::remainder folds the difference into -180..180: 18 - 350 = -332 becomes 28.
        float shortest = std::fabs(std::remainder(c.to - c.from, 360.f));
        EXPECT_LE(maxTurn, shortest + 0.5f);
        GameObject* target = Object();
        target->transform().SetEulerAngles({c.to, 0, 0});
        // Directions are compared instead of angles, since one orientation can read back as
        // different numbers, such as -10 and 350.
        EXPECT_TRUE(Near(go->transform().forward(), target->transform().forward()));
    }
}

TEST_F(TweenTest, ColourAndVectorValuesGoThroughTheirSetters) {
    Color seen;
    Vec3 seenV{0};
    Tween::ColorTo(nullptr, Color(1, 0, 0, 1), Color(0, 0, 1, 0), kTime,
                   [&](const Color& c) { seen = c; });
    Tween::Value(nullptr, Vec3(0), Vec3(2, 4, 6), kTime, [&](const Vec3& v) { seenV = v; });
    Frames(15);
    EXPECT_GT(seen.r, 0.f);
    EXPECT_GT(seen.b, 0.f);
    // Red falls as 1 - k while blue rises as k, so their sum stays 1 at any progress and the check
    // needs no exact frame time. The vector check does the same with its y target being twice its
    // x target.
    EXPECT_NEAR(seen.r + seen.b, 1.f, 1e-4f);
    EXPECT_NEAR(seenV.y, 2 * seenV.x, 1e-4f);
    Frames(kFramesToEnd - 15);
    EXPECT_EQ(seen, Color(0, 0, 1, 0));
    EXPECT_TRUE(Near(seenV, {2, 4, 6}));
}

TEST_F(TweenTest, EasingCurves) {
    // Walks the enum by number, so a curve added between Linear and Punch is covered without
    // further work, while one placed after Punch would be left out.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::Punch); ++e) {
        SCOPED_TRACE(e);
        Ease ease = static_cast<Ease>(e);
        EXPECT_NEAR(EaseValue(ease, 0), 0.f, 1e-5f);
        // Punch is the one curve that ends where it began, at 0.
        EXPECT_NEAR(EaseValue(ease, 1), ease == Ease::Punch ? 0.f : 1.f, 1e-5f);
        // Outside 0..1 the progress is clamped.
        EXPECT_EQ(EaseValue(ease, -0.5f), EaseValue(ease, 0));
        EXPECT_EQ(EaseValue(ease, 1.5f), EaseValue(ease, 1));
    }
    struct Mid {
        Ease ease;
        float k, expected;
    };
    // The expected values come from the curve formulas, for example 2 * 0.25² = 0.125 for
    // InOutQuad and 1 - 0.5³ = 0.875 for OutCubic. OutBounce at 1 / 2.75 is its first touch of the
    // end value: 7.5625 / 2.75² = 1.
    const Mid mids[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InSine, 0.5f, 1 - std::cos(0.25f * 3.14159265f)},
        {Ease::OutBounce, 1 / 2.75f, 1.f},
        {Ease::Punch, 1 / 9.f, 1.f},
    };
    for (const Mid& m : mids) {
        SCOPED_TRACE(static_cast<int>(m.ease));
        EXPECT_NEAR(EaseValue(m.ease, m.k), m.expected, 1e-4f);
    }
    // Back and elastic overshoot the ends; punch goes out and comes back.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.f);
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.f);
    EXPECT_LT(std::abs(EaseValue(Ease::Punch, 0.95f)), 0.05f);
}

TEST_F(TweenTest, EaseAndCustomCurveShapeTheTween) {
    Probe eased, curved;
    eased.Start(0, 1, 0.5f).SetEase(Ease::OutQuad);
    // A step at half time makes the moment of the switch visible. The curve's result scales the
    // range, so the value can only be 0 or 10.
    curved.Start(0, 10, 0.5f).SetEase([](float k) { return k < 0.5f ? 0.f : 1.f; });
    // 14 frames are 0.233 s of 0.5 s, a progress of 0.467, which is still before the step.
    Frames(14);
    EXPECT_EQ(curved.value, 0.f);
    Frames(1);  // k = 0.5 within float rounding
    EXPECT_NEAR(eased.value, 0.75f, 1e-3f);
    EXPECT_EQ(curved.value, 10.f);
}

TEST_F(TweenTest, LoopsAndPingPong) {
    // Each kind of loop: when it completes (frames) and where it is left.
    struct Case {
        const char* name;
        void (*loop)(TweenRef&);
        int completesAtFrame;  // -1: never
        float endValue;
    };
    // A ping-pong loop counts there and back as one, hence two passes of kTime for each. With the
    // carried remainder the cases end in frames 59, 118, 59 and 89, not in multiples of 30. The
    // endValue of the endless cases is not read.
    const Case cases[] = {
        {"ping-pong once", [](TweenRef& r) { r.SetLoopPingPong(1); }, FramesFor(2 * kTime), 0},
        {"ping-pong twice", [](TweenRef& r) { r.SetLoopPingPong(2); }, FramesFor(4 * kTime), 0},
        {"ping-pong zero means once", [](TweenRef& r) { r.SetLoopPingPong(0); },
         FramesFor(2 * kTime), 0},
        {"ping-pong endless", [](TweenRef& r) { r.SetLoopPingPong(); }, -1, 0},
        {"restart three times", [](TweenRef& r) { r.SetLoopCount(3); }, FramesFor(3 * kTime), 1},
        {"restart endless", [](TweenRef& r) { r.SetLoopCount(-1); }, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe p;
        TweenRef r = p.Start(0, 1, kTime);
        c.loop(r);
        int limit = c.completesAtFrame > 0 ? c.completesAtFrame : 20 * kFramesToEnd;
        // Stopping one frame short and then stepping once pins the completion to an exact frame,
        // so ending early fails as well as ending late.
        Frames(limit - 1);
        EXPECT_EQ(p.completions, 0);
        EXPECT_TRUE(Tween::IsTweening(r.id()));
        Frames(1);
        if (c.completesAtFrame > 0) {
            EXPECT_EQ(p.completions, 1);
            EXPECT_FLOAT_EQ(p.value, c.endValue);
            EXPECT_FALSE(Tween::IsTweening(r.id()));
        } else {
            EXPECT_EQ(p.completions, 0);
            EXPECT_TRUE(Tween::IsTweening(r.id()));
            // An endless tween would otherwise go on calling into p after the probe has gone out
            // of scope at the end of this pass.
            Tween::Cancel(r.id());
        }
    }
}

TEST_F(TweenTest, PingPongGoesThereAndBack) {
    std::vector<float> trace;
    Tween::Value(nullptr, 0, 1, kTime, [&](float v) { trace.push_back(v); }).SetLoopPingPong(1);
    const int frames = FramesFor(2 * kTime);
    Frames(frames + 5);
    ASSERT_EQ(static_cast<int>(trace.size()), frames);  // nothing after the end
    // The frame that passes the turning point reports the far end itself, and the time left over
    // goes into the way back. That is why the round trip takes 59 frames and not 60, and why the
    // next value is already below 1.
    EXPECT_FLOAT_EQ(trace[kFramesToEnd - 1], 1.f);      // the far end, reached once
    EXPECT_LT(trace[kFramesToEnd], 1.f);
    for (int i = 1; i < kFramesToEnd; ++i)
        EXPECT_GT(trace[i], trace[i - 1]);
    for (int i = kFramesToEnd + 1; i < frames; ++i)
        EXPECT_LT(trace[i], trace[i - 1]);
    EXPECT_FLOAT_EQ(trace.back(), 0.f);
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensOnly) {
    struct Case {
        const char* name;
        bool unscaled;
        bool moves;
    };
    const Case cases[] = {{"scaled", false, false}, {"unscaled", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the tweens start, so the scaled ones get no time at all in the first 30
        // frames.
        Time::SetTimeScale(0);
        GameObject* go = Object();
        int calls = 0;
        Tween::Scale(go, {2, 2, 2}, kTime).SetIgnoreTimeScale(c.unscaled);
        Tween::DelayedCall(go, 0.2f, [&] { ++calls; }).SetIgnoreTimeScale(c.unscaled);
        Frames(kFramesToEnd);
        EXPECT_EQ(Near(go->transform().localScale(), {2, 2, 2}), c.moves);
        EXPECT_EQ(calls, c.moves ? 1 : 0);
        // Asking by object covers both the scale tween and the delayed call, so either one left
        // over makes this true.
        EXPECT_EQ(Tween::IsTweening(go), !c.moves);
        Time::SetTimeScale(1);
        // The scaled pair now runs its full length from the beginning, while the unscaled pair has
        // ended and must not fire a second time.
        Frames(kFramesToEnd);
        EXPECT_TRUE(Near(go->transform().localScale(), {2, 2, 2}));
        EXPECT_EQ(calls, 1);
        engine().DestroyImmediate(go);
    }
}

TEST_F(TweenTest, DelayedCallWithNoDelayFiresInTheNextTweensPhase) {
    Time::SetTimeScale(0);  // even with game time standing still
    int calls = 0;
    Tween::DelayedCall(nullptr, 0, [&] { ++calls; });
    // Even without a delay the callback must not run inside DelayedCall itself, so a caller can
    // finish its own work first.
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, CancelStopsWithoutCompletionUnlessAsked) {
    struct Case {
        const char* name;
        bool byObject;
        bool callOnComplete;
    };
    const Case cases[] = {{"by id", false, false},
                          {"by id, completing", false, true},
                          {"by object", true, false},
                          {"by object, completing", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Object("target");
        GameObject* other = Object("other");
        Probe p, bystander;
        TweenRef r = p.Start(0, 1, kTime, go);
        TweenRef bystanderRef = bystander.Start(0, 1, kTime, other);
        Frames(10);
        float frozen = p.value;
        if (c.byObject)
            Tween::Cancel(go, c.callOnComplete);
        else
            Tween::Cancel(r.id(), c.callOnComplete);
        EXPECT_FALSE(Tween::IsTweening(r.id()));
        EXPECT_FALSE(Tween::IsTweening(go));
        // Checked before the next frame: a completion that was asked for runs within Cancel, and
        // the tween already counts as ended by then.
        EXPECT_EQ(p.completions, c.callOnComplete ? 1 : 0);
        Frames(kFramesToEnd);
        EXPECT_EQ(p.value, frozen);  // never jumps to the end
        EXPECT_EQ(p.completions, c.callOnComplete ? 1 : 0);
        // The bystander has had 10 + 30 frames, more than the 30 it needs.
        EXPECT_EQ(bystander.completions, 1);  // the other object's tween ran on
        EXPECT_FALSE(Tween::IsTweening(bystanderRef.id()));
        engine().DestroyImmediate(go);
        engine().DestroyImmediate(other);
    }
}

TEST_F(TweenTest, CancelByObjectTakesEveryTweenOfThatObject) {
    GameObject* go = Object();
    TweenRef move = Tween::Move(go, {1, 0, 0}, kTime);
    // The delay keeps this tween waiting, as the delayed call below is too, so cancelling by
    // object must also find tweens that have not begun to move.
    TweenRef scale = Tween::Scale(go, {2, 2, 2}, kTime).SetDelay(1);
    TweenRef call = Tween::DelayedCall(go, 1, [] {});
    TweenRef loose = Tween::Value(nullptr, 0, 1, kTime, [](float) {});
    // Waiting tweens count as active and take up room in the pool.
    EXPECT_EQ(Tween::activeCount(), 4);
    Tween::Cancel(go);
    EXPECT_FALSE(Tween::IsTweening(move.id()));
    EXPECT_FALSE(Tween::IsTweening(scale.id()));
    EXPECT_FALSE(Tween::IsTweening(call.id()));
    EXPECT_TRUE(Tween::IsTweening(loose.id()));
    EXPECT_EQ(Tween::activeCount(), 1);
    Tween::Cancel(kNoTween);  // harmless
    Tween::Cancel(static_cast<GameObject*>(nullptr));
    EXPECT_FALSE(Tween::IsTweening(kNoTween));
}

TEST_F(TweenTest, StaleIdsNeverReachANewerTween) {
    Tween::Init(1);  // one slot: every tween reuses it
    Probe first, second;
    // 0.01 s is shorter than one frame, so the tween ends in the first frame and gives its slot
    // back.
    TweenRef a = first.Start(0, 1, 0.01f);
    Frames(1);
    ASSERT_EQ(first.completions, 1);
    TweenRef b = second.Start(0, 1, kTime);
    ASSERT_TRUE(b);
    EXPECT_NE(a.id(), b.id());
    EXPECT_FALSE(Tween::IsTweening(a.id()));
    // Asks for completion on purpose: a stale id that matched by slot alone would cancel the
    // second tween and run its callback.
    Tween::Cancel(a.id(), true);
    // A handle can be rebuilt from a bare id, so setters need the same check against stale ids as
    // Cancel does.
    TweenRef(a.id()).SetOnComplete([] { FAIL() << "stale id reached the new tween"; });
    EXPECT_TRUE(Tween::IsTweening(b.id()));
    Frames(kFramesToEnd);
    EXPECT_EQ(second.completions, 1);
    EXPECT_EQ(first.completions, 1);
}

TEST_F(TweenTest, IdsAreNeverTheEmptyValueOrZero) {
    Tween::Init(4);
    // 100 short tweens through 4 slots make the slots repeat many times, which is where an id
    // built from slot and reuse count could slip to zero or below.
    for (int i = 0; i < 100; ++i) {
        TweenRef r = Tween::DelayedCall(nullptr, 0, [] {});
        ASSERT_TRUE(r);
        EXPECT_GT(r.id(), 0);
        Frames(1);
    }
}

TEST_F(TweenTest, CompletionComesAfterTheFinalValueInStartOrder) {
    std::vector<std::string> events;
    GameObject* go = Object();
    // Declared ahead of the chain because the completion reads it by reference; the assignment is
    // done long before the callback runs in frame 30.
    TweenRef r;
    r = Tween::Move(go, {4, 0, 0}, kTime)
            .SetOnUpdate([&](float k) {
                // The exact comparison is intended: the last update has to report a progress of
                // precisely 1, not something close to it.
                if (k == 1) events.push_back("update 1");
            })
            .SetOnComplete([&, go] {
                EXPECT_TRUE(Near(go->transform().position(), {4, 0, 0}));
                EXPECT_FALSE(Tween::IsTweening(r.id()));
                EXPECT_FALSE(Tween::IsTweening(go));
                events.push_back("move done");
            });
    // Started second with the same duration, so both end in frame 30 and only the start order
    // decides which completion comes first.
    Tween::DelayedCall(nullptr, kTime, [&] { events.push_back("call done"); });
    Frames(kFramesToEnd);
    EXPECT_EQ(events, (std::vector<std::string>{"update 1", "move done", "call done"}));
}

TEST_F(TweenTest, OverCapacityLogsOneErrorAndTheGameGoesOn) {
    Tween::Init(3);
    EXPECT_EQ(Tween::capacity(), 3);
    Probe p[3];
    for (auto& probe : p)
        ASSERT_TRUE(probe.Start(0, 1, kTime));
    GameObject* go = Object();
    // A start beyond the capacity is refused, not queued: the object is still at the origin after
    // the others have ended.
    TweenRef over = Tween::Move(go, {1, 1, 1}, kTime);
    EXPECT_FALSE(over);
    EXPECT_EQ(over.id(), kNoTween);
    EXPECT_EQ(log.Count("3 tweens"), 1);
    // Setters on the empty tween do nothing.
    over.SetDelay(1).SetEase(Ease::OutBack).SetLoopPingPong().SetOnComplete([] {});
    EXPECT_EQ(Tween::activeCount(), 3);
    Frames(kFramesToEnd);
    for (auto& probe : p)
        EXPECT_EQ(probe.completions, 1);
    EXPECT_TRUE(Near(go->transform().position(), {0, 0, 0}));
    // Room again once they ended.
    EXPECT_TRUE(Tween::Move(go, {1, 1, 1}, kTime));
    Frames(kFramesToEnd);
    EXPECT_TRUE(Near(go->transform().position(), {1, 1, 1}));
    EXPECT_EQ(log.Count("3 tweens"), 1);
}

TEST_F(TweenTest, ACompletionMayStartATweenInAFullPool) {
    // With a single slot, the follow-up can only start if the finished tween gives up its slot
    // before its completion is called.
    Tween::Init(1);
    int chained = 0;
    Tween::DelayedCall(nullptr, 0.1f,
                       [&] { EXPECT_TRUE(Tween::DelayedCall(nullptr, 0.1f, [&] { ++chained; })); });
    // Two waits of 0.1 s take about 6 frames each, so 20 frames leave room for both.
    Frames(20);
    EXPECT_EQ(chained, 1);
    EXPECT_FALSE(log.Contains("tweens are in use"));
}

TEST_F(TweenTest, TweensOfADestroyedObjectEndSilently) {
    struct Case {
        const char* name;
        bool immediate;
    };
    for (const Case& c : {Case{"destroyed at frame end", false}, Case{"destroyed at once", true}}) {
        SCOPED_TRACE(c.name);
        GameObject* go = Object();
        // The setter reaches into the owner, as a UI fade does with its image.
        Transform* t = &go->transform();
        int completions = 0;
        TweenRef move = Tween::Move(go, {5, 0, 0}, kTime).SetOnComplete([&] { ++completions; });
        // The setter holds a bare pointer into the object, so calling it once more after the
        // object is gone would touch freed memory. The tween has to notice the loss of its owner
        // before it calls out.
        TweenRef fade = Tween::Alpha(go, 1, 0, kTime, [t](float a) {
                            t->SetLocalScale(Vec3(a));
                        }).SetOnComplete([&] { ++completions; });
        Frames(5);
        if (c.immediate)
            engine().DestroyImmediate(go);
        else
            engine().Destroy(go);
        Frames(kFramesToEnd);
        EXPECT_FALSE(Tween::IsTweening(move.id()));
        EXPECT_FALSE(Tween::IsTweening(fade.id()));
        // Losing the owner is not a completion, so neither callback may run.
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(Tween::activeCount(), 0);
    }
}

TEST_F(TweenTest, CallbacksMayCancelAndStartTweens) {
    // A tween cancelling itself from its update stops at once.
    Probe self;
    TweenRef selfRef = self.Start(0, 1, kTime);
    // The cancel comes from inside the tween's own update, so the pool must cope with an entry
    // ending while it is being processed.
    TweenRef(selfRef.id()).SetOnUpdate([&](float) { Tween::Cancel(selfRef.id()); });
    // The first tween of the frame cancels the second before its turn.
    Probe victim;
    int killerCalls = 0;
    TweenRef victimRef;
    // Has to be started before the victim, since tweens run in start order. It reads victimRef by
    // reference, which is filled in below before the first frame. On later frames it cancels an id
    // that is already dead, which must do nothing.
    Tween::Value(nullptr, 0, 1, kTime, [&](float) {
        ++killerCalls;
        Tween::Cancel(victimRef.id());
    });
    victimRef = victim.Start(0, 1, kTime);
    // A completion that starts a follow-up on the same object: it moves from
    // the next frame on.
    GameObject* go = Object();
    int followUpFrame = -1;
    Tween::Move(go, {1, 0, 0}, 0.01f).SetOnComplete([&, go] {
        // Started while the tweens of frame 1 are being run; it must not be picked up in that same
        // pass, so its first update is expected in frame 2.
        Tween::Move(go, {1, 5, 0}, kTime).SetOnUpdate([&](float) {
            if (followUpFrame < 0) followUpFrame = Time::frameCount();
        });
    });
    Frames(1);
    EXPECT_EQ(self.updates, 1);
    EXPECT_FALSE(Tween::IsTweening(selfRef.id()));
    EXPECT_EQ(victim.updates, 0);
    EXPECT_EQ(killerCalls, 1);
    EXPECT_EQ(followUpFrame, -1);
    // The follow-up runs in frames 2 to 31, and together with the frame above this reaches frame
    // 32.
    Frames(kFramesToEnd + 1);
    EXPECT_EQ(self.updates, 1);
    EXPECT_EQ(self.completions, 0);
    EXPECT_EQ(victim.completions, 0);
    EXPECT_EQ(followUpFrame, 2);
    EXPECT_TRUE(Near(go->transform().position(), {1, 5, 0}));
}

TEST_F(TweenTest, ASetterThatThrowsEndsOnlyItsTween) {
    Probe fine;
    fine.Start(0, 1, kTime);
    int calls = 0;
    TweenRef bad = Tween::Value(nullptr, 0, 1, kTime, [&](float) {
        ++calls;
        throw std::runtime_error("setter broke");
    });
    Frames(kFramesToEnd);
    // One call only: after the exception the tween is dropped, not tried again in the next frame,
    // and its message goes to the log.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Tween::IsTweening(bad.id()));
    EXPECT_TRUE(log.Contains("setter broke"));
    EXPECT_EQ(fine.completions, 1);
}

TEST_F(TweenTest, PlacementTweensNeedAnObject) {
    EXPECT_FALSE(Tween::Move(nullptr, {1, 0, 0}, 1));
    EXPECT_FALSE(Tween::Scale(nullptr, {1, 0, 0}, 1));
    // Each refused start logs its own line. Value tweens and delayed calls take a null owner, but
    // these two have nothing to move without an object, and they use up no slot.
    EXPECT_EQ(log.Count("needs a scene object"), 2);
    EXPECT_EQ(Tween::activeCount(), 0);
}
