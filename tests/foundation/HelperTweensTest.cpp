/*
 * Checks the timed callback sequence, the type and interface lookups, and the scaling and clearing
 * helpers for game objects. Sequences and tweens advance only when the engine runs frames, so each
 * test starts one, steps a known span and then reads the values. The Crt sequence follows scaled
 * time while the tweens ignore it, and tests set the time scale to tell the two apart. Small
 * components declared here serve as hosts and as lookup targets.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FoundationFixture.h"
#include "foundation/Helper.h"
#include "foundation/TransformEx.h"
#include "foundation/Tweens.h"

using Common::RTHelper::Helper;
using Common::Tweens::Tweens;

namespace foundation_test {

// Something some components can do, and a few kinds that do it.
struct IOpenable {
    virtual ~IOpenable() = default;
    virtual void Open() = 0;
};
// The interface is a second base beside Component, so a lookup has to cast across from the
// component to IOpenable; the two pointers need not have the same address.
class Door : public platform::Component, public IOpenable {
    BREAKIN_COMPONENT(Door)
public:
    void Open() override {}
};
// Declares nothing of its own and gets Open through Door, so it shows that both lookups also find
// indirect implementers.
class VaultDoor : public Door {
    BREAKIN_COMPONENT(VaultDoor)
};
class Wall : public platform::Component {
    BREAKIN_COMPONENT(Wall)
};

}  // namespace foundation_test

// The components sit in a named namespace because the type lookup reports qualified names, and the
// test expects exactly these back.
BREAKIN_REGISTER_COMPONENT(foundation_test::Door)
BREAKIN_REGISTER_COMPONENT(foundation_test::VaultDoor)
BREAKIN_REGISTER_COMPONENT(foundation_test::Wall)

namespace {

using foundation_test::Door;
using foundation_test::IOpenable;
using foundation_test::VaultDoor;
using foundation_test::Wall;

class Host : public platform::Component {
    BREAKIN_COMPONENT(Host)
};

class HelperTest : public FoundationTest {
protected:
    // Runs one sequence to its end and returns each fraction it passed. The callback holds a
    // reference to the local list, so the span stepped has to outlast the sequence; the extra 0.2
    // s sees to that and would also reveal surplus calls.
    std::vector<float> Run(float time) {
        auto* host = engine().CreateObject("host")->AddComponent<Host>();
        engine().Frame();
        std::vector<float> seen;
        platform::Sequences::Start(host, Helper::Crt(time, [&](float f) { seen.push_back(f); }));
        Seconds(time + 0.2);
        return seen;
    }
};

// With no duration there is no fraction to compute: the callback gets the final value once, and no
// 0 before it.
TEST_F(HelperTest, CrtWithZeroTimeCallsOnceWithOne) {
    EXPECT_EQ(Run(0), (std::vector<float>{1.f}));
}

TEST_F(HelperTest, CrtFeedsARisingFractionAndEndsWithExactlyOne) {
    std::vector<float> seen = Run(0.25f);
    ASSERT_GE(seen.size(), 15u);  // about one call per frame of 1/60 s
    EXPECT_EQ(seen.front(), 0.f);
    EXPECT_EQ(seen.back(), 1.f);
    // The closing call with 1 must not follow a frame that already reached 1, or the callback
    // would see the end twice.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1.f), 1);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "strictly rising";
}

TEST_F(HelperTest, CrtFollowsScaledTime) {
    auto* host = engine().CreateObject("host")->AddComponent<Host>();
    engine().Frame();
    // Each Seconds(0.3) steps 19 frames, worth about 0.16 s at half speed. After the first the
    // 0.25 s are not over; after the second, at about 0.32 s, they are.
    platform::Time::SetTimeScale(0.5f);
    float last = -1;
    platform::Sequences::Start(host, Helper::Crt(0.25f, [&](float f) { last = f; }));
    Seconds(0.3);
    EXPECT_LT(last, 1.f) << "half speed: not done after 0.3 s";
    Seconds(0.3);
    EXPECT_EQ(last, 1.f);
}

// The base type itself counts among its inheritors, in no fixed order. Interfaces on an object
// come in the order the components were added, with Wall left out, and a null object gives an
// empty list.
TEST_F(HelperTest, InheritorTypesAndInterfaces) {
    auto types = Helper::FindInheritorTypes<Door>();
    std::vector<std::string> names;
    for (auto* t : types)
        names.push_back(t->fullName);
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("foundation_test::Door",
                                                       "foundation_test::VaultDoor"));

    auto* go = engine().CreateObject("gate");
    auto* door = go->AddComponent<Door>();
    go->AddComponent<Wall>();
    auto* vault = go->AddComponent<VaultDoor>();
    auto found = Helper::GetInterfaces<IOpenable>(go);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], static_cast<IOpenable*>(door));
    EXPECT_EQ(found[1], static_cast<IOpenable*>(vault));
    EXPECT_TRUE(Helper::GetInterfaces<IOpenable>(nullptr).empty());
}

class TweensTest : public FoundationTest {};

TEST_F(TweensTest, ScaleInAndOutRunOnUnscaledTime) {
    // With the time scale at 0, tweens on scaled time would never move or call their completion
    // callback.
    platform::Time::SetTimeScale(0);
    auto* go = engine().CreateObject("panel");
    int done = 0;
    Tweens::ScaleIn(go, 0.2f, 2.f, [&] { ++done; });
    engine().Frame();
    EXPECT_LT(go->transform().localScale().x, 2.f);
    Seconds(0.25);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 2.f);

    // A null completion callback is allowed, and the end scale need not be zero.
    Tweens::ScaleOut(go, 0.2f, 0.5f, nullptr);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(go->transform().localScale().y, 0.5f);

    auto* plain = engine().CreateObject("plain");
    // The starting scale of 3 must be discarded: after one frame the object is below 1, and
    // without a given target it ends at 1.
    plain->transform().SetLocalScale(platform::Vec3(3));
    Tweens::ScaleIn(plain, 0.1f);
    engine().Frame();
    EXPECT_LT(plain->transform().localScale().x, 1.f) << "starts from nothing";
    Seconds(0.15);
    EXPECT_FLOAT_EQ(plain->transform().localScale().z, 1.f);
}

TEST_F(TweensTest, ScaleOutAndDestroyRemovesTheObject) {
    auto* go = engine().CreateObject("popup");
    auto* host = go->AddComponent<Host>();
    // The handle turns false once the object is destroyed, whereas the raw pointer would be left
    // dangling. The object has to survive the first 0.2 s, while it still shrinks, and be gone
    // after the second wait.
    platform::Ref<platform::GameObject> ref(go);
    Tweens::ScaleOutAndDestroy(host);
    Seconds(0.2);
    ASSERT_TRUE(ref);
    Seconds(0.15);
    EXPECT_FALSE(ref);
}

TEST_F(TweensTest, TransformClearDestroysDirectChildren) {
    auto* parent = engine().CreateObject("list");
    std::vector<platform::Ref<platform::GameObject>> kids;
    for (int i = 0; i < 3; ++i) {
        auto* child = engine().CreateObject("item", &parent->transform());
        engine().CreateObject("grandchild", &child->transform());
        kids.emplace_back(child);
    }
    // The same transform is returned so that calls can be chained. The children are checked after
    // one more frame, which gives the destruction time to complete; the parent itself must stay.
    EXPECT_EQ(&Common::TransformEx::Clear(parent->transform()), &parent->transform());
    engine().Frame();
    EXPECT_EQ(parent->transform().childCount(), 0u);
    for (auto& k : kids)
        EXPECT_FALSE(k);
    EXPECT_NE(engine().Find("list"), nullptr);
}

}  // namespace
