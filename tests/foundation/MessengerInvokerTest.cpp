/*
 * Checks the typed message bus and the delayed-call helper, mainly for the order of calls and for
 * changes made while calls are running. Messages go straight to the handlers inside Send, so those
 * tests need no frames. Delayed calls run from an engine object's update and need frames to be
 * stepped. Both kinds of test append to a list of strings and compare it whole, so a missing,
 * extra or misplaced call fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FoundationFixture.h"
#include "foundation/Invoker.h"
#include "foundation/Messenger.h"

using Common::Invoker;
using Common::Messenger;

namespace {

struct Ping {
    int n = 0;
};
struct Pong {};

// A plain function cannot capture the fixture's list, so it reaches it through this pointer, which
// is valid just while a MessengerTest exists.
std::vector<std::string>* gHeard = nullptr;
void FreeHandler(const Ping& p) {
    gHeard->push_back("free " + std::to_string(p.n));
}

struct Listener {
    std::string name;
    std::vector<std::string>* heard;
    void On(const Ping& p) { heard->push_back(name + " " + std::to_string(p.n)); }
};

class MessengerTest : public FoundationTest {
protected:
    MessengerTest() { gHeard = &heard; }
    ~MessengerTest() override { gHeard = nullptr; }
    std::vector<std::string> heard;
};

// A handler is identified by its owner and function, so adding it again neither doubles the call
// nor moves it: a stays first. Pong handlers hear nothing of a Ping, because lists are kept per
// message type.
TEST_F(MessengerTest, HandlersRunInOrderOncePerRegistration) {
    Listener a{"a", &heard}, b{"b", &heard};
    Messenger::Send(Ping{0});  // no list yet: nothing happens
    Messenger::AddListener(&a, &Listener::On);
    Messenger::AddListener<Ping>(&FreeHandler);
    Messenger::AddListener(&b, &Listener::On);
    Messenger::AddListener(&a, &Listener::On);  // already there
    Messenger::AddListener<Ping>(&FreeHandler);
    Messenger::AddListener<Pong>(&b, [&](const Pong&) { heard.push_back("pong"); });
    Messenger::Send(Ping{1});
    EXPECT_EQ(heard, (std::vector<std::string>{"a 1", "free 1", "b 1"}));

    heard.clear();
    Messenger::RemoveListener(&a, &Listener::On);
    Messenger::RemoveListener<Ping>(&FreeHandler);
    // The lambda was registered under b, so removing by owner a must leave it in place, as the
    // later "pong" confirms.
    Messenger::RemoveListener<Pong>(&a);  // not registered under a: no effect
    Messenger::Send(Ping{2});
    Messenger::Send(Pong{});
    EXPECT_EQ(heard, (std::vector<std::string>{"b 2", "pong"}));
}

TEST_F(MessengerTest, ChangesDuringSendTakeEffectSafely) {
    Listener late{"late", &heard}, removed{"removed", &heard};
    // The first handler changes the list being walked. A handler removed before its turn is
    // skipped at once, while an added one waits for the next Send. On that second Send late is
    // added again, but as it is already listed it runs once.
    Messenger::AddListener<Ping>(&heard, [&](const Ping& p) {
        heard.push_back("first " + std::to_string(p.n));
        Messenger::RemoveListener(&removed, &Listener::On);
        Messenger::AddListener(&late, &Listener::On);
    });
    Messenger::AddListener(&removed, &Listener::On);
    Messenger::Send(Ping{1});
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1"}));
    heard.clear();
    Messenger::Send(Ping{2});
    EXPECT_EQ(heard, (std::vector<std::string>{"first 2", "late 2"}));
}

class InvokerTest : public FoundationTest {
protected:
    std::vector<std::string> calls;
    // The text is copied into the closure because the call runs frames later, when the argument is
    // gone.
    std::function<void()> Note(const std::string& s) {
        return [this, s] { calls.push_back(s); };
    }
};

TEST_F(InvokerTest, CallsRunByRealTimeInSchedulingOrder) {
    engine().Frame();
    // The longest delay is scheduled first, so running in scheduling order alone would fail. That
    // order decides only between calls with equal delays, here the two at 0.1 s.
    Invoker::InvokeDelayed(Note("late"), 0.3f);
    Invoker::InvokeDelayed(Note("early"), 0.1f);
    Invoker::InvokeDelayed(Note("also early"), 0.1f);
    ASSERT_NE(engine().Find("_TavrelInvoker"), nullptr);
    Seconds(0.15);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "also early"}));
    Seconds(0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "also early", "late"}));
}

TEST_F(InvokerTest, RealTimeIgnoresTheTimeScale) {
    engine().Frame();
    platform::Time::SetTimeScale(0);
    Invoker::InvokeDelayed(Note("done"), 0.5f);
    // 28 frames are about 0.47 s and 33 are 0.55 s, on either side of the 0.5 s delay, although
    // game time stands still.
    Frames(28);
    EXPECT_TRUE(calls.empty());
    Frames(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"done"}));
    EXPECT_NEAR(Invoker::Instance()->RealDeltaTime(), 1.0 / 60, 1e-4);
}

// Even with zero delay, a call added during an update must not run in that same update. Otherwise
// a call that keeps rescheduling itself would never let the frame end.
TEST_F(InvokerTest, ACallScheduledByACallWaitsForTheNextFrame) {
    engine().Frame();
    int frameOfInner = -1;
    Invoker::InvokeDelayed(
        [&] {
            calls.push_back("outer");
            Invoker::InvokeDelayed([&] { frameOfInner = platform::Time::frameCount(); }, 0);
        },
        0);
    engine().Frame();  // the invoker's first update
    int outerFrame = platform::Time::frameCount();
    EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
    EXPECT_EQ(frameOfInner, -1);
    engine().Frame();
    EXPECT_EQ(frameOfInner, outerFrame + 1);
}

// Waiting calls may refer to objects of the old scene, so they go away with it. The 0.3 s wait is
// well past the 0.1 s delay, and the invoker object must not exist afterwards.
TEST_F(InvokerTest, ASceneChangeDropsWaitingCalls) {
    engine().RegisterScene("A", [] {});
    engine().RegisterScene("B", [] {});
    engine().LoadSceneNow("A");
    engine().Frame();
    Invoker::InvokeDelayed(Note("dropped"), 0.1f);
    engine().LoadSceneNow("B");
    Seconds(0.3);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(engine().Find("_TavrelInvoker"), nullptr);
}

}  // namespace
