// Contact callbacks: which pairs report, in what order and how often, and
// what happens when one side goes away during contact or inside a callback.
#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "platform/physics/Physics.h"

using namespace platform;
using namespace physics_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Compares the contact callbacks heard by pairs of boxes, logged as lines such as
// A:TriggerEnter:B, with the exact sequence expected as they meet, stay together and part.
// Recorder components write the lines, Take hands them over and empties the log, and Of picks the
// lines of one object. The parameterised suites run one fixed motion or action over a table of
// cases; the single tests cover scene changes from inside a callback, collision data, sleep and
// stopped time. Lines not wanted in a check must be taken out beforehand, or they count towards
// it.
enum class Kind { None, Kinematic, Dynamic };

// The two properties that decide whether a pair reports, and with which family of callbacks.
struct Side {
    bool trigger;
    Kind body;
};

// The callbacks one side gets when the other comes in for three steps and
// leaves again.
std::vector<std::string> Expected(const std::string& self, const std::string& other,
                                  const std::string& family) {
    // An empty family stands for a pair that must stay silent, so the expected log is empty too.
    if (family.empty()) return {};
    // Three touching steps make one Enter and two Stays, and the Exit falls in the first step
    // apart. For A, B and Trigger the first line is A:TriggerEnter:B.
    return {self + ":" + family + "Enter:" + other, self + ":" + family + "Stay:" + other,
            self + ":" + family + "Stay:" + other, self + ":" + family + "Exit:" + other};
}

}  // namespace

class ContactEvents : public PhysicsTest {
public:
    GameObject* MakeSide(const std::string& name, const Side& s, const Vec3& pos) {
        GameObject* go = Box(name, pos, Vec3(1), s.trigger);
        // Kind::None leaves the object without a body, so it counts as static. Gravity is off for
        // the others, so they do not sink out of line between steps.
        if (s.body != Kind::None) Body(go, s.body == Kind::Kinematic, false);
        return go;
    }
    // Steps with a placed at each x in turn (b stays at the origin); both are
    // put back each step so pushes from contacts do not move them.
    void Run(GameObject* a, GameObject* b, std::initializer_list<float> xs) {
        // Positions are set before each step, so every x in the list stands for exactly one step
        // of contact testing.
        for (float x : xs) {
            a->transform().SetPosition(Vec3(x, 0, 0));
            b->transform().SetPosition(Vec3(0));
            Step();
        }
    }
};

struct PairCase {
    const char* name;
    Side a, b;
    const char* family;  // "Trigger", "Collision" or "" (no callbacks)
};

// Runs each pair through the same approach and retreat, so the rows of the table differ only in
// the two sides.
class PairKinds : public ContactEvents, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairKinds, EnterStayExitOncePerStepOnBothSides) {
    const PairCase& c = GetParam();
    GameObject* b = MakeSide("B", c.b, Vec3(0));
    GameObject* a = MakeSide("A", c.a, Vec3(-5, 0, 0));
    // Unit boxes at x 0.5 and 0 overlap by half, and at -5 they are well apart. The second -5 at
    // the end shows that the exit is not repeated.
    Run(a, b, {-5, 0.5f, 0.5f, 0.5f, -5, -5});
    auto all = Take();
    // Each side is checked on its own, so this test does not fix which of the two hears a callback
    // first.
    EXPECT_EQ(Of(all, "A"), Expected("A", "B", c.family));
    EXPECT_EQ(Of(all, "B"), Expected("B", "A", c.family));
}

// The rows follow two rules. A pair with a trigger reports when at least one side has a body of
// either kind; a pair of solids reports when at least one side is dynamic.
INSTANTIATE_TEST_SUITE_P(
    Physics, PairKinds,
    ::testing::Values(
        PairCase{
            "KinematicTriggerOverStatic", {true, Kind::Kinematic}, {false, Kind::None}, "Trigger"},
        PairCase{"StaticTriggerAndDynamic", {false, Kind::Dynamic}, {true, Kind::None}, "Trigger"},
        PairCase{"KinematicTriggerAndStaticTrigger",
                 {true, Kind::Kinematic},
                 {true, Kind::None},
                 "Trigger"},
        PairCase{
            "DynamicTriggerAndDynamic", {true, Kind::Dynamic}, {false, Kind::Dynamic}, "Trigger"},
        PairCase{"KinematicSolidAndKinematicTrigger",
                 {false, Kind::Kinematic},
                 {true, Kind::Kinematic},
                 "Trigger"},
        PairCase{"StaticTriggerAndStaticSolid", {true, Kind::None}, {false, Kind::None}, ""},
        PairCase{"StaticTriggers", {true, Kind::None}, {true, Kind::None}, ""},
        PairCase{"KinematicSolidAndStatic", {false, Kind::Kinematic}, {false, Kind::None}, ""},
        PairCase{"KinematicSolids", {false, Kind::Kinematic}, {false, Kind::Kinematic}, ""},
        PairCase{"DynamicAndStatic", {false, Kind::Dynamic}, {false, Kind::None}, "Collision"},
        PairCase{
            "DynamicAndKinematic", {false, Kind::Dynamic}, {false, Kind::Kinematic}, "Collision"},
        PairCase{"DynamicAndDynamic", {false, Kind::Dynamic}, {false, Kind::Dynamic}, "Collision"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a listener of a single callback ------------------------------------------

// Components that override one contact callback each, and nothing else.
std::vector<std::string> gHeard;
// The callback's name is used twice: to override the method and, through #Callback, as the text
// pushed to gHeard. The override keyword makes a wrong name or argument type fail to compile.
#define HEARS_ONLY(Name, Callback, Arg)                              \
    class Name : public Component {                                  \
        BREAKIN_COMPONENT(Name)                                      \
    public:                                                          \
        void Callback(Arg) override { gHeard.push_back(#Callback); } \
    };
// Trigger callbacks receive the other collider, while collision callbacks receive a Collision,
// hence the differing third argument.
HEARS_ONLY(HearsTriggerEnter, OnTriggerEnter, Collider&)
HEARS_ONLY(HearsTriggerStay, OnTriggerStay, Collider&)
HEARS_ONLY(HearsTriggerExit, OnTriggerExit, Collider&)
HEARS_ONLY(HearsCollisionEnter, OnCollisionEnter, const Collision&)
HEARS_ONLY(HearsCollisionStay, OnCollisionStay, const Collision&)
HEARS_ONLY(HearsCollisionExit, OnCollisionExit, const Collision&)
#undef HEARS_ONLY

struct OneCallbackCase {
    const char* name;
    bool trigger;  // a kinematic trigger over a static box, else a dynamic box
    // Attaches the listener under test. It is a function because the object does not exist yet
    // when the table is built.
    std::function<void(GameObject*)> add;
    // The callback names in the order heard, repeats included.
    std::vector<std::string> heard;
};

// Checks that overriding one callback is enough to receive it, without having to implement the
// rest of its family.
class OneCallback : public ContactEvents, public ::testing::WithParamInterface<OneCallbackCase> {};

TEST_P(OneCallback, IsHeardWithoutTheOthers) {
    const OneCallbackCase& c = GetParam();
    // The list is global and outlives a test, so names from an earlier case would otherwise be
    // counted here.
    gHeard.clear();
    // The last argument keeps the Recorder off both boxes, which leaves the component added below
    // as the sole listener of the pair.
    GameObject* b = Box("B", Vec3(0), Vec3(1), false, 0, false);
    GameObject* a = Box("A", Vec3(-5, 0, 0), Vec3(1), c.trigger, 0, false);
    // The flag does double duty: a trigger gets a kinematic body, a solid a dynamic one, since a
    // kinematic solid over a static box would not report.
    Body(a, c.trigger, false);
    c.add(a);
    Run(a, b, {-5, 0.5f, 0.5f, 0.5f, -5, -5});
    EXPECT_EQ(gHeard, c.heard);
}

// Wraps the choice of component type in a plain function object, so listeners of different classes
// fit in one table column.
template <class T>
std::function<void(GameObject*)> Add() {
    return [](GameObject* go) { go->AddComponent<T>(); };
}

// The trigger flag has to match the family of the listener, or nothing would be heard. The Stay
// rows list two entries because the pair touches for three steps and the first is the enter.
INSTANTIATE_TEST_SUITE_P(
    Physics, OneCallback,
    ::testing::Values(
        OneCallbackCase{"TriggerEnter", true, Add<HearsTriggerEnter>(), {"OnTriggerEnter"}},
        OneCallbackCase{
            "TriggerStay", true, Add<HearsTriggerStay>(), {"OnTriggerStay", "OnTriggerStay"}},
        OneCallbackCase{"TriggerExit", true, Add<HearsTriggerExit>(), {"OnTriggerExit"}},
        OneCallbackCase{"CollisionEnter", false, Add<HearsCollisionEnter>(), {"OnCollisionEnter"}},
        OneCallbackCase{"CollisionStay",
                        false,
                        Add<HearsCollisionStay>(),
                        {"OnCollisionStay", "OnCollisionStay"}},
        OneCallbackCase{"CollisionExit", false, Add<HearsCollisionExit>(), {"OnCollisionExit"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- one side goes away while touching ---------------------------------------

struct LeaveCase {
    const char* name;
    bool solid;  // a dynamic solid A instead of a kinematic trigger A
    // Ends the contact in some way. The fixture is passed in for cases that need the engine to
    // destroy something.
    std::function<void(ContactEvents&, GameObject* a)> act;
    // Callbacks right after the action, then during the next step.
    std::vector<std::string> atOnce, nextStep;
};

// Separates what is reported during the action itself from what waits for the next step, and then
// demands silence.
class Leaving : public ContactEvents, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leaving, ExitsGoOutOnceToWhatIsStillActive) {
    const LeaveCase& c = GetParam();
    GameObject* b = Box("B", Vec3(0));
    GameObject* a = Box("A", Vec3(0.5f, 0, 0), Vec3(1), !c.solid);
    // A trigger A gets a kinematic body and a solid A a dynamic one, so both kinds report against
    // the static B.
    Body(a, !c.solid, false);
    Step();
    auto entered = Take();
    // Without both enters there would be no contact to leave, so the test stops here instead of
    // failing later in a confusing way.
    ASSERT_EQ(entered.size(), 2u);  // both entered

    // The action may destroy A at once, which would leave the raw pointer dangling. The Ref yields
    // null in that case, and the repositioning below is skipped.
    Ref<GameObject> aRef = a;
    c.act(*this, a);
    EXPECT_EQ(Take(), c.atOnce);
    // Contacts push a solid A away: put both back so the pair stays touching.
    if (GameObject* still = aRef.Get()) still->transform().SetPosition(Vec3(0.5f, 0, 0));
    b->transform().SetPosition(Vec3(0));
    Step();
    EXPECT_EQ(Take(), c.nextStep);
    // Three more steps catch an exit that is sent again or a pair that enters anew.
    Step(3);
    EXPECT_THAT(Take(), IsEmpty());
}

// The logs are compared as whole lists, so the order counts as well: where both sides hear
// something, B's line comes before A's.
INSTANTIATE_TEST_SUITE_P(
    Physics, Leaving,
    ::testing::Values(
        LeaveCase{"ColliderDisabled",
                  false,
                  [](ContactEvents&, GameObject* a) {
                      // Only the collider goes, so A itself is still active and hears its own
                      // exit. Deactivating the whole object, as in a later row, leaves just B's
                      // line.
                      a->GetComponent<BoxCollider>()->SetEnabled(false);
                  },
                  {"B:TriggerExit:A", "A:TriggerExit:B"},
                  {}},
        LeaveCase{"SolidColliderDisabled",
                  true,
                  [](ContactEvents&, GameObject* a) {
                      // The same action on a solid pair must give the Collision family, with the
                      // same timing and order.
                      a->GetComponent<BoxCollider>()->SetEnabled(false);
                  },
                  {"B:CollisionExit:A", "A:CollisionExit:B"},
                  {}},
        LeaveCase{"ObjectDeactivated",
                  false,
                  [](ContactEvents&, GameObject* a) { a->SetActive(false); },
                  {"B:TriggerExit:A"},
                  {}},
        LeaveCase{"ObjectDestroyedAtOnce",
                  false,
                  [](ContactEvents& t, GameObject* a) { t.engine().DestroyImmediate(a); },
                  {"B:TriggerExit:A"},
                  {}},
        // Destroy waits for the end of the frame: the step still sees A (its
        // own components, being destroyed, are quiet).
        LeaveCase{"ObjectDestroyedAtFrameEnd",
                  false,
                  [](ContactEvents& t, GameObject* a) { t.engine().Destroy(a); },
                  {},
                  {"B:TriggerStay:A", "B:TriggerExit:A"}},
        LeaveCase{"SolidObjectDestroyedAtFrameEnd",
                  true,
                  [](ContactEvents& t, GameObject* a) { t.engine().Destroy(a); },
                  {},
                  {"B:CollisionStay:A", "B:CollisionExit:A"}},
        LeaveCase{"ColliderDestroyedAtFrameEnd",
                  false,
                  [](ContactEvents& t, GameObject* a) {
                      // Here A outlives its collider, so its Recorder keeps listening and gets the
                      // last stay and the exit, unlike in the rows that destroy the whole object.
                      t.engine().Destroy(a->GetComponent<BoxCollider>());
                  },
                  {},
                  {"B:TriggerStay:A", "A:TriggerStay:B", "B:TriggerExit:A", "A:TriggerExit:B"}},
        // Without its body the trigger is static, and static pairs do not report.
        LeaveCase{
            "BodyDisabled",
            false,
            [](ContactEvents&, GameObject* a) { a->GetComponent<Rigidbody>()->SetEnabled(false); },
            {},
            {"B:TriggerExit:A", "A:TriggerExit:B"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactEvents, ReenabledColliderEntersAgain) {
    Box("B", Vec3(0));
    GameObject* a = Box("A", Vec3(0.5f, 0, 0), Vec3(1), true);
    Body(a, true);
    Step();
    auto* box = a->GetComponent<BoxCollider>();
    // Disabling sends the exits straight away, and the Take further down discards them together
    // with the first enters.
    box->SetEnabled(false);
    Step();
    Take();
    box->SetEnabled(true);
    Step();
    // The boxes never moved apart, yet this must be an Enter and not a Stay: switching the
    // collider off ended the earlier contact.
    EXPECT_THAT(Of(Take(), "A"), ElementsAre("A:TriggerEnter:B"));
}

// ---- callbacks that change the scene -------------------------------------------

TEST_F(ContactEvents, DeactivatingAnotherInsideACallbackDropsItsPendingEnter) {
    // Three units wide, so at x 0 it spans -1.5 to 1.5 and meets both B and C in the same step. At
    // -5 it touches neither.
    GameObject* a = Box("A", Vec3(-5, 0, 0), Vec3(3, 1, 1), true);
    Body(a, true);
    Box("B", Vec3(-0.8f, 0, 0));
    GameObject* c = Box("C", Vec3(0.8f, 0, 0));
    a->GetComponent<Recorder>()->hook = [&](Recorder&, const std::string& kind,
                                            const std::string& other) {
        // Both branches switch off C. If B's enter comes first, C's is still pending and must be
        // dropped; if C's comes first, C goes away in the middle of its own contact.
        if (kind == "TriggerEnter" && other == "B") c->SetActive(false);
        if (kind == "TriggerEnter" && other == "C") c->SetActive(false);
    };
    Step();
    a->transform().SetPosition(Vec3(0));
    // One step for the enters and one for the stays, which is what B's log is checked for at the
    // end.
    Step(2);
    auto all = Take();
    // Whichever of B and C comes first, C never reports and A's view stays
    // consistent: every enter it saw is matched by stays or an exit.
    EXPECT_THAT(Of(all, "C"), IsEmpty());
    auto aLines = Of(all, "A");
    ASSERT_FALSE(aLines.empty());
    int cEnter = 0, cExit = 0;
    for (auto& l : aLines) {
        // A comparison adds 0 or 1, so these are counts of matching lines.
        cEnter += l == "A:TriggerEnter:C";
        cExit += l == "A:TriggerExit:C";
    }
    // Both are 0 if B came first and both are 1 if C did; an enter without its exit would mean A
    // still believes it touches C.
    EXPECT_EQ(cEnter, cExit);
    // B is not part of the change, so its sequence must be the ordinary one, with nothing lost or
    // repeated.
    EXPECT_THAT(Of(all, "B"), ElementsAre("B:TriggerEnter:A", "B:TriggerStay:A"));
}

TEST_F(ContactEvents, DestroyingEitherSideInsideItsEnterIsSafeAndBalanced) {
    for (bool destroySelf : {false, true}) {
        SCOPED_TRACE(destroySelf ? "destroys itself" : "destroys the other");
        GameObject* b = Box("B", Vec3(0));
        GameObject* a = Box("A", Vec3(0.5f, 0, 0), Vec3(1), true);
        Body(a, true);
        // Both sides carry the hook, since the order of the callbacks is not assumed: whichever
        // hears its enter first does the destroying.
        for (GameObject* go : {a, b})
            go->GetComponent<Recorder>()->hook =
                [&, go, destroySelf](Recorder&, const std::string& kind, const std::string&) {
                    if (kind != "TriggerEnter") return;
                    // The hook captures go and destroySelf by value because each side needs its
                    // own go, which is gone once the loop moves on.
                    GameObject* victim = destroySelf ? go : (go == a ? b : a);
                    engine().DestroyImmediate(victim);
                };
        Step(3);
        auto all = Take();
        // Exactly one side got its enter; the other side saw nothing, or an
        // exit only if it had entered.
        ASSERT_FALSE(all.empty());
        int enters = 0, exits = 0;
        for (auto& l : all) {
            enters += l.find("TriggerEnter") != std::string::npos;
            exits += l.find("TriggerExit") != std::string::npos;
        }
        EXPECT_EQ(enters, 1);
        // If the hearer destroys the other side, it had entered and is owed an exit. If it
        // destroys itself, the survivor never entered and must hear nothing.
        EXPECT_EQ(exits, destroySelf ? 0 : 1);
        // The pair must also be gone from the world's own list, not merely silent.
        EXPECT_EQ(world().touchingPairCount(), 0u);
        for (auto* go : engine().Roots())
            engine().DestroyImmediate(go);
    }
}

// ---- what a collision carries ------------------------------------------------------

TEST_F(ContactEvents, FallingBoxLandsWithContactsFacingEachSide) {
    // The floor's top is at y 0 and the box's underside starts at 0.5, so it lands after about
    // 0.32 s with a speed near 3.1.
    GameObject* floor = Box("Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* box = Box("Box", Vec3(0, 1, 0));
    Rigidbody* rb = Body(box, false);
    Collision boxSaw, floorSaw;
    box->GetComponent<Recorder>()->hook = [&](Recorder& r, const std::string& kind,
                                              const std::string&) {
        // Copied on the enter alone, so the checks below concern the landing and not the stays
        // that follow.
        if (kind == "CollisionEnter") boxSaw = r.lastCollision;
    };
    floor->GetComponent<Recorder>()->hook = [&](Recorder& r, const std::string& kind,
                                                const std::string&) {
        if (kind == "CollisionEnter") floorSaw = r.lastCollision;
    };
    Step(60);
    auto all = Take();
    ASSERT_FALSE(Of(all, "Box").empty());
    EXPECT_EQ(Of(all, "Box").front(), "Box:CollisionEnter:Floor");
    // One enter and no exit over 60 steps: a small bounce or jitter on landing would show up in
    // these counts.
    EXPECT_EQ(std::count(all.begin(), all.end(), "Box:CollisionEnter:Floor"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "Box:CollisionExit:Floor"), 0);

    ASSERT_GT(boxSaw.contactCount(), 0);
    EXPECT_EQ(boxSaw.collider(), floor->GetComponent<BoxCollider>());
    // The floor has no body, so there is none to return; gameObject then gives the floor itself.
    EXPECT_EQ(boxSaw.rigidbody(), nullptr);
    EXPECT_EQ(boxSaw.gameObject(), floor);
    EXPECT_EQ(floorSaw.rigidbody(), rb);
    EXPECT_EQ(floorSaw.gameObject(), box);
    for (const ContactPoint& p : boxSaw.contacts) {
        EXPECT_NEAR(p.normal.y, 1, 1e-3);  // from the floor towards the box
        EXPECT_NEAR(p.point.y, 0, 0.02);
        EXPECT_EQ(p.thisCollider.Get(), box->GetComponent<BoxCollider>());
    }
    for (const ContactPoint& p : floorSaw.contacts)
        EXPECT_NEAR(p.normal.y, -1, 1e-3);
    EXPECT_GT(boxSaw.relativeVelocity.y, 1);  // the floor rises towards the falling box
    // Each side sees the other's motion relative to itself, so the two velocities are mirror
    // images.
    EXPECT_NEAR(floorSaw.relativeVelocity.y, -boxSaw.relativeVelocity.y, 1e-4);
    EXPECT_GT(boxSaw.impulse.y, 0);  // pushed up
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
}

TEST_F(ContactEvents, RestingPairGoesQuietWhileAsleepAndResumesOnWake) {
    Box("Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    // Starts 0.1 above its resting height, so it really lands before it settles.
    GameObject* box = Box("Box", Vec3(0, 0.6f, 0));
    Rigidbody* rb = Body(box, false);
    Step(250);  // lands, settles, falls asleep (2 s at rest)
    ASSERT_TRUE(rb->IsSleeping());
    Take();
    Step(5);
    EXPECT_THAT(Take(), IsEmpty());  // no stays and no exit while asleep
    rb->WakeUp();
    Step();
    // The contact was kept through the sleep, so it goes on with a Stay. An Enter here would mean
    // that the pair had been forgotten.
    EXPECT_THAT(Of(Take(), "Box"), ElementsAre("Box:CollisionStay:Floor"));
}

TEST_F(ContactEvents, PartsOfABodyReportToTheirObjectAndToTheBody) {
    // The tool has a body and a Recorder but no collider of its own, so anything it hears must
    // come through its child.
    GameObject* tool = engine().CreateObject("Tool");
    tool->AddComponent<Recorder>();
    Body(tool, true);
    GameObject* head = Box("Head", Vec3(-5, 0, 0), Vec3(1), true);
    head->transform().SetParent(&tool->transform());
    Box("Cube", Vec3(0));
    Step();
    // Moves the parent by 5, which carries the head from x -5 to 0. The step before this one made
    // sure the two started apart.
    tool->transform().SetPosition(Vec3(5, 0, 0));  // head now over the cube
    Step();
    auto all = Take();
    EXPECT_THAT(Of(all, "Head"), ElementsAre("Head:TriggerEnter:Cube"));
    // The callback reaches the head's object and also the object that holds the body, each of them
    // once.
    EXPECT_THAT(Of(all, "Tool"), ElementsAre("Tool:TriggerEnter:Cube"));
    // The cube is told about the collider that touched it, so it names Head and hears nothing
    // separate for Tool.
    EXPECT_THAT(Of(all, "Cube"), ElementsAre("Cube:TriggerEnter:Head"));
}

TEST_F(ContactEvents, OnlyEnabledComponentsHearContacts) {
    GameObject* b = Box("B", Vec3(0));
    // A second Recorder on the same object would log an identical line, so the single entry
    // expected below shows that the disabled one was passed over.
    auto* second = b->AddComponent<Recorder>();
    second->SetEnabled(false);
    GameObject* a = Box("A", Vec3(0.5f, 0, 0), Vec3(1), true);
    Body(a, true);
    Step();
    EXPECT_THAT(Of(Take(), "B"), ElementsAre("B:TriggerEnter:A"));
}

TEST_F(ContactEvents, NoStepsWhileTimeIsStopped) {
    Box("B", Vec3(0));
    GameObject* a = Box("A", Vec3(0.5f, 0, 0), Vec3(1), true);
    Body(a, true);
    // With a time scale of 0 the Step calls pass without a physics step, so the overlap that is
    // already there stays unreported.
    engine().time().timeScale = 0;
    Step(5);
    EXPECT_THAT(Take(), IsEmpty());
    engine().time().timeScale = 1;
    Step();
    // One enter for each side: the contact was waiting and not lost while time stood still.
    EXPECT_EQ(Take().size(), 2u);
}

// Contacts of objects without contact callbacks are not kept at all; one that
// gets a listener while touching hears an enter at the next step.
TEST_F(ContactEvents, ContactsNobodyHearsAreNotKept) {
    Box("Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), false, 0, false);
    GameObject* crate = Box("Crate", Vec3(0, 0.5f, 0), Vec3(1), false, 0, false);
    Body(crate, false);
    Step(5);
    // The crate stands on the floor throughout, so a count of 0 means that the contact was ignored
    // for want of a listener, not that there was none.
    EXPECT_EQ(world().touchingPairCount(), 0u);
    EXPECT_TRUE(Take().empty());

    crate->AddComponent<Recorder>();
    Step();
    EXPECT_EQ(Of(Take(), "Crate"), std::vector<std::string>{"Crate:CollisionEnter:Floor"});
    // The floor still has no Recorder: a listener on one side is enough for the pair to be kept.
    EXPECT_EQ(world().touchingPairCount(), 1u);
}
