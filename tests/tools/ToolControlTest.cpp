// The finger and the tool holder: drags, their clamps, the laser's sweep,
// the hammer's strike and the cutters' move.
#include <algorithm>
#include <vector>

#include "ToolsFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"
#include "tools/CuttersController.h"
#include "tools/HammerController.h"

namespace tools_test {
namespace {

using Gameplay::Tools::ToolControl;
using Gameplay::Tools::ToolsManager;

class ToolControlTest : public ToolsTest {
protected:
    Vec3 HolderAt() const { return rig.holder->transform().position(); }
    // A world point on the plane at the holder's depth (10 in front of the camera).
    Vec3 World(Vec2 screen) const {
        return camera->ScreenToWorldPoint(
            Vec3(screen, HolderAt().z - camera->transform().position().z));
    }
    // A drag in `steps` even moves after the frame that records the start.
    void Drag(Vec2 from, Vec2 to, int steps = 10) {
        Down(from);
        Frames(1);
        for (int k = 1; k <= steps; ++k)
            MoveTo(from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps)));
        Up(to);
    }
    // The holder and the two components the laser drag needs, and nothing
    // that touches cubes itself, so only the sweep does damage.
    void MakeBareLaserHolder(Vec3 at) {
        GameObject* holder = engine().CreateDetached("ToolHolder");
        holder->transform().SetPosition(at);
        holder->AddComponent<ToolControl>();
        GameObject* tools = engine().CreateDetached("Tools", &holder->transform());
        auto* switcher = holder->AddComponent<Gameplay::Tools::ToolSwitcher>();
        switcher->ToolsGO = tools;
        switcher->currentTool = Tools::Laser;
        auto* manager = holder->AddComponent<ToolsManager>();
        Gameplay::Tools::ToolInfo laser;
        laser.type = Tools::Laser;
        laser.levels = ToolsManager::DefaultLevels(Tools::Laser);
        manager->tools.push_back(laser);
        engine().Attach(holder);
        rig.holder = holder;
        engine().Frame();
    }
};

TEST_F(ToolControlTest, FirstFrameOfADragOnlyRecordsThenTheToolMovesWithTheFinger) {
    MakeRig();
    const Vec3 start = HolderAt();
    const Vec2 a = Screen(start);

    Down(a);
    EXPECT_TRUE(rig.control->isToolMoving);
    EXPECT_TRUE(Near(HolderAt(), start));

    MoveTo(a + Vec2(30, 0));  // first frame of the drag: recorded, not applied
    EXPECT_TRUE(Near(HolderAt(), start));

    MoveTo(a + Vec2(60, 25));  // moves in the same frame as the finger
    const Vec3 step = World(a + Vec2(60, 25)) - World(a + Vec2(30, 0));
    EXPECT_TRUE(Near(HolderAt(), start + Vec3(step.x, step.y, 0)));
    EXPECT_FLOAT_EQ(HolderAt().z, start.z);

    Up(a + Vec2(60, 25));
    EXPECT_FALSE(rig.control->isToolMoving);
    const Vec3 released = HolderAt();
    MoveTo(a + Vec2(200, 200));
    EXPECT_TRUE(Near(HolderAt(), released));
}

TEST_F(ToolControlTest, AStartRecordedOnTheWorldOriginCounts) {
    MakeRig();  // the tool, and the plane point under it, at the world origin
    const Vec2 a = Screen(Vec3(0));
    Down(a);
    Frames(1);  // records (0, 0, 0): a real point, not "none"
    MoveTo(a + Vec2(60, 0));
    EXPECT_NEAR(HolderAt().x, World(a + Vec2(60, 0)).x, 1e-4f);
}

struct ClampCase {
    const char* name;
    Vec2 from;    // finger start, pixels
    Vec2 offset;  // finger travel, pixels
    int axis;     // viewport axis checked
    float expected;
};

class ViewportClamp : public ToolControlTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ViewportClamp, KeepsTheToolInsideTheViewportBox) {
    const ClampCase& c = GetParam();
    MakeRig();  // at the centre of the view
    const Vec3 before = Viewport(HolderAt());
    Drag(c.from, c.from + c.offset);
    const Vec3 after = Viewport(HolderAt());
    EXPECT_NEAR(after[c.axis], c.expected, 1e-3f);
    EXPECT_NEAR(after[1 - c.axis], before[1 - c.axis], 1e-3f);  // the other axis stays
}

// The box clamps the tool, not the finger: a finger outside the box still
// drags a tool inside it by the full step (100 px of 540 across).
INSTANTIATE_TEST_SUITE_P(
    ToolControl, ViewportClamp,
    ::testing::Values(ClampCase{"Right", {270, 480}, {2000, 0}, 0, 0.9f},
                      ClampCase{"Left", {270, 480}, {-2000, 0}, 0, 0.2f},
                      ClampCase{"Up", {270, 480}, {0, 3000}, 1, 0.9f},
                      ClampCase{"Down", {270, 480}, {0, -3000}, 1, 0.1f},
                      ClampCase{"FingerOutsideTheBox", {27, 480}, {100, 0}, 0, 0.5f + 100.f / 540}),
    [](const auto& info) { return std::string(info.param.name); });

struct LaserCase {
    const char* name;
    Vec3 towards;  // finger travel in world units at the tool's depth
    bool stage;    // the level has a current stage on the grid
    bool done;     // the run is over
    int axis;
    float expected;
};

class LaserConfined : public ToolControlTest, public ::testing::WithParamInterface<LaserCase> {};

TEST_P(LaserConfined, StaysOnTheStagesCubes) {
    const LaserCase& c = GetParam();
    // 4 x 3 cubes: centres x -1.5 .. 1.5, y -1 .. 1, z 0.
    Voxelizer* grid = MakeGrid(4, 3);
    MakeRig(Vec3(0), Tools::Laser);
    if (c.stage) {
        Gameplay::Game::Level* level = MakeLevel(grid, Tools::Laser);
        if (c.done) level->SetDone();
    }
    Drag(Screen(HolderAt()), Screen(HolderAt() + c.towards));
    EXPECT_NEAR(HolderAt()[c.axis], c.expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    ToolControl, LaserConfined,
    ::testing::Values(LaserCase{"Right", {4, 0, 0}, true, false, 0, 1.5f},
                      LaserCase{"Left", {-4, 0, 0}, true, false, 0, -1.5f},
                      LaserCase{"Up", {0, 3, 0}, true, false, 1, 1.f},
                      LaserCase{"Down", {0, -3, 0}, true, false, 1, -1.f},
                      LaserCase{"LevelDoneIsUnclamped", {4, 0, 0}, true, true, 0, 4.f},
                      LaserCase{"NoStageIsUnclamped", {4, 0, 0}, false, false, 0, 4.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolControlTest, FastLaserDragBurnsEveryCubeOnTheSweptSegmentOnce) {
    // A row of 8 cubes, centres x -3.5 .. 3.5; the laser starts on the first.
    Voxelizer* grid = MakeGrid(8, 1);
    MakeLevel(grid, Tools::Laser);
    MakeBareLaserHolder(Vec3(-3.5f, 0, 0));
    const float power = ToolsManager::PowerOf(Tools::Laser);
    ASSERT_FLOAT_EQ(power, ToolsManager::DefaultLevels(Tools::Laser)[0].power);

    Down(Screen(HolderAt()));
    Frames(1);                         // records the start
    MoveTo(Screen(Vec3(0.7f, 0, 0)));  // one frame across cubes 1 .. 4
    const float dt = platform::Time::deltaTime();
    EXPECT_NEAR(HolderAt().x, 0.7f, 1e-3f);
    // The cube the sweep starts in is the beam's own (its contact burns it).
    const std::vector<float> expected = {
        1, 1 - dt * power, 1 - dt * power, 1 - dt * power, 1 - dt * power, 1, 1, 1};
    for (int x = 0; x < 8; ++x)
        EXPECT_FLOAT_EQ(Health(grid, {x, 0}), expected[x]) << "cube " << x;

    Frames(5);  // held still: nothing is swept
    for (int x = 0; x < 8; ++x)
        EXPECT_FLOAT_EQ(Health(grid, {x, 0}), expected[x]) << "cube " << x;
}

TEST_F(ToolControlTest, HammerFliesToTheTapKeepingItsDepthAndSwings) {
    MakeRig(Vec3(0), Tools::Hammer);
    MakeBlock("Target", "Tap", Vec3(0, 0, 1), Vec3(20, 20, 0.1f));
    GameObject* pivot = rig.control->HammerRotationGO.Get();
    auto* head = rig.control->hammerTool.Get();
    ASSERT_TRUE(pivot && head);
    ASSERT_EQ(&head->gameObject(), rig.switcher->currentHammer.Get());

    Down(Screen(Vec3(1.2f, 0.8f, 0)));
    EXPECT_NEAR(Wrap180(pivot->transform().localEulerAngles().x), -45.f, 0.5f);  // the wind-up
    EXPECT_TRUE(head->JetEffect->isPlaying());
    const Vec3 hit = rig.control->hitInfo.point;
    EXPECT_NEAR(hit.z, 0.95f, 1e-3f);  // on the tap target's face
    Up(Screen(Vec3(1.2f, 0.8f, 0)));

    Seconds(1.5f);
    EXPECT_TRUE(Near(HolderAt(), Vec3(hit.x, hit.y, 0)));
    EXPECT_NEAR(Wrap180(pivot->transform().localEulerAngles().x), -10.f, 0.5f);  // the swing's end
}

TEST_F(ToolControlTest, HammerWindsUpAndSwingsTheShortWayRound) {
    MakeRig(Vec3(0), Tools::Hammer);
    MakeBlock("Target", "Tap", Vec3(0, 0, 1), Vec3(20, 20, 0.1f));
    GameObject* pivot = rig.control->HammerRotationGO.Get();
    const Vec2 at = Screen(Vec3(0.5f, 0.5f, 0));
    float lowest = 0, highest = -90;
    for (int strike = 0; strike < 2; ++strike) {
        input_->Tap(input_->frame(), at);
        for (int i = 0; i < 80; ++i) {
            engine().Frame();
            const Vec3 e = pivot->transform().localEulerAngles();
            const float x = Wrap180(e.x);
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
            // It only tilts about x: no turn about y or z creeps in.
            EXPECT_NEAR(Wrap180(e.y), 0.f, 0.5f);
            EXPECT_NEAR(Wrap180(e.z), 0.f, 0.5f);
        }
    }
    // Between the wind-up (-45) and the swing's elastic end (about -10).
    EXPECT_NEAR(lowest, -45.f, 0.5f);
    EXPECT_LT(highest, 10.f);
}

TEST_F(ToolControlTest, HammerTapOnNothingOnlyWindsUp) {
    MakeRig(Vec3(0), Tools::Hammer);
    Tap(Screen(Vec3(1, 1, 0)));
    Seconds(0.5f);
    EXPECT_TRUE(Near(HolderAt(), Vec3(0)));
    EXPECT_NEAR(Wrap180(rig.control->HammerRotationGO->transform().localEulerAngles().x), -45.f,
                0.5f);
}

TEST_F(ToolControlTest, CuttersSlideToTheTappedHeightThenRunOneCycle) {
    MakeRig(Vec3(0), Tools::Cutters);
    MakeBlock("Target", "Tap", Vec3(0, 0, 1), Vec3(20, 20, 0.1f));
    auto* cutters = rig.control->cuttersTool.Get();
    ASSERT_TRUE(cutters);
    Seconds(0.6f);  // the head has lifted off after starting

    Tap(Screen(Vec3(1.5f, 1.2f, 0)));
    const float y = rig.control->hitInfo.point.y;
    Seconds(0.2f);
    EXPECT_TRUE(Near(HolderAt(), Vec3(0, y, 0)));  // only the height follows the tap
    EXPECT_TRUE(cutters->IsMove());

    Tap(Screen(Vec3(0, -2, 0)));  // refused while the cycle runs
    Seconds(0.2f);
    EXPECT_TRUE(Near(HolderAt(), Vec3(0, y, 0)));

    Seconds(0.35f + settings->TimeToolsStop + 0.1f);
    EXPECT_FALSE(cutters->IsMove());
    EXPECT_TRUE(Near(cutters->transform().localPosition(), cutters->offset + Vec3(0, 0, -1)));
}

// The stand-alone controllers fly their own object to the whole tap point,
// depth included, with no game state needed.
TEST_F(ToolControlTest, StandAloneControllersFlyToTheWholeTapPoint) {
    gm->SetModeLoading();
    MakeBlock("Target", "Tap", Vec3(0, 0, 1), Vec3(20, 20, 0.1f));
    GameObject* hammerObj = engine().CreateObject("Hammer");
    GameObject* pivot = engine().CreateObject("Pivot", &hammerObj->transform());
    auto* hammer = hammerObj->AddComponent<Gameplay::Tools::HammerController>();
    hammer->HammerRotationGO = pivot;
    GameObject* cuttersObj = engine().CreateObject("Cutters");
    cuttersObj->transform().SetPosition(Vec3(-2, 0, -1));
    auto* cutters = cuttersObj->AddComponent<Gameplay::Tools::CuttersController>();
    GameObject* blades = engine().CreateObject("Blades", &cuttersObj->transform());
    cutters->cuttersTool = blades->AddComponent<Gameplay::Tools::CuttersTool>();
    Frames(1);

    Tap(Screen(Vec3(1, 0.5f, 0)));
    const Vec3 hit = hammer->hitInfo.point;
    EXPECT_NEAR(hit.z, 0.95f, 1e-3f);
    EXPECT_TRUE(Near(cutters->hitInfo.point, hit));
    Seconds(0.5f);
    EXPECT_TRUE(Near(hammerObj->transform().position(), hit));
    EXPECT_NEAR(Wrap180(pivot->transform().localEulerAngles().x), -10.f, 3.f);  // swinging home
    EXPECT_TRUE(Near(cuttersObj->transform().position(), hit));
    EXPECT_TRUE(cutters->cuttersTool->IsMove());  // the cut runs where it arrived
}

TEST_F(ToolControlTest, PressOverTheInterfaceStartsNoDrag) {
    platform::ui::UI::Attach(engine());
    GameObject* canvasObj = engine().CreateObject("Canvas");
    canvasObj->AddComponent<platform::ui::Canvas>();
    GameObject* panel = engine().CreateObject("Panel", &canvasObj->transform());
    platform::ui::RequireRect(*panel).SetAnchors(Vec2(0), Vec2(1, 0.2f));
    panel->AddComponent<platform::ui::Image>();
    MakeRig();

    Down(Vec2(270, 50));  // on the panel along the bottom
    EXPECT_FALSE(rig.control->isToolMoving);
    MoveTo(Vec2(300, 60));
    MoveTo(Vec2(330, 70));
    EXPECT_TRUE(Near(HolderAt(), Vec3(0)));
    Up(Vec2(330, 70));

    Down(Vec2(270, 480));  // above it
    EXPECT_TRUE(rig.control->isToolMoving);
}

TEST_F(ToolControlTest, NothingMovesUnlessTheGameIsPlaying) {
    MakeRig();
    gm->SetModeStarting();
    Drag(Vec2(270, 480), Vec2(400, 600));
    EXPECT_FALSE(rig.control->isToolMoving);
    EXPECT_TRUE(Near(HolderAt(), Vec3(0)));
}

TEST_F(ToolControlTest, HolderIsTheToolHolderTheStagesMove) {
    MakeRig();
    EXPECT_EQ(Gameplay::LevelFlowLinks::Get().toolHolder.Get(), rig.holder);
    EXPECT_EQ(ToolControl::Instance.Get(), rig.control);
    // A second holder removes itself and leaves the first in charge.
    Gameplay::Tools::ToolRig second = Gameplay::Tools::ToolModels::Build();
    const platform::ObjectId secondId = second.holder->Id();
    Frames(2);
    EXPECT_EQ(platform::Object::Resolve(secondId), nullptr);
    EXPECT_EQ(ToolControl::Instance.Get(), rig.control);
    EXPECT_EQ(Gameplay::LevelFlowLinks::Get().toolHolder.Get(), rig.holder);
}

}  // namespace
}  // namespace tools_test
