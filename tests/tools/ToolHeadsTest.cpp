// What the heads damage and how: contact damage per physics step, lifting
// off, target layers, the hammer's one hit per strike, the cutters' one cut
// per cycle, the disc and the cable spark.
#include <string>
#include <vector>

#include "ToolsFixture.h"
#include "level/Connector.h"
#include "level/ConnectorActivator.h"
#include "platform/render/ParticleSystem.h"
#include "tools/SparkMovement.h"
#include "tools/WindMillRotate.h"

namespace tools_test {
namespace {

using Gameplay::Tools::CuttersTool;
using Gameplay::Tools::HammerTool;
using Gameplay::Tools::SparkMovement;
using Gameplay::Tools::ToolsManager;
using Gameplay::Tools::WindMillRotate;

// Sets tool heads against grids, blocks, wires and connectors and checks what they damage, how
// much and how often. The contact tests build the whole rig with the game not playing, so the
// holder stays put and a test acts as the finger by setting isToolMoving; the cutters are started
// with Activate instead. The hammer's strikes use a bare head that the test moves by hand. Contact
// is worked out in physics steps, so the effects are read after frames have run. The last tests
// run the spinning disc and the cable's spark without any rig.
class ToolHeadsTest : public ToolsTest {
protected:
    // The rig with the head of `tool` pressed on the surface from the first
    // frame on (the finger is down), over the cube at the centre of a 3 x 3
    // grid; the game is not playing, so nothing moves the holder.
    Voxelizer* PressedOnGrid(Tools tool, float health) {
        Voxelizer* grid = MakeGrid(3, 3, Vec3(0), health);
        gm->SetModeStarting();
        rig = Gameplay::Tools::ToolModels::Build();
        rig.switcher->currentTool = tool;
        // No frame has run yet, so a caller that wants the head lifted from the start can still
        // clear this flag.
        rig.control->isToolMoving = true;
        return grid;
    }
};

// level is the index saved in the store, counted from zero, and health is what each cube of the
// grid starts with.
struct DamageCase {
    const char* name;
    Tools tool;
    int level;
    float health;
};

class ContactDamage : public ToolHeadsTest, public ::testing::WithParamInterface<DamageCase> {};

// Follows the centre cube frame by frame until it breaks. Each measured loss must equal the
// frame's physics steps times the fixed step times the power, and the sum of those steps gives the
// cube's lifetime. With a power of 2, a cube of health 1 lasts about 0.5 s.
TEST_P(ContactDamage, IsStepLengthTimesPowerEveryStepOfContact) {
    const DamageCase& c = GetParam();
    // Saved before PressedOnGrid builds the rig, so the tool starts at this level.
    store_->SetInt(ToolsManager::LevelKey(c.tool), c.level);
    Voxelizer* grid = PressedOnGrid(c.tool, c.health);
    const GridPos centre{1, 1};
    const float power = ToolsManager::PowerOf(c.tool);
    // If the saved level had not taken effect, the expected amounts below would all be wrong, so
    // the test stops here.
    ASSERT_FLOAT_EQ(power, ToolsManager::DefaultLevels(c.tool)[c.level].power);
    const float perStep = platform::Time::fixedDeltaTime() * power;

    // Every step of contact takes exactly one step's damage (the laser's
    // contacts come through its helper, once).
    int contactSteps = 0;
    float last = c.health;
    // The 600 frames, about ten seconds, are only a limit: a head that never reaches the cube ends
    // in the failed assertion below instead of an endless loop.
    for (int frame = 0; frame < 600 && grid->IsCube(centre); ++frame) {
        const int before = counter->steps;
        engine().Frame();
        // A frame need not hold exactly one physics step, so the loss is compared with the steps
        // counted during this frame.
        const int steps = counter->steps - before;
        const float now = Health(grid, centre);
        // The frame that breaks the cube counts towards contact but is not measured, because the
        // health left may have been less than the full damage.
        if (!grid->IsCube(centre)) {
            contactSteps += steps;
            break;
        }
        // Frames without a loss, such as those while the head is still coming down, add no contact
        // time.
        if (now < last) {
            EXPECT_NEAR(last - now, perStep * static_cast<float>(steps), 1e-4f)
                << "frame " << frame;
            contactSteps += steps;
        }
        last = now;
    }
    ASSERT_FALSE(grid->IsCube(centre));
    // A cube of health h lasts about h / power seconds of contact.
    const float lasted = static_cast<float>(contactSteps) * platform::Time::fixedDeltaTime();
    // One step of slack, because contact ends on a whole step while health / power need not be a
    // multiple of it.
    EXPECT_NEAR(lasted, c.health / power, platform::Time::fixedDeltaTime() + 1e-4f);
    // Only the cube under the head was touched.
    EXPECT_FLOAT_EQ(Health(grid, {0, 1}), c.health);
    EXPECT_FLOAT_EQ(Health(grid, {1, 0}), c.health);
}

INSTANTIATE_TEST_SUITE_P(ToolHeads, ContactDamage,
                         ::testing::Values(DamageCase{"GrinderFirstLevel", Tools::Grinder, 0, 1},
                                           DamageCase{"GrinderLevel5", Tools::Grinder, 5, 2},
                                           DamageCase{"LaserFirstLevel", Tools::Laser, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolHeadsTest, GrinderPlacedOnAWallWithoutADragNeverTouchesIt) {
    // Heads start lifted: a stage that puts the holder on its wall must not
    // see the wall ground before the player drags.
    Voxelizer* grid = PressedOnGrid(Tools::Grinder, 100);
    // PressedOnGrid has set this flag; clearing it before any frame runs means the head never sees
    // a press.
    rig.control->isToolMoving = false;  // released from the start
    Seconds(1 + settings->TimeToolsStop);
    EXPECT_FLOAT_EQ(Health(grid, {1, 1}), 100.f);
    auto* head = rig.switcher->tools[0].items[0]->GetComponent<Gameplay::Tools::GrinderTool>();
    // Negative local z points away from the wall, so a lifted head has to be at least 0.9 that
    // way.
    EXPECT_LT(head->transform().localPosition().z, -0.9f);
}

TEST_F(ToolHeadsTest, GrinderHiddenMidDragComesBackLiftedAndCutsNothingWithoutAPress) {
    // The level ends while the disc is pressed on the wall; the next level
    // shows the grinder again over its own wall, and only a new press cuts.
    Voxelizer* grid = PressedOnGrid(Tools::Grinder, 100);
    auto* head = rig.switcher->tools[0].items[0]->GetComponent<Gameplay::Tools::GrinderTool>();
    Seconds(0.3f);
    // Proves that the disc was really cutting; otherwise the checks on the next wall would also
    // pass for a head that never came down.
    ASSERT_LT(Health(grid, {1, 1}), 100.f);
    // No frame runs between the release and the hiding, so the head is switched off while still in
    // its working pose, with no chance to lift first.
    rig.control->isToolMoving = false;
    rig.switcher->DisableAllTools();
    Frames(2);
    Voxelizer* next = MakeGrid(3, 3, Vec3(0, 0, 0.01f), 100);
    // The old wall goes before the tool comes back, so the new one is the only wall the disc could
    // cut.
    grid->gameObject().SetActive(false);
    rig.switcher->EnableCurrentTool();
    Seconds(1);
    EXPECT_FLOAT_EQ(Health(next, {1, 1}), 100.f);
    EXPECT_LT(head->transform().localPosition().z, -0.9f);
}

// Reads the same head 0.3 s into the press and 1.5 s after the release. A health of 100 keeps the
// cube whole meanwhile, so the disc has something to touch for the whole press.
TEST_F(ToolHeadsTest, DraggedGrinderSpinsAndSparksThenLiftsOffWhenReleased) {
    Voxelizer* grid = PressedOnGrid(Tools::Grinder, 100);
    auto* head = rig.switcher->tools[0].items[0]->GetComponent<Gameplay::Tools::GrinderTool>();
    Seconds(0.3f);
    EXPECT_TRUE(head->windMillRotate->isRotate);
    EXPECT_TRUE(head->MyPS->isPlaying());
    EXPECT_LT(Health(grid, {1, 1}), 100.f);

    rig.control->isToolMoving = false;
    Seconds(1.5f);
    EXPECT_FALSE(head->windMillRotate->isRotate);
    EXPECT_FALSE(head->MyPS->isPlaying());
    EXPECT_LT(head->transform().localPosition().z, -0.9f);
}

TEST_F(ToolHeadsTest, HeadTurnsBetweenItsPosesTheShortWayRound) {
    PressedOnGrid(Tools::Grinder, 100);
    auto* head = rig.switcher->tools[0].items[0]->GetComponent<Gameplay::Tools::GrinderTool>();
    // Resting (-15, 0, 12) and working (0, 0, 0): every angle stays between.
    for (int round = 0; round < 3; ++round) {
        // Even rounds press and odd rounds release, so the head goes down, up and down again, with
        // 40 frames or about 0.67 s for each move.
        rig.control->isToolMoving = round % 2 == 0;
        for (int i = 0; i < 40; ++i) {
            engine().Frame();
            const Vec3 e = head->transform().localEulerAngles();
            // The ends of the range get half a degree of slack. A turn the long way round would
            // pass through angles such as 180 and fall far outside it.
            EXPECT_LE(Wrap180(e.x), 0.5f);
            EXPECT_GE(Wrap180(e.x), -15.5f);
            EXPECT_NEAR(Wrap180(e.y), 0.f, 1.f);
            EXPECT_GE(Wrap180(e.z), -0.5f);
            EXPECT_LE(Wrap180(e.z), 12.5f);
        }
    }
}

TEST_F(ToolHeadsTest, LaserBeamRunsOnlyWhileDragged) {
    PressedOnGrid(Tools::Laser, 100);
    auto* head = rig.switcher->tools[1].items[0]->GetComponent<Gameplay::Tools::LaserTool>();
    Frames(2);
    // Emission is checked and not playback, because particles already in the air can keep a system
    // playing after its beam has stopped.
    EXPECT_TRUE(head->MyLaserPS->isEmitting());
    rig.control->isToolMoving = false;
    Frames(2);
    EXPECT_FALSE(head->MyLaserPS->isEmitting());
}

// layer is the layer the block is put on, and stays tells whether the block is still active after
// half a second under the pressed head.
struct TargetCase {
    const char* name;
    Tools tool;
    const char* layer;
    bool stays;
};

class OtherTargets : public ToolHeadsTest, public ::testing::WithParamInterface<TargetCase> {};

// The block is neither a grid cube nor a connector, so it has no health to wear down and the
// grinder simply switches it off. The second row shows that the layer decides this, and the third
// that the laser spares a block even on the layer where the grinder takes it.
TEST_P(OtherTargets, GrinderKnocksOutWhatIsNoCubeOnItsLayerTheLaserLeavesIt) {
    const TargetCase& c = GetParam();
    // Sets up the same pressed rig as PressedOnGrid but without a grid, so the block is the only
    // thing under the head.
    gm->SetModeStarting();
    GameObject* block = MakeBlock("Lock", c.layer, Vec3(0), Vec3(0.5f));
    rig = Gameplay::Tools::ToolModels::Build();
    rig.switcher->currentTool = c.tool;
    rig.control->isToolMoving = true;
    Seconds(0.5f);
    EXPECT_EQ(block->activeSelf(), c.stays);
}

INSTANTIATE_TEST_SUITE_P(
    ToolHeads, OtherTargets,
    ::testing::Values(TargetCase{"GrinderOnItsLayer", Tools::Grinder, "Cube", false},
                      TargetCase{"GrinderOnAnotherLayer", Tools::Grinder, "Brick", true},
                      TargetCase{"LaserOnItsLayer", Tools::Laser, "Cube", true}),
    [](const auto& info) { return std::string(info.param.name); });

// With a Connector on it, a block on the grinder's layer is not knocked out at once: its health
// falls during contact, and the object is switched off when that is used up.
TEST_F(ToolHeadsTest, GrinderWearsAConnectorDownOverItsHealth) {
    gm->SetModeStarting();
    GameObject* bolt = MakeBlock("Bolt", "Cube", Vec3(0), Vec3(0.3f));
    auto* connector = bolt->AddComponent<Gameplay::Game::Connector>();
    connector->health = 1;  // 0.5 s under the first level's power of 2
    rig = Gameplay::Tools::ToolModels::Build();
    rig.control->isToolMoving = true;
    // At 0.3 s the connector cannot have had its full 0.5 s of contact yet. By 0.9 s it has, even
    // with the time the head needs to come down.
    Seconds(0.3f);
    EXPECT_TRUE(bolt->activeSelf());
    EXPECT_LT(connector->health, 1.f);
    Seconds(0.6f);  // the head first comes down from its lifted pose
    EXPECT_FALSE(bolt->activeSelf());
}

// The rows differ in where the connector sits, on the wire or on an object the wire refers to, and
// in whether one cut uses up its health.
struct CutCase {
    const char* name;
    bool throughActivator;  // the wire names its connector
    float health;
    bool breaks;  // after one cut at the first level's power of 1
};

class CutConnector : public ToolHeadsTest, public ::testing::WithParamInterface<CutCase> {};

// A health of 1 less a power of 1 leaves nothing, so the object goes; 2.5 leaves 1.5, so it stays
// with the rest.
TEST_P(CutConnector, OneCutTakesTheCuttersPowerOffTheConnector) {
    const CutCase& c = GetParam();
    MakeRig(Vec3(0), Tools::Cutters);
    gm->SetModeStarting();
    Seconds(0.6f);  // lifted off after starting
    // Placed only after the head has lifted off, so the cutters' starting pose cannot cut it
    // before Activate is called.
    GameObject* wire = MakeBlock("Wire", "Wire", Vec3(0, 0, -0.3f), Vec3(1, 0.05f, 0.05f));
    // held is the object that carries the connector and that a break switches off. Through an
    // activator this is the separate chain and not the wire that was cut.
    GameObject* held = c.throughActivator ? engine().CreateObject("Chain") : wire;
    auto* connector = held->AddComponent<Gameplay::Game::Connector>();
    connector->health = c.health;
    if (c.throughActivator)
        wire->AddComponent<Gameplay::Game::ConnectorActivator>()->connector = connector;

    rig.control->cuttersTool->Activate(Vec3(0));
    // Long enough for one whole cycle: 0.35 s plus TimeToolsStop, with 0.2 s to spare.
    Seconds(0.35f + settings->TimeToolsStop + 0.2f);
    EXPECT_EQ(held->activeSelf(), !c.breaks);
    if (!c.breaks) {
        EXPECT_FLOAT_EQ(connector->health, c.health - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(ToolHeads, CutConnector,
                         ::testing::Values(CutCase{"Direct", false, 1, true},
                                           CutCase{"ThroughItsActivator", true, 1, true},
                                           CutCase{"Tougher", false, 2.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The head is placed by setting its position, with no holder or swing involved, so a test decides
// when it meets the bricks.
class HammerHits : public ToolHeadsTest {
protected:
    // A hammer head whose one collider covers two bricks at once when it
    // is moved onto them.
    HammerTool* MakeHead() {
        GameObject* head = engine().CreateObject("Head");
        // Five units above the bricks, so nothing is touched until a test moves the head.
        head->transform().SetPosition(Vec3(0, 5, 0));
        auto* rb = head->AddComponent<platform::Rigidbody>();
        // Kinematic and without gravity, so the head stays where it is put instead of falling onto
        // the bricks.
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
        auto* collider = head->AddComponent<platform::BoxCollider>();
        // Two units wide, so a head at the origin spans x from -1 to 1 and covers the bricks at
        // -0.4 and 0.4.
        collider->SetSize(Vec3(2, 1, 1));
        auto* hammer = head->AddComponent<HammerTool>();
        hammer->MyDestructionType = Gameplay::Game::DestructibleType::Brick;
        // myCollider is not set here although the tests read it, so the hammer has to pick it from
        // this list before it strikes.
        hammer->colliders.emplace_back(collider);
        return hammer;
    }
};

TEST_F(HammerHits, OneObjectPerStrikeAndTheColliderReArms) {
    HammerTool* hammer = MakeHead();
    GameObject* a = MakeBlock("BrickA", "Brick", Vec3(-0.4f, 0, 0), Vec3(0.3f), true);
    GameObject* b = MakeBlock("BrickB", "Brick", Vec3(0.4f, 0, 0), Vec3(0.3f), true);
    Frames(2);
    hammer->transform().SetPosition(Vec3(0));  // onto both at once
    // Counts the bricks that are gone without asking which, since the order in which two contacts
    // of one step arrive should not matter.
    auto knockedOut = [&] { return static_cast<int>(!a->activeSelf()) + !b->activeSelf(); };
    Seconds(0.1f);
    EXPECT_EQ(knockedOut(), 1);
    // The hit switches the collider off, and that is what spares the second brick. The checks at
    // 0.1 s and 0.2 s fall within the 0.25 s pause, the one at 0.35 s after it.
    EXPECT_FALSE(hammer->myCollider->enabled());
    Seconds(0.1f);  // still within the 0.25 s after the hit
    EXPECT_EQ(knockedOut(), 1);

    // Re-armed after 0.25 s, the collider takes the one still touching: the
    // next strike.
    Seconds(0.15f);
    EXPECT_EQ(knockedOut(), 2);
}

TEST_F(HammerHits, NothingWhileTheLevelIsDone) {
    HammerTool* hammer = MakeHead();
    GameObject* a = MakeBlock("BrickA", "Brick", Vec3(-0.4f, 0, 0), Vec3(0.3f), true);
    auto* lock = engine().CreateObject("Lock")->AddComponent<Gameplay::Game::BaseActivator>();
    MakeLevel(lock)->SetDone();
    Frames(2);
    hammer->transform().SetPosition(Vec3(0));
    Seconds(0.3f);
    EXPECT_TRUE(a->activeSelf());
    // A hit would have switched the collider off, so finding it on shows that no strike was
    // counted, beyond the brick having survived.
    EXPECT_TRUE(hammer->myCollider->enabled());
}

// level may lie outside the list, and chosen is the index of the one collider, out of three, that
// should stay on.
struct ColliderCase {
    int level;
    int chosen;
};

class HammerColliders : public ToolHeadsTest, public ::testing::WithParamInterface<ColliderCase> {};

// Levels beyond the list take the nearest end: with three colliders, level 9 gives index 2 and
// level -1 gives index 0.
TEST_P(HammerColliders, UpdateColliderKeepsOnlyTheLevelsCollider) {
    const ColliderCase& c = GetParam();
    GameObject* head = engine().CreateObject("Head");
    auto* hammer = head->AddComponent<HammerTool>();
    for (int i = 0; i < 3; ++i)
        hammer->colliders.emplace_back(head->AddComponent<platform::BoxCollider>());
    hammer->UpdateCollider(c.level);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(hammer->colliders[i]->enabled(), i == c.chosen) << i;
    EXPECT_EQ(hammer->myCollider.Get(), hammer->colliders[c.chosen].Get());
}

INSTANTIATE_TEST_SUITE_P(ToolHeads, HammerColliders,
                         ::testing::Values(ColliderCase{0, 0}, ColliderCase{2, 2},
                                           ColliderCase{3, 2}, ColliderCase{9, 2},
                                           ColliderCase{-1, 0}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the minus sign is spelled out and -1 becomes LevelMinus1.
                             const int l = info.param.level;
                             return l < 0 ? "LevelMinus" + std::to_string(-l)
                                          : "Level" + std::to_string(l);
                         });

// No frame runs after SetLevel, so the new level has to reach the hammer within that call and move
// the choice from collider 0 to collider 4.
TEST_F(ToolHeadsTest, HammerLevelChoosesTheStrikingColliderOfTheCurrentSkin) {
    MakeRig(Vec3(0), Tools::Hammer);
    HammerTool* hammer = rig.control->hammerTool.Get();
    ASSERT_TRUE(hammer);
    EXPECT_EQ(hammer->myCollider.Get(), hammer->colliders[0].Get());
    rig.manager->SetLevel(Tools::Hammer, 4, false);
    EXPECT_EQ(hammer->myCollider.Get(), hammer->colliders[4].Get());
    EXPECT_TRUE(hammer->colliders[4]->enabled());
    EXPECT_FALSE(hammer->colliders[0]->enabled());
}

TEST_F(ToolHeadsTest, CuttersCutAtMostOncePerCycle) {
    MakeRig(Vec3(0), Tools::Cutters);
    gm->SetModeStarting();
    CuttersTool* cutters = rig.control->cuttersTool.Get();
    Seconds(0.6f);  // lifted off after starting
    // Two wires on the plunge's path; the head crosses both in one cycle.
    MakeBlock("Wire1", "Wire", Vec3(0, 0, -0.5f), Vec3(1, 0.05f, 0.05f));
    // Nearer the holder's depth than Wire1, so the plunging head meets Wire1 first and still
    // passes this one in the same cycle. Without the limit of one cut it would count twice.
    MakeBlock("Wire2", "Wire", Vec3(0, 0, -0.15f), Vec3(1, 0.05f, 0.05f));
    platform::ParticleSystem* sparks = cutters->MyPS.Get();
    int cuts = 0;
    auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            engine().Frame();
            if (sparks->isPlaying()) ++cuts;  // a cut plays the sparks
            // Stopped after each frame, so one cut is counted once even though its sparks would go
            // on for longer.
            sparks->Stop(true, true);
        }
    };
    run(0.2f);
    ASSERT_EQ(cuts, 0);  // at rest the blades reach no wire

    cutters->Activate(Vec3(0));
    run(0.35f + settings->TimeToolsStop + 0.2f);
    EXPECT_EQ(cuts, 1);
    EXPECT_FALSE(cutters->IsMove());
    EXPECT_TRUE(cutters->isActive);

    cutters->Activate(Vec3(0));  // the next cycle cuts again
    run(0.35f + settings->TimeToolsStop + 0.2f);
    EXPECT_EQ(cuts, 2);
}

// Takes the disc through its states: turning, slowing down with isRotate and isStop both set, back
// at full speed, and finally at rest with both clear.
TEST_F(ToolHeadsTest, DiscSpinsSpinsDownAndComesBackToFullSpeed) {
    GameObject* disc = engine().CreateObject("Disc");
    auto* w = disc->AddComponent<WindMillRotate>();
    w->speed = 600;
    w->timeStop = 0.5f;
    w->StartRotate();
    Frames(6);
    EXPECT_NEAR(Wrap180(disc->transform().localEulerAngles().y), 60.f, 0.5f);  // 0.1 s at 600

    w->StopRotate();
    // Half of the 0.5 s spin-down, so the speed has to lie strictly between 0 and 600.
    Seconds(0.25f);
    EXPECT_TRUE(w->isRotate && w->isStop);
    EXPECT_GT(w->curSpeed, 0.f);
    EXPECT_LT(w->curSpeed, 600.f);
    w->StartRotate();  // during the spin-down: full speed at once
    EXPECT_FLOAT_EQ(w->curSpeed, 600.f);
    // The first spin-down had 0.25 s left at the restart. Waiting 0.5 s goes past its end, so one
    // still running would show in the speed.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(w->curSpeed, 600.f);  // the spin-down was cancelled

    w->StopRotate();
    Seconds(0.6f);
    EXPECT_FALSE(w->isRotate);
    EXPECT_FALSE(w->isStop);
    // The disc may come to rest at any angle; what counts is that five more frames do not change
    // it.
    const float angle = disc->transform().localEulerAngles().y;
    Frames(5);
    EXPECT_FLOAT_EQ(disc->transform().localEulerAngles().y, angle);
}

// startX is the end of the path the spark leaves from: 0 at A, or 1 at B when it runs in reverse.
struct SparkCase {
    const char* name;
    bool pingPong;
    bool reverse;
    float startX;
    bool jumps;  // it jumps back rather than running back
};

class SparkPath : public ToolHeadsTest, public ::testing::WithParamInterface<SparkCase> {};

TEST_P(SparkPath, RunsBackAndForthOrJumpsBackToTheStart) {
    const SparkCase& c = GetParam();
    GameObject* a = engine().CreateObject("A");
    GameObject* b = engine().CreateObject("B");
    b->transform().SetPosition(Vec3(1, 0, 0));
    GameObject* effect = engine().CreateDetached("Spark");
    GameObject* cable = engine().CreateObject("Cable");
    auto* spark = cable->AddComponent<SparkMovement>();
    spark->effect = effect;
    spark->positions = {a, b};
    spark->speed = 6;  // 1/60 s a frame: 0.1 a frame
    spark->isPongPong = c.pingPong;
    spark->isReverse = c.reverse;
    spark->scaleEffect = Vec3(0.5f);
    Frames(1);
    ASSERT_TRUE(spark->spark);
    EXPECT_EQ(spark->spark->transform().parent(), &cable->transform());
    EXPECT_TRUE(Near(spark->spark->transform().localScale(), Vec3(0.5f)));
    // The first frame has already moved the spark by 6 / 60 = 0.1, so it stands at 0.1, or at 0.9
    // in reverse.
    EXPECT_NEAR(spark->spark->transform().position().x, c.startX + (c.reverse ? -0.1f : 0.1f),
                1e-4f);

    // Over four lengths of the path: how it came back each time.
    int jumps = 0, turns = 0;
    float prev = spark->spark->transform().position().x, prevStep = 0;
    // 48 frames of 0.1 cover 4.8 units on a path of length 1, which leaves room for the three
    // returns asked for below even if some travel is lost at the ends.
    for (int i = 0; i < 48; ++i) {
        engine().Frame();
        const float x = spark->spark->transform().position().x;
        const float step = x - prev;
        // An ordinary step is 0.1 and a jump back covers nearly the whole length of 1, so 0.5
        // separates the two. A turn is a change of sign between ordinary steps.
        if (std::abs(step) > 0.5f)
            ++jumps;
        else if (step * prevStep < 0)
            ++turns;
        // Jumps and standstills are not remembered. If a jump of about -1 were, the next ordinary
        // step of 0.1 would have the opposite sign and be counted as a turn.
        if (std::abs(step) <= 0.5f && step != 0) prevStep = step;
        prev = x;
    }
    if (c.jumps) {
        EXPECT_GE(jumps, 3);
        EXPECT_EQ(turns, 0);
    } else {
        EXPECT_EQ(jumps, 0);
        EXPECT_GE(turns, 3);
    }

    // Stop must remove the spark and also disable the component, so that no later frame makes a
    // new one.
    spark->Stop();
    Frames(1);
    EXPECT_FALSE(spark->spark);
    EXPECT_FALSE(spark->enabled());
}

INSTANTIATE_TEST_SUITE_P(ToolHeads, SparkPath,
                         ::testing::Values(SparkCase{"JumpsBack", false, false, 0, true},
                                           SparkCase{"PingPong", true, false, 0, false},
                                           SparkCase{"ReverseJumpsBack", false, true, 1, true},
                                           SparkCase{"ReversePingPong", true, true, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A single point gives no line to run along, so the component has to report this in the log and
// create nothing.
TEST_F(ToolHeadsTest, SparkWithoutAPathMakesNoSpark) {
    GameObject* effect = engine().CreateDetached("Spark");
    auto* spark = engine().CreateObject("Cable")->AddComponent<SparkMovement>();
    spark->effect = effect;
    spark->positions = {engine().CreateObject("OnlyPoint")};
    Frames(3);
    EXPECT_FALSE(spark->spark);
    EXPECT_TRUE(log.Contains("needs an effect and a path of at least 2 points"));
}

}  // namespace
}  // namespace tools_test
