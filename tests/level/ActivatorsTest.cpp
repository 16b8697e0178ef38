// Activators and connectors in the real frame loop: connectors wear down and
// break, activated objects release once, destroy activators go through their
// parts, and the switch-offs of quitting and tearing down change nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "content/ShapeMesh.h"
#include "foundation/GameExit.h"
#include "level/ActivatedObject.h"
#include "level/AttachObject.h"
#include "level/Connector.h"
#include "level/ConnectorActivator.h"
#include "level/ConnectorChange.h"
#include "level/DestroyActivator.h"
#include "level/DisableListener.h"
#include "level/EnablerMeshRenderer.h"
#include "level/GroupActivator.h"
#include "level/Level.h"
#include "level/RopeConnector.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/Rope.h"
#include "platform/tween/Tween.h"

namespace {

using namespace platform;
using namespace Gameplay::Game;

// An activator that counts how often it is told to finish.
class CountingActivator : public BaseActivator {
    BREAKIN_COMPONENT(CountingActivator)
public:
    // A count and not a flag, so that being told to finish twice shows as 2.
    int dones = 0;
    void Done() override { ++dones; }
};

// Sets up the state that all tests of the process share: tweens, layers, the random seed and the
// quit flag. Whatever one test left there would otherwise reach the next. The helpers below build
// panels and the connectors that hold them.
class Activators : public EngineTest {
protected:
    void SetUp() override {
        Tween::Init(2000);
        Tween::Attach(engine());
        Layers::Reset();
        // A fixed seed makes whatever draws random numbers repeat from run to run.
        Random::Seed(7);
        GameExit::IsQuit = false;
    }
    // Reset here as well, because a failed ASSERT leaves a test before it can clear the flag
    // itself.
    void TearDown() override { GameExit::IsQuit = false; }

    // Runs frames until `seconds` of game time have passed.
    void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f)); }

    GameObject* Cube(const std::string& name, Transform* parent = nullptr) {
        GameObject* go = engine().CreateObject(name, parent);
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Cube());
        go->AddComponent<MeshRenderer>();
        return go;
    }

    // Makes an object that lets go once the given percentage of its connectors has broken, and
    // then only after the delay in seconds. It starts with no connectors; each Bolt made for it
    // adds itself.
    ActivatedObject* Panel(int percent, float delay = 0.5f) {
        GameObject* go = Cube("Panel");
        auto* a = go->AddComponent<ActivatedObject>();
        a->percentComplete = percent;
        a->timeDelay = delay;
        return a;
    }

    // A connector is built switched off so that its fields are in place
    // when it is created, as a scene file gives them.
    template <class C = Connector>
    C* Bolt(ActivatedObject* holds, float health = 1.f, const std::string& name = "Bolt") {
        GameObject* go = Cube(name);
        go->SetActive(false);
        auto* c = go->AddComponent<C>();
        c->activatedObject = holds;
        c->health = health;
        // Switching on brings the connector to life with its fields set. It is registered with its
        // panel by the time Bolt returns, without a frame having run.
        go->SetActive(true);
        return c;
    }

    // Objects already marked for destruction are left out, since they can still be found until the
    // engine removes them.
    static int CountNamed(const std::string& name) {
        int n = 0;
        Engine::Get().ForEachObject(
            [&](GameObject& go) {
                if (go.name() == name && !go.IsDestroying()) ++n;
            },
            true);
        return n;
    }
};

// Half of four connectors is two, so the second break starts the delay of 0.5 seconds. The panel
// is still held after 0.4 seconds and released after 0.55.
TEST_F(Activators, FourConnectorsAtHalfReleaseOnceHalfASecondAfterTheSecondBreak) {
    ActivatedObject* panel = Panel(50);
    GameObject* item = engine().CreateObject("Item");
    GameObject* drop = Cube("Drop");
    GameObject* off = engine().CreateObject("Off");
    panel->items = {item};
    panel->itemsLayer = DestructibleType::Iron;
    panel->dropObjects = {drop};
    panel->disableObjects = {off};
    std::vector<Connector*> bolts;
    for (int i = 0; i < 4; ++i)
        bolts.push_back(Bolt(panel));
    ASSERT_EQ(panel->countConnectors, 4);
    EXPECT_FLOAT_EQ(panel->GetProgress(), 0.f);

    bolts[0]->Hit(1, 1);
    EXPECT_FALSE(bolts[0]->gameObject().activeSelf());
    // Progress is measured against the threshold and not against all connectors: one of four is 25
    // percent, which is half of the 50 needed.
    EXPECT_FLOAT_EQ(panel->GetProgress(), 0.5f);
    // Twice the delay, to show that the first break did not schedule a release.
    RunFor(1.f);
    EXPECT_FALSE(panel->IsDone());

    bolts[1]->Hit(1, 1);
    EXPECT_FLOAT_EQ(panel->GetProgress(), 1.f);
    RunFor(0.4f);
    EXPECT_FALSE(panel->IsDone());
    RunFor(0.15f);
    ASSERT_TRUE(panel->IsDone());

    EXPECT_EQ(item->layer(), static_cast<int>(DestructibleType::Iron));
    EXPECT_FALSE(off->activeSelf());
    // Both the panel and its drop object receive a Rigidbody on release and start towards negative
    // z at speed 2. They stay switched on, unlike after ForceDone.
    for (GameObject* fell : {&panel->gameObject(), drop}) {
        Rigidbody* rb = fell->GetComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr) << fell->name();
        EXPECT_NEAR(rb->velocity().z, -2.f, 0.05f) << fell->name();
        EXPECT_TRUE(fell->activeSelf());
    }

    // Later breaks schedule the release again, but it takes effect once:
    // no second push.
    bolts[2]->Hit(1, 1);
    bolts[3]->Hit(1, 1);
    RunFor(1.f);
    EXPECT_NEAR(panel->gameObject().GetComponent<Rigidbody>()->velocity().z, -2.f, 0.05f);
    // A release that ran again would add a second body or push once more, and both are checked.
    EXPECT_EQ(panel->gameObject().GetComponents<Rigidbody>().size(), 1u);
}

// A hit takes dt x power from the health, and the connector breaks once nothing is left. Health 10
// with power 4 goes 6, 2, -2 and breaks at the third hit; health 1 losing 0.25 a hit reaches
// exactly 0 at the fourth, which also counts as broken.
TEST_F(Activators, ConnectorBreaksOnceItsHealthIsUsedUp) {
    struct Case {
        float health, dt, power;
        int hitsToBreak;
    };
    const Case cases[] = {
        {0.f, 1.f, 0.001f, 1},  // no health: the first hit breaks it, whatever the power
        {0.f, 1.f, 0.f, 1},    {-3.f, 0.01f, 1.f, 1}, {1.f, 1.f, 1.f, 1},  // exactly used up
        {10.f, 1.f, 4.f, 3},                                               // 6, 2, then below 0
        {10.f, 0.5f, 20.f, 1},                                             // dt scales the damage
        {1.f, 0.25f, 1.f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "health " << c.health << " dt " << c.dt << " power " << c.power);
        ActivatedObject* panel = Panel(100);
        Connector* bolt = Bolt(panel, c.health);
        // Starts at 1, so it makes one hit fewer than needed, and the connector must survive each
        // of them. The last hit follows the loop.
        for (int i = 1; i < c.hitsToBreak; ++i) {
            bolt->Hit(c.dt, c.power);
            ASSERT_TRUE(bolt->gameObject().activeSelf()) << "broke at hit " << i;
        }
        bolt->Hit(c.dt, c.power);
        EXPECT_FALSE(bolt->gameObject().activeSelf());
        // A broken connector takes itself off its panel's list, which is how the panel knows what
        // still holds it.
        EXPECT_TRUE(panel->connectors.empty());
    }
}

// A blow that arrives after the connector was switched off must not count. Otherwise the health
// would fall from 5 to 2.
TEST_F(Activators, SwitchedOffConnectorTakesNoDamage) {
    ActivatedObject* panel = Panel(100);
    Connector* bolt = Bolt(panel, 5.f);
    bolt->gameObject().SetActive(false);
    bolt->Hit(1, 3);
    EXPECT_FLOAT_EQ(bolt->health, 5.f);
}

// ForceDone must end the panel even where breaking never could: ropes stay registered when hit,
// and a threshold of 150 percent is out of reach. The objects are hidden and get no Rigidbody, so
// nothing falls.
TEST_F(Activators, ForceDoneHidesObjectAndDropsWhateverHoldsIt) {
    struct Case {
        const char* name;
        int bolts, ropes, percent;
    };
    const Case cases[] = {
        {"bolts", 3, 0, 100},
        {"ropes stay registered when hit", 1, 2, 100},
        {"no connectors at all", 0, 0, 100},
        {"threshold above 100", 2, 0, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActivatedObject* panel = Panel(c.percent);
        GameObject* drop = Cube("Drop");
        panel->dropObjects = {drop};
        // Makes sure the hiding checked below comes from ForceDone and not from a setting on the
        // panel.
        ASSERT_FALSE(panel->isDestroyHide);
        for (int i = 0; i < c.bolts; ++i)
            Bolt(panel);
        for (int i = 0; i < c.ropes; ++i)
            Bolt<RopeConnector>(panel);

        panel->ForceDone();
        EXPECT_TRUE(panel->connectors.empty());
        // Two frames are about 0.03 seconds, far less than the panel's delay of 0.5, so a forced
        // end does not wait for the delay.
        Frames(2);
        ASSERT_TRUE(panel->IsDone());
        EXPECT_FALSE(panel->gameObject().activeSelf());
        EXPECT_FALSE(drop->activeSelf());
        EXPECT_EQ(panel->gameObject().GetComponent<Rigidbody>(), nullptr);
        EXPECT_EQ(drop->GetComponent<Rigidbody>(), nullptr);
    }
}

TEST_F(Activators, ReleaseWaitsForTheCameraToReachTheStagesSecondPlace) {
    GameObject* camObj = engine().CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->AddComponent<Camera>();
    GameObject* place = engine().CreateObject("CameraPos2");
    place->transform().SetPosition(Vec3(0, 3, -6));
    GameObject* levelObj = engine().CreateObject("Level");
    auto* level = levelObj->AddComponent<Level>();
    LevelLayer stage;
    stage.CameraPos2 = place;
    // Nothing in this test finishes this activator, so the stage stays open while the camera
    // travels.
    stage.CheckDone = engine().CreateObject("Waits")->AddComponent<BaseActivator>();
    level->layers.push_back(stage);

    // With a delay of 0 only the camera's way is left to hold the release back.
    ActivatedObject* panel = Panel(100, 0);
    Bolt(panel)->Hit(1, 1);
    Frames(2);
    EXPECT_FALSE(panel->IsDone());  // the camera is on its way
    RunFor(1.2f);
    EXPECT_TRUE(panel->IsDone());
    // The release comes only with the camera at its second place, so the player sees the panel
    // fall from there.
    EXPECT_NEAR(glm::distance(camObj->transform().position(), Vec3(0, 3, -6)), 0, 1e-4f);
    ASSERT_NE(panel->gameObject().GetComponent<Rigidbody>(), nullptr);
}

// The break schedules a release 0.2 seconds ahead, and the panel is destroyed before it comes. The
// scheduled call must notice this, log it and leave the other objects alone.
TEST_F(Activators, ReleaseOfADestroyedObjectIsLoggedAndSkipped) {
    ActivatedObject* panel = Panel(100, 0.2f);
    GameObject* off = engine().CreateObject("Off");
    panel->disableObjects = {off};
    Connector* bolt = Bolt(panel);
    bolt->Hit(1, 1);
    engine().Destroy(&panel->gameObject());
    RunFor(0.5f);
    EXPECT_TRUE(log.Contains("release skipped"));
    EXPECT_TRUE(off->activeSelf());
}

// Two divisions by zero are kept out: a panel without connectors would give 0 / 0 and reports 0,
// and a threshold of 0 percent counts as reached, so progress is 1 with its only bolt unbroken.
TEST_F(Activators, ProgressWithoutConnectorsIsZeroNotUndefined) {
    ActivatedObject* panel = Panel(100);
    EXPECT_EQ(panel->GetProgress(), 0.f);
    ActivatedObject* zero = Panel(0);
    Bolt(zero);
    EXPECT_EQ(zero->GetProgress(), 1.f);
}

// The pieces are thrown as clones, so the throw must not depend on the bolt, which is switched off
// when it breaks.
TEST_F(Activators, BrokenConnectorThrowsItsPiecesOffOnce) {
    ActivatedObject* panel = Panel(100);
    GameObject* holder = engine().CreateObject("Holder");
    holder->transform().SetLocalScale(Vec3(2));
    GameObject* bolt = Cube("Bolt", &holder->transform());
    bolt->transform().SetLocalPosition(Vec3(1, 0, 0));
    GameObject* piece = Cube("Piece", &bolt->transform());
    piece->transform().SetLocalPosition(Vec3(0, 1, 0));
    bolt->SetActive(false);
    auto* c = bolt->AddComponent<Connector>();
    c->activatedObject = panel;
    c->animationObjects = {piece};
    bolt->SetActive(true);

    c->Hit(1, 1);
    // The list is emptied by the throw. That is what keeps a later switch-off from throwing the
    // same pieces again.
    EXPECT_TRUE(c->animationObjects.empty());
    GameObject* thrown = nullptr;
    engine().ForEachObject(
        [&](GameObject& go) {
            if (go.name() == "Piece(Clone)") thrown = &go;
        },
        false);
    ASSERT_NE(thrown, nullptr);
    // The clone keeps the piece's place and size in the world. The holder's scale of 2 puts the
    // bolt at (2, 0, 0) and the piece, one unit above it, at (2, 2, 0) with scale 2.
    EXPECT_NEAR(glm::distance(thrown->transform().position(), Vec3(2, 2, 0)), 0.f, 1e-4f);
    EXPECT_NEAR(thrown->transform().localScale().x, 2.f, 1e-5f);
    Frames(1);
    ASSERT_NE(thrown->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NEAR(thrown->GetComponent<Rigidbody>()->velocity().z, -1.f, 0.05f);

    // Switched on and off again: no second throw.
    bolt->SetActive(true);
    bolt->SetActive(false);
    EXPECT_EQ(CountNamed("Piece(Clone)"), 1);

    // The raw pointer would dangle once the piece is destroyed, whereas the Ref turns empty and
    // can still be tested.
    Ref<GameObject> ref(thrown);
    // Looks half a second before the end of the lifetime and half a second after it, so a small
    // shift in frames does not matter.
    RunFor(Connector::kAnimationLifetime - 0.5f);
    EXPECT_TRUE(ref);
    RunFor(1.f);
    EXPECT_FALSE(ref);
}

TEST_F(Activators, ExplodingConnectorBurstsAndTheFragmentsGo) {
    ActivatedObject* panel = Panel(100);
    Connector* bolt = Bolt(panel);
    bolt->isExplode = true;
    bolt->Hit(1, 1);
    // More than one piece must appear, since how many the burst makes is not the point here.
    EXPECT_GT(CountNamed("Fragment"), 1);
    RunFor(Connector::kExplodeLifetime + 0.1f);
    EXPECT_EQ(CountNamed("Fragment"), 0);
}

// A connector breaks by being switched off, so other causes of a switch-off must be told apart
// from a break: the program quitting, the object being destroyed, and the component alone being
// disabled. In none of them may pieces fly or the panel let go.
TEST_F(Activators, QuittingAndTearingDownBreakNothing) {
    enum class How { Quit, Destroyed, ComponentDisabled };
    struct Case {
        const char* name;
        How how;
    };
    const Case cases[] = {{"switched off while quitting", How::Quit},
                          {"destroyed with its level", How::Destroyed},
                          {"only the component disabled", How::ComponentDisabled}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With two bolts, a threshold of 50 percent and no delay, a single false break would
        // finish the panel within the two frames below.
        ActivatedObject* panel = Panel(50, 0);
        Connector* a = Bolt(panel);
        Connector* b = Bolt(panel);
        a->isExplode = true;
        a->animationObjects = {Cube("Piece")};
        // In the destroyed case the object is gone by the end, so the clean-up needs a reference
        // that can tell.
        Ref<GameObject> aObj(&a->gameObject());
        // Must be set before the switch-off, because the connector reads the flag at that moment.
        GameExit::IsQuit = c.how == How::Quit;
        switch (c.how) {
            case How::Quit:
                a->gameObject().SetActive(false);
                break;
            case How::Destroyed:
                engine().Destroy(&a->gameObject());
                break;
            case How::ComponentDisabled:
                a->SetEnabled(false);
                break;
        }
        Frames(2);
        EXPECT_EQ(CountNamed("Fragment"), 0);
        EXPECT_EQ(CountNamed("Piece(Clone)"), 0);
        EXPECT_FALSE(panel->IsDone());
        // Even a destroyed connector stays counted. If it left the list, tearing down a level
        // would look like breaking every bolt in it.
        EXPECT_EQ(panel->connectors.size(), 2u);
        GameExit::IsQuit = false;
        engine().DestroyImmediate(&b->gameObject());
        if (aObj) engine().DestroyImmediate(aObj.Get());
    }
}

// A group does the bookkeeping of a release, moving its items to their layer and switching objects
// off, but its own object neither falls nor disappears.
TEST_F(Activators, GroupReleasesItemsWithoutDropping) {
    GameObject* go = Cube("Group");
    auto* group = go->AddComponent<GroupActivator>();
    group->timeDelay = 0;
    GameObject* item = engine().CreateObject("Item");
    GameObject* off = engine().CreateObject("Off");
    group->items = {item};
    group->itemsLayer = DestructibleType::Wire;
    group->disableObjects = {off};
    Connector* bolt = Bolt(group);
    bolt->Hit(1, 1);
    Frames(1);
    ASSERT_TRUE(group->IsDone());
    EXPECT_EQ(item->layer(), static_cast<int>(DestructibleType::Wire));
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->GetComponent<Rigidbody>(), nullptr);

    GameObject* other = Cube("Other");
    auto* chained = other->AddComponent<GroupActivator>();
    Bolt(chained);
    // Done can also be called directly, as another activator does when it is chained, and it
    // finishes the group although its bolt is unbroken.
    chained->Done();
    EXPECT_TRUE(chained->IsDone());
}

// The parts replace the view one after another, so two parts and the first view make three things
// to break. Only the last break releases the items, tells the chained activator and bursts.
TEST_F(Activators, DestroyActivatorWithTwoPartsNeedsThreeBreaks) {
    GameObject* root = engine().CreateObject("Safe");
    GameObject* view = Cube("View0", &root->transform());
    view->transform().SetLocalPosition(Vec3(1, 2, 3));
    view->transform().SetLocalScale(Vec3(0.5f));
    GameObject* part1 = Cube("View1");
    GameObject* part2 = Cube("View2");
    part1->SetActive(false);
    part2->SetActive(false);
    GameObject* item = engine().CreateObject("Item");
    GameObject* chainObj = engine().CreateObject("Chain");
    auto* chain = chainObj->AddComponent<CountingActivator>();

    GameObject* actObj = engine().CreateObject("Destroyer");
    actObj->SetActive(false);
    auto* d = actObj->AddComponent<DestroyActivator>();
    d->view = view;
    d->parts = {part1, part2};
    d->items = {item};
    d->itemsLayer = DestructibleType::Brick;
    d->activator = chain;
    actObj->SetActive(true);
    ASSERT_EQ(d->partCount, 3);
    // The view knows nothing of the activator. This listener, added to it when the activator
    // starts, is what reports that it was switched off.
    ASSERT_NE(view->GetComponent<DisableListener>(), nullptr);

    // Progress before each break is the broken views over partCount: 0/3, 1/3, 2/3.
    const float before[] = {0.f, 1.f / 3, 2.f / 3};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(d->GetProgress(), before[k], 1e-6f);
        EXPECT_FALSE(d->IsDone());
        GameObject* standing = d->view.Get();
        ASSERT_NE(standing, nullptr);
        EXPECT_TRUE(standing->activeInHierarchy());
        // Each replacement takes over the parent, position and scale of the view it follows.
        // Otherwise the parts, made at the origin at full size, would appear elsewhere.
        EXPECT_EQ(standing->transform().parent(), &root->transform());
        EXPECT_NEAR(glm::distance(standing->transform().localPosition(), Vec3(1, 2, 3)), 0, 1e-5f);
        EXPECT_NEAR(standing->transform().localScale().x, 0.5f, 1e-6f);
        standing->SetActive(false);  // broken by the player
        // The replacement is looked for after a frame and not straight after the switch-off.
        Frames(1);
        if (k < 2) {
            EXPECT_EQ(d->view->name(), "View" + std::to_string(k + 1) + "(Clone)");
        }
    }
    EXPECT_TRUE(d->IsDone());
    EXPECT_EQ(chain->dones, 1);
    EXPECT_EQ(item->layer(), static_cast<int>(DestructibleType::Brick));
    EXPECT_GT(CountNamed("Fragment"), 1);
    // The replaced views are gone; only the last (burst) one stays.
    EXPECT_EQ(CountNamed("View0"), 0);
}

TEST_F(Activators, PartsOfAPanelShowTheirHolesWhereTheBlowsFell) {
    // A plaster panel shown in two holed parts: each part's holes are at the
    // blows so far, brought onto the places a hole fits, never at the
    // template's own places.
    auto panel = [&](const std::string& name, std::vector<Vec2> holes) {
        GameObject* go = engine().CreateObject(name);
        auto* shape = go->AddComponent<Content::ShapeMesh>();
        shape->shape = Content::ShapeKind::PanelWithHoles;
        shape->size = {1.8f, 2.f, 0.12f};
        shape->holeCentres = std::move(holes);
        shape->holeRadius = 0.1f;
        go->AddComponent<platform::MeshRenderer>();
        return go;
    };
    GameObject* root = engine().CreateObject("Wall");
    root->transform().SetPosition({5, 1, 0});
    GameObject* view = panel("Plaster", {});
    // Joined without keeping its world position, so the plaster sits at the wall's origin (5, 1,
    // 0), and the blows are measured from there.
    view->transform().SetParent(&root->transform(), false);
    GameObject* cracked = panel("Cracked", {{-0.4f, 0.5f}, {0.4f, -0.5f}});
    GameObject* holed = panel("Holed", {{-0.4f, 0.5f}, {0.4f, 0.5f}});
    cracked->SetActive(false);
    holed->SetActive(false);
    GameObject* breaker = engine().CreateObject("Breaker");
    breaker->SetActive(false);
    auto* d = breaker->AddComponent<DestroyActivator>();
    d->view = view;
    d->parts = {cracked, holed};
    breaker->SetActive(true);
    engine().Frame();

    struct Blow {
        Vec3 world;
        std::vector<Vec2> holes;  // of the part that replaces the view
    };
    const float step = 2 * 0.1f * 1.7f * 1.05f;  // the lattice a 0.1 hole keeps to
    // With a step of 0.357, the blow at (5.02, 0.6) lies at (0.02, -0.4) on the panel and snaps to
    // (0, -1 step). The second lies at (0.8, 0.95): x snaps to 2 steps, or 0.714, and y would snap
    // to 3 steps, or 1.071, beyond the half height of 1, so it is held at 2.
    const Blow blows[] = {
        {{5.02f, 0.6f, 0}, {{0, -step}}},
        {{5.8f, 1.95f, 0}, {{0, -step}, {2 * step, 2 * step}}},  // clamped inside the panel
    };
    for (const Blow& b : blows) {
        // The blow is noted before the view breaks, because the part that replaces the view takes
        // its holes from the blows noted so far.
        d->NoteStrike(b.world);
        d->view->SetActive(false);
        Frames(1);
        auto* shape = d->view->GetComponent<Content::ShapeMesh>();
        ASSERT_NE(shape, nullptr);
        // The first part has two holes of its own but must show one, as only one blow has fallen.
        ASSERT_EQ(shape->holeCentres.size(), b.holes.size());
        for (size_t i = 0; i < b.holes.size(); ++i) {
            EXPECT_NEAR(shape->holeCentres[i].x, b.holes[i].x, 1e-4f) << i;
            EXPECT_NEAR(shape->holeCentres[i].y, b.holes[i].y, 1e-4f) << i;
        }
        // New centres alone change nothing on the screen: the filter must hold the mesh built from
        // them. Pointers are compared, so Make has to return the same mesh for the same shape.
        EXPECT_EQ(d->view->GetComponent<platform::MeshFilter>()->sharedMesh(), shape->Make());
    }
}

// The view hangs under the activator's own object, so switching off one also takes the other out
// of the scene. That must not come back as another break and finish the activator twice.
TEST_F(Activators, DestroyActivatorForceDoneEndsOnceEvenWithItsViewInside) {
    GameObject* actObj = engine().CreateObject("Destroyer");
    GameObject* view = Cube("View", &actObj->transform());
    GameObject* part = Cube("Part");
    part->SetActive(false);
    GameObject* chainObj = engine().CreateObject("Chain");
    auto* chain = chainObj->AddComponent<CountingActivator>();
    actObj->SetActive(false);
    auto* d = actObj->AddComponent<DestroyActivator>();
    d->view = view;
    d->parts = {part};
    d->activator = chain;
    actObj->SetActive(true);

    d->ForceDone();
    EXPECT_TRUE(d->IsDone());
    EXPECT_EQ(chain->dones, 1);
    EXPECT_EQ(d->GetProgress(), 1.f);
    d->Done();  // already done: changes nothing
    EXPECT_EQ(chain->dones, 1);
}

// While quitting, objects are switched off in no useful order. Neither the view nor the activator
// going off may bring up the next part or finish anything, so the view and the remaining part stay
// as they were.
TEST_F(Activators, DestroyActivatorIgnoresSwitchOffWhileQuitting) {
    GameObject* view = Cube("View");
    GameObject* part = Cube("Part");
    part->SetActive(false);
    GameObject* actObj = engine().CreateObject("Destroyer");
    actObj->SetActive(false);
    auto* d = actObj->AddComponent<DestroyActivator>();
    d->view = view;
    d->parts = {part};
    actObj->SetActive(true);
    GameExit::IsQuit = true;
    view->SetActive(false);
    actObj->SetActive(false);
    EXPECT_EQ(d->view.Get(), view);
    EXPECT_EQ(d->parts.size(), 1u);
    EXPECT_FALSE(d->IsDone());
}

// Each hit moves on by the power rounded to a whole number: 2.4 gives 2 looks, and 2.6 gives 3,
// which breaks the bolt. The rounding is done for each hit, so five hits of 0.4 add up to nothing.
TEST_F(Activators, ConnectorChangeAdvancesByRoundedPowerAndLeavesTheLastLook) {
    struct Case {
        float power;
        int hits;
        int curLayer;
        bool broken;
    };
    const Case cases[] = {
        {1.f, 1, 1, false},  {1.f, 2, 2, false}, {1.f, 3, 3, true},
        {2.4f, 1, 2, false}, {2.6f, 1, 3, true}, {0.4f, 5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "power " << c.power << " hits " << c.hits);
        ActivatedObject* panel = Panel(100);
        GameObject* parent = engine().CreateObject("Door");
        // The looks are templates, kept switched off; the bolt shows clones of them.
        std::vector<Ref<GameObject>> looks;
        for (int i = 0; i < 3; ++i) {
            GameObject* look = Cube("Look" + std::to_string(i));
            look->SetActive(false);
            looks.push_back(look);
        }
        GameObject* go = Cube("Bolt", &parent->transform());
        go->transform().SetLocalPosition(Vec3(0, 1, 0));
        go->SetActive(false);
        auto* bolt = go->AddComponent<ConnectorChange>();
        bolt->activatedObject = panel;
        bolt->health = 7;
        bolt->layers = looks;
        go->SetActive(true);
        Frames(1);

        for (int i = 0; i < c.hits; ++i)
            bolt->Hit(0.01f, c.power);
        Frames(1);
        EXPECT_EQ(bolt->curLayer, c.curLayer);
        EXPECT_EQ(!go->activeSelf(), c.broken);
        EXPECT_EQ(panel->connectors.empty(), c.broken);
        // Unlike a plain connector, this one uses neither health nor dt: 7 stays 7, and the small
        // dt of 0.01 does not slow the advance.
        EXPECT_FLOAT_EQ(bolt->health, 7.f);
        // From the first change on, the bolt's own mesh is hidden, or it would be drawn together
        // with the look that stands for it.
        if (c.curLayer > 0) {
            EXPECT_FALSE(go->GetComponent<MeshRenderer>()->enabled());
        }
        if (c.broken) {
            // The last look stays in the scene beside where the bolt was.
            GameObject* last = parent->transform().Find("Look2(Clone)")
                                   ? &parent->transform().Find("Look2(Clone)")->gameObject()
                                   : nullptr;
            ASSERT_NE(last, nullptr);
            EXPECT_NEAR(glm::distance(last->transform().position(), Vec3(0, 1, 0)), 0, 1e-5f);
        } else if (c.curLayer > 0) {
            // Only the current look is shown, under the bolt.
            ASSERT_TRUE(bolt->layerObject);
            EXPECT_EQ(bolt->layerObject->transform().parent(), &go->transform());
            // curLayer counts the changes made, so the look on show is one lower: after two hits
            // of power 1, curLayer is 2 and Look1 is shown.
            EXPECT_EQ(bolt->layerObject->name(),
                      "Look" + std::to_string(c.curLayer - 1) + "(Clone)");
            // One child means the previous look was removed when the next one came.
            EXPECT_EQ(go->transform().childCount(), 1u);
        }
        engine().DestroyImmediate(parent);
    }
}

// However strong the hit, a rope is not broken like a bolt: its object stays on and it stays in
// the panel's list. Only the Rope is disabled and the item's collider enabled, so the item can be
// touched once it is free.
TEST_F(Activators, RopeConnectorReleasesTheItemAndStaysRegistered) {
    ActivatedObject* panel = Panel(100);
    GameObject* anchor = engine().CreateObject("Anchor");
    GameObject* item = Cube("Item");
    auto* col = item->AddComponent<BoxCollider>();
    // Starts disabled, so that finding it enabled later can only come from the hit.
    col->SetEnabled(false);
    GameObject* go = engine().CreateObject("RopeBolt");
    go->SetActive(false);
    auto* rope = go->AddComponent<Rope>();
    rope->anchor = anchor;
    rope->item = item;
    auto* rc = go->AddComponent<RopeConnector>();
    rc->activatedObject = panel;
    rc->binding = rope;
    rc->itemCollider = col;
    go->SetActive(true);

    rc->Hit(1, 1000);
    EXPECT_FALSE(rope->enabled());
    EXPECT_TRUE(col->enabled());
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(panel->connectors.size(), 1u);
}

TEST_F(Activators, ConnectorActivatorCutsWithOneCuttersStroke) {
    ActivatedObject* panel = Panel(100);
    Connector* bolt = Bolt(panel, 3.f);
    GameObject* go = engine().CreateObject("Tap");
    auto* tap = go->AddComponent<ConnectorActivator>();
    tap->Hit(5.f);  // no connector: nothing
    tap->connector = bolt;
    // The stroke's power is taken whole, without a frame time: 3 - 2 leaves 1, and the second
    // stroke brings it to -1 and breaks the bolt.
    tap->Hit(2.f);
    EXPECT_FLOAT_EQ(bolt->health, 1.f);
    tap->Hit(2.f);
    EXPECT_FALSE(bolt->gameObject().activeSelf());
}

TEST_F(Activators, EnablerFollowsItsObjectAndAttachFollowsItsTarget) {
    GameObject* a = Cube("A");
    GameObject* b = Cube("B");
    GameObject* go = engine().CreateObject("Enabler");
    go->SetActive(false);
    auto* en = go->AddComponent<EnablerMeshRenderer>();
    en->items = {a->GetComponent<MeshRenderer>(), b->GetComponent<MeshRenderer>()};
    go->SetActive(true);
    // Switching the object off hides all its renderers, and switching it on shows them again, so
    // one object steers several meshes elsewhere in the scene.
    go->SetActive(false);
    EXPECT_FALSE(a->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(b->GetComponent<MeshRenderer>()->enabled());
    // Leaves an empty reference in the list, which the next switch-on has to step over and still
    // reach the other renderer.
    engine().DestroyImmediate(b);
    go->SetActive(true);  // a renderer that is gone is passed over
    EXPECT_TRUE(a->GetComponent<MeshRenderer>()->enabled());

    GameObject* target = engine().CreateObject("Target");
    GameObject* follower = engine().CreateObject("Follower");
    follower->AddComponent<AttachObject>()->target = target;
    target->transform().SetPosition(Vec3(3, 4, 5));
    target->transform().SetEulerAngles(Vec3(0, 90, 0));
    // The follower copies place and rotation in its frame update, so it lags until a frame has
    // run.
    Frames(1);
    EXPECT_NEAR(glm::distance(follower->transform().position(), Vec3(3, 4, 5)), 0, 1e-5f);
    // A quaternion and its negative mean the same rotation, so the dot product may be 1 or -1, and
    // its absolute value is compared.
    EXPECT_NEAR(
        std::abs(glm::dot(follower->transform().rotation(), target->transform().rotation())), 1.f,
        1e-5f);
}

}  // namespace

BREAKIN_REGISTER_COMPONENT(CountingActivator)
