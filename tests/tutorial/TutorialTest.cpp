// The tutorials on the game's real prefab (assets/ui/Tutorial.json) over the
// level flow's test scene: which step starts where and what ends it, the
// booster tutorials through their buttons, and the start tips.
#include <gtest/gtest.h>

#include <stdexcept>

#include "content/MaterialLibrary.h"
#include "foundation/DateForms.h"
#include "foundation/Store.h"
#include "meta/BoosterLinks.h"
#include "meta/LairManager.h"
#include "meta/UIBooster.h"
#include "platform/physics/Layers.h"
#include "traps/TrapRules.h"
#include "tutorial/StartTip.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialSteps.h"
#include "ui/UiFixture.h"
#include "ui/UiLinks.h"

namespace {

using Gameplay::Boosters::BoosterLinks;
using Gameplay::Boosters::BoosterType;
using Gameplay::Boosters::UIBooster;
using Gameplay::GUI::UiLinks;
using Gameplay::Tutorial::SwipeTip;
using Gameplay::Tutorial::TapTip;
using Gameplay::Tutorial::Tutorial;
using Gameplay::Tutorial::TutorialRig;
using namespace Gameplay::Tutorial;
using level_test::StageSpec;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// Every test here runs on the real tutorial prefab. A typical test calls Levels to build and enter
// a catalogue, Button to give the tutorial something to point at, and NextStage to move on, then
// reads the state of the tutorial and of the step rigs.
class TutorialTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root = Screen("Tutorial.json");
        // A fatal assertion in SetUp keeps the test body from running, so the tests use tutorial
        // without checking it again.
        ASSERT_NE(root, nullptr);
        tutorial = root->GetComponent<Tutorial>();
        ASSERT_NE(tutorial, nullptr);
        panel = Child(root, "PanelHide");
    }
    // Both link tables are reached through static calls and would carry over into the next test,
    // so they are cleared before the base class takes the scene down.
    void TearDown() override {
        BoosterLinks::Reset();
        UiLinks::Reset();
        UiTest::TearDown();
    }

    // `count` levels of two stages each, the player at `index`; the first
    // level's loot carries the names its tutorial step looks for.
    void Levels(int count, int index, bool play = true) {
        std::vector<Level*> templates;
        for (int i = 0; i < count; ++i) {
            Level* t = MakeTemplate("L" + std::to_string(i), {StageSpec{}, StageSpec{}},
                                    {{Vec3(-1, 0, 0)}, {Vec3(0, 0, 0)}, {Vec3(1, 0, 0)}});
            // Only the first level gets the special names: its three pieces become item1_tut,
            // item2_tut and item3_tut in child order. This is done before the templates are handed
            // to MakeCatalogue.
            if (i == 0)
                for (int k = 0; k < 3; ++k)
                    t->rewardLayer->transform()
                        .children()[static_cast<size_t>(k)]
                        ->gameObject()
                        .SetName("item" + std::to_string(k + 1) + "_tut");
            templates.push_back(t);
        }
        MakeCatalogue(templates, index);
        // With play false the mode stays as the catalogue left it, which lets a test check that
        // play begins without this call.
        if (play) gm->SetModePlay();
    }
    // The current stage stands at the front of the live level's list, so the index is 0 every
    // time. Calling this twice finishes both stages of a level.
    void NextStage() {
        FinishStage(0);
        Frames(3);
    }
    // A booster button on the canvas, as the HUD's panel makes them.
    UIBooster* Button(BoosterType type, Vec2 at = {440, 300}) {
        GameObject* go = engine().CreateObject("Booster", &canvas->transform());
        auto& rt = platform::ui::RequireRect(*go);
        // With both anchors at zero, the position is measured from the canvas's lower left corner.
        rt.SetAnchors(Vec2(0), Vec2(0));
        rt.SetAnchoredPosition(at);
        rt.SetSizeDelta(Vec2(90));
        GameObject* glow = engine().CreateObject("Glow", &go->transform());
        auto* b = go->AddComponent<UIBooster>();
        b->type = type;
        // The glow joins the objects that the tutorial switches on while it points at this button;
        // tests read it as tutorialObjects[0].
        b->tutorialObjects.emplace_back(glow);
        return b;
    }
    // Asks the same link that tools and traps ask. A link nobody has set counts as not held, so it
    // is tested before it is called.
    bool Held() const {
        auto& f = Gameplay::LevelFlowLinks::Get().isTutorial;
        return f && f();
    }
    // Puts the tap on the current input frame and runs two frames, so that its effects are in
    // place on return. The default point lies near a corner, far from the buttons that Button
    // makes at x = 440.
    void Press(Vec2 at = {30, 30}) {
        input_->Tap(input_->frame(), at);
        Frames(2);
    }
    // The garage as the game loads it, seen by the collection camera; two
    // frames on, its labels and buttons are up.
    LairManager* LairModel() {
        std::string error;
        EXPECT_TRUE(Content::MaterialLibrary::Load(
            std::string(BREAKIN_ASSET_DIR) + "/materials.json", error))
            << error;
        GameObject* camObj = engine().CreateObject("CameraCollection");
        camObj->AddComponent<platform::Camera>();
        platform::SceneLoaderConfig config;
        config.assetRoot = BREAKIN_ASSET_DIR;
        config.layerByName = [](const std::string& n) { return platform::Layers::NameToLayer(n); };
        platform::SceneLoadResult r =
            platform::SceneLoader(config).Instantiate("prefabs/Lair0.json", nullptr);
        EXPECT_TRUE(r) << r.error;
        // The ASSERT macros cannot be used in a function that returns a value, so a failed load is
        // recorded with EXPECT and returned as null. Callers have to check the result.
        auto* manager = r ? r.root->GetComponent<LairManager>() : nullptr;
        if (!manager) return nullptr;
        // Assigned before the first frame runs, so the manager already has its camera when its
        // labels and buttons come up.
        manager->lairCamera = camObj;
        Frames(2);
        return manager;
    }
    static Vec3 Screen3(platform::Camera* cam, GameObject* go) {
        return cam->WorldToScreenPoint(go->transform().position());
    }

    GameObject* root = nullptr;
    GameObject* panel = nullptr;
    Tutorial* tutorial = nullptr;
};

// Compares x and y only, because the depth that WorldToScreenPoint leaves in z says nothing about
// where the hand is on the screen. The limit is exclusive: with the default, x = 200.4 matches 200
// but 200.5 does not.
bool Near2(const Vec3& a, const Vec3& b, float eps = 0.5f) {
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps;
}

// ---- unlock rules --------------------------------------------------------------

TEST_F(TutorialTest, TheLaserAndC4BoostersUnlockFromTheirLevelAndStage) {
    // Levels and stages count from zero, so this is the fourth level's second stage. A booster is
    // unlocked on a later level at any stage, or on its own level from its stage on: with 3 and 1,
    // level 3 stage 0 is locked, while level 3 stage 1 and level 4 stage 0 are open.
    tutorial->LaserLevel = 3;
    tutorial->LaserLayer = 1;
    tutorial->C4Level = 4;
    tutorial->C4Layer = 1;
    Levels(6, 0);
    struct Row {
        int level, stage;
        bool laser, c4;
    };
    // The stage only moves forward, so the rows of stage 0 come first.
    const Row rows[] = {{0, 0, false, false}, {2, 0, false, false}, {3, 0, false, false},
                        {4, 0, true, false},  {5, 0, true, true},   {2, 1, false, false},
                        {3, 1, true, false},  {4, 1, true, true},   {5, 1, true, true}};
    for (const Row& r : rows) {
        // Moves on once, at the first row of stage 1. After that the index is no longer 0, so the
        // second stage is never finished.
        if (r.stage == 1 && Tutorial::LayerIndex() == 0) NextStage();
        // Only the index is changed; the live level stays the one built for index 0. That is
        // enough because the unlock rule looks at numbers alone.
        lm->curLevelIndex = r.level;
        SCOPED_TRACE(testing::Message() << "level " << r.level << " stage " << r.stage);
        EXPECT_EQ(tutorial->IsActiveBooster(BoosterType::laser), r.laser);
        EXPECT_EQ(tutorial->IsActiveBooster(BoosterType::c4), r.c4);
        EXPECT_TRUE(tutorial->IsActiveBooster(BoosterType::timer));
        EXPECT_EQ(tutorial->IsActiveFirst(), r.laser) << "the buttons come out with the laser";
        // The same answer has to come through the static link, which shows that the link leads to
        // this tutorial.
        EXPECT_EQ(BoosterLinks::IsActiveFirst(), r.laser);
    }
    try {
        // A value outside the enum has to throw rather than count as locked or unlocked. FAIL
        // returns from the test, so the catch below does not hide a missing exception.
        tutorial->IsActiveBooster(static_cast<BoosterType>(7));
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "type");
    }
}

// LaserLevel and LaserLayer are left as the prefab sets them, unlike in the table test above, so
// an edit to the prefab can change this result.
TEST_F(TutorialTest, TheLevelCatalogueAsksTheTutorialBeforeALaserTrapStageTakesTheLaser) {
    std::vector<Level*> templates;
    for (int i = 0; i < 4; ++i)
        templates.push_back(MakeTemplate(
            "L" + std::to_string(i), {StageSpec{.laserTrap = true}, StageSpec{.laserTrap = true}}));
    MakeCatalogue(templates, 3);
    EXPECT_FALSE(lm->IsActiveBooster(BoosterType::laser)) << "level 4, stage 1: not yet";
    NextStage();
    EXPECT_TRUE(lm->IsActiveBooster(BoosterType::laser));
}

// ---- booster tutorials ---------------------------------------------------------

struct BoosterCase {
    const char* name;
    BoosterType type;
    // Both count from zero. With stage 1 the test also checks that nothing starts on the stage
    // before.
    int level, stage;
    int step;  // the pointing step that shows the button
};

class BoosterTutorial : public TutorialTest, public testing::WithParamInterface<BoosterCase> {};

// Each step class has its own static Instance, so a number has to be mapped to a class by hand.
// Any number outside 1 to 6 gives step seven.
TutorialRig* StepRig(int step) {
    switch (step) {
        case 1:
            return TutorialStep1::Instance.Get();
        case 2:
            return TutorialStep2::Instance.Get();
        case 3:
            return TutorialStep3::Instance.Get();
        case 4:
            return TutorialStep4::Instance.Get();
        case 5:
            return TutorialStep5::Instance.Get();
        case 6:
            return TutorialStep6::Instance.Get();
        default:
            return TutorialStep7::Instance.Get();
    }
}

TEST_P(BoosterTutorial, HoldsPlayPointsAtItsButtonAndEndsWithThePressOnIt) {
    const BoosterCase& c = GetParam();
    Levels(6, c.level);
    // A booster of the other kind is present from the start, so the tutorial has to choose by type
    // and not take the first button it finds.
    UIBooster* other =
        Button(c.type == BoosterType::c4 ? BoosterType::laser : BoosterType::c4, {440, 420});
    UIBooster* button = Button(c.type);
    // These frames give the tutorial the chance to start too early, which the check on the first
    // stage would catch.
    Frames(2);
    if (c.stage == 1) {
        EXPECT_FALSE(tutorial->IsTutorial()) << "not on the stage before";
        NextStage();
    }
    Frames(2);
    ASSERT_TRUE(tutorial->IsTutorial());
    EXPECT_EQ(tutorial->HighlightedButton(), button);
    EXPECT_TRUE(Held()) << "tools and laser alarms are held";
    EXPECT_TRUE(Gameplay::Traps::TrapRules::IsTutorial());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(button->tutorialObjects[0]->activeSelf());
    EXPECT_TRUE(button->tutorialAction);

    // The hand comes out after a second and goes to the button.
    TutorialRig* step = StepRig(c.step);
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->isActive);
    // The step is active as soon as the tutorial starts, but its hand stays hidden for the first
    // second; the two states are checked apart.
    EXPECT_FALSE(step->IsShowing());
    Seconds(1.1f);
    EXPECT_TRUE(step->IsShowing());
    Seconds(1.0f);
    EXPECT_TRUE(Near2(step->transform().position(), button->transform().position()))
        << "the hand points at the button";

    // A press elsewhere, or on another booster, ends nothing.
    Press();
    // Calls the handler directly, so the result does not depend on where the pointer is.
    other->OnClick();
    Frames(1);
    EXPECT_TRUE(tutorial->IsTutorial());
    EXPECT_TRUE(step->IsShowing()) << "this step waits for its button";

    button->OnClick();
    // No frame runs between the click and these checks, so an ending that waited for the next
    // update would fail here.
    EXPECT_FALSE(tutorial->IsTutorial()) << "play is back in the same action";
    EXPECT_FALSE(Held());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(button->tutorialObjects[0]->activeSelf());
    EXPECT_FALSE(button->tutorialAction);
    EXPECT_FALSE(other->tutorialAction);
    EXPECT_FALSE(step->gameObject().activeSelf());

    // It does not come back in this scene.
    Frames(30);
    EXPECT_FALSE(tutorial->IsTutorial());
}

// The laser runs on the fourth level's second stage with step 2, the C4 on the fifth level's
// second stage with step 4. The last argument names each case after its name field, which must
// therefore be unique and usable in a test name.
INSTANTIATE_TEST_SUITE_P(Kinds, BoosterTutorial,
                         testing::Values(BoosterCase{"laser", BoosterType::laser, 3, 1, 2},
                                         BoosterCase{"c4", BoosterType::c4, 4, 1, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialTest, ATutorialWhoseButtonIsNotThereDoesNotStartUntilItIs) {
    Levels(6, 3);
    Button(BoosterType::c4);  // a button, but not the laser's
    Frames(2);
    NextStage();
    Frames(5);
    EXPECT_FALSE(tutorial->IsTutorial());
    EXPECT_FALSE(Held()) << "nothing to press, so nothing is held";
    EXPECT_FALSE(panel->activeSelf());
    // Nothing but the new button changes here, so the tutorial has to keep looking for one during
    // the stage instead of checking once when the stage begins.
    UIBooster* laser = Button(BoosterType::laser);
    Frames(3);
    EXPECT_TRUE(tutorial->IsTutorial());
    EXPECT_EQ(tutorial->HighlightedButton(), laser);
}

TEST_F(TutorialTest, ATutorialWhoseButtonGoesAwayEndsAndGivesPlayBack) {
    Levels(6, 3);
    Button(BoosterType::c4);
    Frames(2);
    NextStage();
    struct Case {
        const char* how;
        bool destroy;
    };
    for (const Case c : {Case{"hidden", false}, Case{"destroyed", true}}) {
        SCOPED_TRACE(c.how);
        // The flag makes the laser tutorial run once per scene; without clearing it the second
        // case would never start.
        tutorial->isLaserTutorial = false;  // as in a new scene load
        UIBooster* laser = Button(BoosterType::laser);
        Frames(2);
        ASSERT_TRUE(tutorial->IsTutorial());
        if (c.destroy)
            platform::Destroy(&laser->gameObject());
        else
            laser->gameObject().SetActive(false);
        Frames(2);
        EXPECT_FALSE(tutorial->IsTutorial());
        EXPECT_FALSE(Held());
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_FALSE(TutorialStep2::Instance->IsShowing());
    }
}

TEST_F(TutorialTest, ThePressEndsTheStepOfTheTutorialThatRanWhateverTheLevel) {
    // A scene that puts the laser tutorial on level 6: the step that pointed
    // at the button is the one that goes, not the one of level 4.
    tutorial->LaserLevel = 5;
    // Stage 0 of index 5 meets the condition at once, so no NextStage is needed.
    tutorial->LaserLayer = 0;
    Levels(6, 5);
    UIBooster* laser = Button(BoosterType::laser);
    Frames(3);
    ASSERT_TRUE(tutorial->IsTutorial());
    Seconds(1.2f);
    ASSERT_TRUE(TutorialStep2::Instance->IsShowing());
    laser->OnClick();
    EXPECT_FALSE(TutorialStep2::Instance->IsShowing());
    EXPECT_FALSE(TutorialStep2::Instance->gameObject().activeSelf());
    EXPECT_FALSE(TutorialStep4::Instance->isActive) << "the C4 step was never started";
}

TEST_F(TutorialTest, TheTimerTutorialHoldsThePoliceCountdownUntilItsButtonIsPressed) {
    Levels(2, 1);
    UIBooster* timer = Button(BoosterType::timer);
    Frames(2);
    // Starts the countdown first, so that timePolice is a running value that the tutorial has to
    // hold.
    Live()->Police();
    // Started by a direct call, while the laser and C4 tutorials start by themselves from the
    // level and stage.
    tutorial->StartTimerTutorial();
    ASSERT_TRUE(tutorial->IsTutorialTimer());
    // Read after the tutorial has begun. Two seconds later it must be the same value, and one
    // second after the press it must be smaller.
    const float left = Live()->timePolice;
    Seconds(2);
    EXPECT_FLOAT_EQ(Live()->timePolice, left);
    timer->OnClick();
    EXPECT_FALSE(tutorial->IsTutorialTimer());
    Seconds(1);
    EXPECT_LT(Live()->timePolice, left);
}

// ---- pointing steps ------------------------------------------------------------

TEST_F(TutorialTest, StepOneToursTheFirstLevelsLootAndGoesAtTheFirstPress) {
    Levels(2, 0);
    Press();  // presses while the wall is worked on only keep it hidden
    auto* step = TutorialStep1::Instance.Get();
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(step->isActive);
    NextStage();
    NextStage();  // the loot can be taken now
    ASSERT_TRUE(Live()->IsRewardAvailable());
    EXPECT_TRUE(step->isActive);
    GameObject* first = Piece("item1_tut");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(step->tut1.Get(), first);
    // NextStage has already run three frames, about 0.05 s, so 1.4 s more reaches about 1.45 s,
    // just short of the hand's 1.5 s. The next 0.7 s goes past 2 s, when the hand is at the piece.
    Seconds(1.4f);
    EXPECT_FALSE(step->IsShowing());
    Seconds(0.7f);  // 1.5 s: the hand shows, then 0.5 s to the first piece
    EXPECT_TRUE(step->IsShowing());
    EXPECT_TRUE(Near2(step->transform().position(), Screen3(camera, first), 2.f));
    Press();
    EXPECT_FALSE(step->IsShowing());
    EXPECT_FALSE(step->gameObject().activeSelf());
}

TEST_F(TutorialTest, APressBeforeStepOnesHandShowsHidesItForGood) {
    Levels(2, 0);
    NextStage();
    NextStage();
    auto* step = TutorialStep1::Instance.Get();
    ASSERT_TRUE(step->isActive);
    Seconds(0.5f);
    Press();
    // The hand would have shown at 1.5 s; waiting to about 3.5 s proves that the early press
    // cancelled it and did not merely delay it.
    Seconds(3);
    EXPECT_FALSE(step->IsShowing());
    EXPECT_FALSE(step->Hand->activeSelf());
}

TEST_F(TutorialTest, StepSixStartsOnTheSecondStageOfTheSeventhLevel) {
    Levels(7, 6);
    Frames(3);
    auto* step = TutorialStep6::Instance.Get();
    EXPECT_FALSE(step->isActive) << "stage 1";
    NextStage();
    EXPECT_TRUE(step->isActive);
}

TEST_F(TutorialTest, TheEndScreenStepsPointAtTheirTargetAndGoAtThePress) {
    Levels(6, 3);
    const Vec3 target(200, 400, 0);
    for (int stepNo : {3, 5}) {
        SCOPED_TRACE(stepNo);
        TutorialRig* step = StepRig(stepNo);
        // The end screen steps are started through this link with a screen position, not by a
        // level or stage, so one level serves both.
        UiLinks::Get().activateTutorialStep(stepNo, target);
        Seconds(
            2.05f);  // the hand after 1 s, then half a second still and half a second on the way
        EXPECT_TRUE(step->IsShowing());
        EXPECT_TRUE(Near2(step->transform().position(), target));
        Press();
        EXPECT_FALSE(step->IsShowing());
        // A second request for the same step has to be ignored. The two seconds after it are
        // longer than the one second the hand needs to appear.
        UiLinks::Get().activateTutorialStep(stepNo, target);
        Seconds(2);
        EXPECT_FALSE(step->IsShowing()) << "once per scene";
    }
}

TEST_F(TutorialTest, ClosingAnAdvertisementOverTheEndScreenLeavesTheWheelStep) {
    // The end screen opens under an interstitial, which runs the game at
    // 0.001: the press on its close button is not a press on the screen.
    Levels(6, 3);
    platform::Time::SetTimeScale(0.001f);
    UiLinks::Get().activateTutorialStep(3, Vec3(200, 400, 0));
    // At this scale two frames add only about 0.00003 s of game time. A press at normal speed
    // before the hand shows would count, as it does for step one; this one must not.
    Press();
    // Put back before the wait: at 0.001, 1.1 s of frames would add only 0.0011 s and the hand
    // would never come out.
    platform::Time::SetTimeScale(1);
    Seconds(1.1f);
    EXPECT_TRUE(TutorialStep3::Instance->IsShowing());
    Press();
    EXPECT_FALSE(TutorialStep3::Instance->IsShowing()) << "a press on the screen itself ends it";
}

TEST_F(TutorialTest, StepSevenFollowsTheSafesButtonUntilTheCollectionIsLeft) {
    Levels(10, 9);
    GameObject* camObj = engine().CreateObject("CameraCollection");
    auto* collCam = camObj->AddComponent<platform::Camera>();
    camObj->transform().SetPosition(Vec3(0, 0, -10));
    // The step is given no pointer to this object and has to find it by name, so the name must
    // match the lair's take button.
    GameObject* safeButton = engine().CreateObject("ButtonGetSafeMoney");
    auto* step = TutorialStep7::Instance.Get();
    // The position passed here is not the target: the checks below expect the button's place as
    // the collection camera sees it.
    UiLinks::Get().activateTutorialStep(7, Vec3(0));
    // Two frames are enough for the hand; this step does not have the one second delay of the
    // others.
    Frames(2);
    EXPECT_TRUE(step->IsShowing());
    EXPECT_TRUE(Near2(step->transform().position(), Screen3(collCam, safeButton)));
    // Moving the button shows that the step works out its place again while it runs instead of
    // keeping the first one.
    safeButton->transform().SetPosition(Vec3(1, 1, 0));
    Frames(2);
    EXPECT_TRUE(Near2(step->transform().position(), Screen3(collCam, safeButton)));
    Press();
    EXPECT_TRUE(step->IsShowing()) << "a press does not end it";
    UiLinks::Get().deactivateTutorialStep(7);
    EXPECT_FALSE(step->IsShowing());
}

TEST_F(TutorialTest, TakingTheSafesMoneyEndsStepSevenThatPointsAtTheLairsTakeButton) {
    // The tenth level won: the stored index unlocks the safe, full at once.
    Levels(10, 9);
    // Stored before the lair is loaded, so that the lair comes up with the safe already unlocked.
    Common::Store::Get().SetInt("level_index", 10);
    LairManager* manager = LairModel();
    ASSERT_NE(manager, nullptr);
    GameObject* take = manager->buttonSafeGetMoney.Get();
    ASSERT_TRUE(take && take->activeInHierarchy()) << "the full safe's button";
    // The step looks the button up by name, so the name has to lead to the lair's own button and
    // not to another object.
    ASSERT_EQ(engine().Find("ButtonGetSafeMoney"), take);

    auto* step = TutorialStep7::Instance.Get();
    UiLinks::Get().activateTutorialStep(7, Vec3(0));
    Frames(2);
    ASSERT_TRUE(step->IsShowing());
    const Vec2 at = Middle(take);
    EXPECT_TRUE(Near2(step->transform().position(), Vec3(at, 0))) << "on the button itself";
    // The same tap that takes the money ends the step; in the test before, a tap elsewhere left it
    // showing.
    Press(at);
    EXPECT_FALSE(step->IsShowing()) << "the press on the take button ends it";
    EXPECT_FALSE(step->gameObject().activeSelf());
}

TEST_F(TutorialTest, StepSevenShowsNothingWhileTheSafeCountsDown) {
    Levels(10, 9);
    Common::Store::Get().SetInt("level_index", 10);
    Common::Store::Get().SetInt("lair_save_active", 0);
    // Emptied a minute ago: four minutes to go.
    Common::Store::Get().SetString("lair_safe_time",
                                   std::to_string(Common::Dates::PackLocal(
                                       platform::Engine::Get().clock().UtcSeconds() + 240)));
    // The three stored values have to be in place by now, because the lair takes the safe's state
    // from them when it comes up.
    ASSERT_NE(LairModel(), nullptr);
    UiLinks::Get().activateTutorialStep(7, Vec3(0));
    Frames(2);
    EXPECT_FALSE(TutorialStep7::Instance->IsShowing()) << "no button to point at";
}

// ---- start tips ----------------------------------------------------------------

TEST_F(TutorialTest, TheSwipeTipHoldsTheFirstLevelAndItsTapOnlyStartsIt) {
    Levels(2, 0);
    GameObject* tipObj = Child(root, "SwipeTip");
    Frames(2);
    // Levels has just set play mode, so the tip must have put the game back into starting to hold
    // the level.
    EXPECT_TRUE(gm->IsStarting());
    const Vec2 at = Middle(tipObj);
    // Press and release fall in separate frames, so the state while the finger is down can be
    // checked in between.
    input_->PointerDown(input_->frame(), at);
    Frames(1);
    EXPECT_TRUE(gm->IsStarting()) << "the press is the tip's, not the tools'";
    EXPECT_TRUE(Gameplay::LevelFlowLinks::PointerOverInterface());
    input_->PointerUp(input_->frame(), at);
    Frames(1);
    EXPECT_TRUE(gm->IsPlaying());
    EXPECT_FALSE(platform::Input::PointerHeld()) << "play starts with the finger already up";
    Frames(2);
    EXPECT_EQ(engine().FindObjectOfType<SwipeTip>(), nullptr);
    Frames(2);
    // Two more frames show that nothing puts the game back into starting once the tip is gone.
    EXPECT_TRUE(gm->IsPlaying());
}

TEST_F(TutorialTest, APlayerPastTheFirstLevelNeverSeesTheSwipeTipAndKeepsPlaying) {
    // The player's level counts from one and the catalogue index from zero, so level 3 goes with
    // index 2. It is set before the level is built, so that the tip already sees it on its first
    // frames.
    Player::Instance().SetCurrentLevel(3);
    Levels(3, 2, false);  // the catalogue puts the level into play itself
    Frames(2);
    EXPECT_EQ(engine().FindObjectOfType<SwipeTip>(), nullptr);
    EXPECT_TRUE(gm->IsPlaying()) << "nothing is left to release a held start";
}

TEST_F(TutorialTest, TheTapTipShowsOnTheSecondLevelOnly) {
    GameObject* content = Child(root, "TapTip/Content");
    Levels(3, 0);
    Player::Instance().SetCurrentLevel(2);  // the swipe tip goes
    Frames(3);
    EXPECT_FALSE(content->activeSelf());
    EXPECT_TRUE(gm->IsPlaying());
    // Moves to the second level by index alone; setting play mode again then gives the tip a start
    // to hold, which the checks below expect.
    lm->curLevelIndex = 1;
    gm->SetModePlay();
    Frames(2);
    EXPECT_TRUE(content->activeSelf());
    EXPECT_TRUE(gm->IsStarting());
    input_->Tap(input_->frame(), Middle(content));
    Frames(3);
    EXPECT_TRUE(gm->IsPlaying());
    EXPECT_EQ(engine().FindObjectOfType<TapTip>(), nullptr);
}

TEST_F(TutorialTest, TheTipsVibrationSwitchFlipsItsPictureAndTheStoredChoice) {
    Levels(2, 0);
    Frames(2);
    auto* tip = engine().FindObjectOfType<SwipeTip>();
    ASSERT_NE(tip, nullptr);
    struct Row {
        bool on;
        size_t picture;
    };
    // The switch begins as on, so the first flip turns it off. Picture 0 stands for on and picture
    // 1 for off.
    for (const Row r : {Row{false, 1}, Row{true, 0}, Row{false, 1}}) {
        tip->OnVibration();
        EXPECT_EQ(tip->isButtonOn, r.on);
        EXPECT_EQ(tip->imageButton->sprite, tip->sprites[r.picture]);
        // The default of 1 reads as on, so the rows that expect 0 pass only if the choice was
        // really written.
        EXPECT_EQ(store_->GetInt("vibration", 1), r.on ? 1 : 0);
    }
    // The last flip left vibration off. Closing the tip must not write the setting again, and a
    // lost key would read as 1 here.
    tip->OnClick();
    EXPECT_EQ(store_->GetInt("vibration", 1), 0) << "the choice made on the tip stays";
}

}  // namespace
