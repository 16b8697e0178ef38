// 2D trigger contacts and point queries: the reward wheel's way of telling
// which sector passes the pointer.
#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace platform;
using namespace physics_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs 2D colliders through overlap, movement, disabling and destruction, and checks the contact
// lines each side receives. Circle builds the usual participant: a collider, an optional body and
// a Recorder. Tests move transforms between steps, and each Step compares the overlaps with the
// earlier ones to produce enter, stay or exit lines, which Take drains and Of filters by receiver.
// The point queries at the end need neither a body nor a step.
class Physics2D_ : public PhysicsTest {
protected:
    GameObject* Circle(const std::string& name, Vec2 at, float r, bool trigger, bool body,
                       int layer = 0) {
        GameObject* go = engine().CreateObject(name);
        go->SetLayer(layer);
        go->transform().SetPosition(Vec3(at, 0));
        auto* c = go->AddComponent<CircleCollider2D>();
        c->SetRadius(r);
        c->SetIsTrigger(trigger);
        if (body) go->AddComponent<Rigidbody2D>();
        go->AddComponent<Recorder>();
        return go;
    }
};

TEST_F(Physics2D_, WheelSectorsPassThePointerInTurn) {
    // Four sectors on a disc; the pointer sits above it and the disc turns
    // 15° a step, so each sector passes the pointer once per turn.
    GameObject* disc = engine().CreateObject("Disc");
    for (int i = 0; i < 4; ++i) {
        GameObject* s = engine().CreateObject("S" + std::to_string(i), &disc->transform());
        s->transform().SetLocalEulerAngles(Vec3(0, 0, -90.f * i));
        // The offset uses the rotation set just above, so the order matters. For S1, turning (0,
        // 2, 0) by -90° puts it at (2, 0, 0).
        s->transform().SetLocalPosition(s->transform().localRotation() * Vec3(0, 2, 0));
        auto* box = s->AddComponent<BoxCollider2D>();
        // The length leaves a gap between neighbours: the pointer touches a sector turned up to
        // 30° from the top, but at 45° it is clear of both, so sectors are entered one at a time.
        box->SetSize(Vec2(2.6f, 0.5f));
        box->SetIsTrigger(true);
        s->AddComponent<Recorder>();
    }
    Circle("Pointer", Vec2(0, 2.2f), 0.1f, false, true);
    std::vector<std::string> entered;
    // S0 touches at step 0, then S1, S2 and S3 enter at steps 4, 10 and 16, when each is 30° short
    // of the top. S0 returns at step 22 (330°), which is why it is expected twice.
    for (int step = 0; step < 24; ++step) {
        disc->transform().SetLocalEulerAngles(Vec3(0, 0, 15.f * step));
        Step();
    }
    for (const auto& l : Of(Take(), "Pointer"))
        if (l.find("TriggerEnter2D") != std::string::npos) entered.push_back(l);
    // Turning anticlockwise brings the sector at 90° clockwise of the top next.
    EXPECT_THAT(entered, ElementsAre("Pointer:TriggerEnter2D:S0", "Pointer:TriggerEnter2D:S1",
                                     "Pointer:TriggerEnter2D:S2", "Pointer:TriggerEnter2D:S3",
                                     "Pointer:TriggerEnter2D:S0"));
}

TEST_F(Physics2D_, EnterStayExitBalanceOverAPass) {
    GameObject* sector = Circle("Sector", Vec2(-3, 0), 0.5f, true, false);
    Circle("Pointer", Vec2(0, 0), 0.5f, false, true);
    // The radii sum to 1, so centres 0.5 apart touch and 3 apart do not. The positions give
    // nothing, enter, stay, stay, exit, nothing; the jump from -0.5 to 0.5 ends in overlap again,
    // so it counts as a stay.
    for (float x : {-3.f, -0.5f, -0.5f, 0.5f, 3.f, 3.f}) {
        sector->transform().SetPosition(Vec3(x, 0, 0));
        Step();
    }
    EXPECT_THAT(Of(Take(), "Sector"),
                ElementsAre("Sector:TriggerEnter2D:Pointer", "Sector:TriggerStay2D:Pointer",
                            "Sector:TriggerStay2D:Pointer", "Sector:TriggerExit2D:Pointer"));
}

struct Rule2D {
    const char* name;
    bool aTrigger, aBody, bTrigger, bBody;
    bool ignoreLayers;
    bool reports;
};

class Rules2D : public Physics2D_, public ::testing::WithParamInterface<Rule2D> {};

// Two circles of radius 1 with centres 1.5 apart overlap, so only the rules decide the outcome.
// Two steps give each side an enter and a stay, hence 2 lines.
TEST_P(Rules2D, PairsNeedATriggerABodyAndCollidingLayers) {
    const Rule2D& r = GetParam();
    if (r.ignoreLayers) Physics::IgnoreLayerCollision(5, 6);
    Circle("A", Vec2(0), 1, r.aTrigger, r.aBody, 5);
    Circle("B", Vec2(1.5f, 0), 1, r.bTrigger, r.bBody, 6);
    Step(2);
    auto all = Take();
    EXPECT_EQ(Of(all, "A").size(), r.reports ? 2u : 0u);
    EXPECT_EQ(Of(all, "B").size(), r.reports ? 2u : 0u);
}

// NoTrigger gives both sides a body and still expects silence, since solid pairs report no contact
// here. NoBody shows that two triggers are not enough without a body on either side.
INSTANTIATE_TEST_SUITE_P(
    Physics, Rules2D,
    ::testing::Values(Rule2D{"TriggerAndBody", true, false, false, true, false, true},
                      Rule2D{"BothTriggersOneBody", true, true, true, false, false, true},
                      Rule2D{"NoBody", true, false, true, false, false, false},
                      Rule2D{"NoTrigger", false, true, false, true, false, false},
                      Rule2D{"LayersIgnored", true, true, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics2D_, DisablingATouchingColliderExitsAtOnce) {
    GameObject* a = Circle("A", Vec2(0), 1, true, true);
    Circle("B", Vec2(1, 0), 1, false, false);
    Step();
    Take();
    // The exits arrive inside this call, to both sides, without waiting for a step.
    a->GetComponent<CircleCollider2D>()->SetEnabled(false);
    EXPECT_THAT(Take(), ElementsAre("A:TriggerExit2D:B", "B:TriggerExit2D:A"));
    Step(2);
    EXPECT_THAT(Take(), IsEmpty());
    a->GetComponent<CircleCollider2D>()->SetEnabled(true);
    engine().DestroyImmediate(a);    // destroyed while touching: only B hears of it
    EXPECT_THAT(Take(), IsEmpty());  // not re-entered yet: no step ran
    // A step after the destruction shows that re-enabling left no pending enter for an object that
    // is gone.
    Step();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Physics2D_, PointQueriesRespectShapeTurnAndLayer) {
    GameObject* bar = engine().CreateObject("Bar");
    bar->SetLayer(5);
    bar->transform().SetEulerAngles(Vec3(0, 0, 90));
    // Turned by 90°, the bar covers x within 0.25 and y within 2. The point (0, 1.9) therefore
    // hits and (1.9, 0) misses, the reverse of what an unturned box would give.
    bar->AddComponent<BoxCollider2D>()->SetSize(Vec2(4, 0.5f));  // upright after the turn
    Circle("Dot", Vec2(3, 0), 0.5f, false, false);
    EXPECT_EQ(Physics2D::OverlapPoint(Vec2(0, 1.9f)), bar->GetComponent<BoxCollider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint(Vec2(1.9f, 0)), nullptr);
    // The mask holds only bit 6 and the bar is on layer 5, so the same point now finds nothing.
    EXPECT_EQ(Physics2D::OverlapPoint(Vec2(0, 1.9f), 1u << 6), nullptr);
    EXPECT_EQ(Physics2D::OverlapPointAll(Vec2(3.4f, 0)).size(), 1u);
    // The query circle covers x from 0.2 to 2.8, just reaching the bar's edge at 0.25 and the
    // dot's at 2.5, though it contains neither centre.
    EXPECT_EQ(Physics2D::OverlapCircleAll(Vec2(1.5f, 0), 1.3f).size(), 2u);
}
