// The HUD's booster buttons and what they set off: the label running from
// the stock to the refill countdown and back, the usable and spent looks,
// the tutorial's hold on presses, the row's reveal, a second C4 press while
// the camera moves, the laser switch-off and the timer's pause.
#include "MetaFixture.h"
#include "level/LevelFlowLinks.h"
#include "meta/BoosterLinks.h"
#include "meta/PanelBoosters.h"
#include "meta/UIBooster.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Assets.h"
#include "traps/LaserAlarm.h"

namespace meta_test {
namespace {

using Gameplay::Boosters::BoosterLinks;
using Gameplay::Boosters::PanelBoosters;
using Gameplay::Boosters::UIBooster;
using platform::GameObject;
using SpritePtr = std::shared_ptr<platform::Sprite>;

// Makes an empty sprite to tell pictures apart. Look compares the shared pointers, so two sprites
// with the same name would still count as different.
SpritePtr Pic(const std::string& name) {
    auto s = std::make_shared<platform::Sprite>();
    s->name = name;
    return s;
}

class BoosterButtonTest : public MetaTest {
protected:
    void TearDown() override {
        // The row test stores lambdas here that capture its local variables by reference. Those
        // locals are gone once the test body ends, so the links are dropped before the base
        // teardown takes the scene apart.
        BoosterLinks::Reset();
        MetaTest::TearDown();
    }

    // Builds by hand the object tree a scene would hold: the button with its background, and an
    // icon, a label and a tutorial hand as children. The pictures and references are set before
    // Init, and no frame runs in between, so the component does not update half wired.
    UIBooster* MakeButton(BoosterType type) {
        GameObject* go = engine().CreateObject("Button");
        platform::ui::RequireRect(*go);
        auto* bg = go->AddComponent<platform::ui::Image>();
        GameObject* iconObj = engine().CreateObject("Icon", &go->transform());
        platform::ui::RequireRect(*iconObj);
        GameObject* labelObj = engine().CreateObject("Label", &go->transform());
        platform::ui::RequireRect(*labelObj);
        GameObject* hand = engine().CreateObject("Hand", &go->transform());
        auto* b = go->AddComponent<UIBooster>();
        b->buttonImage = bg;
        b->icon = iconObj->AddComponent<platform::ui::Image>();
        b->text = labelObj->AddComponent<platform::ui::Text>();
        b->buttonSprites = {bgOn, bgOff};
        b->tutorialObjects = {hand};
        b->Init(type, {iconOn, iconOff});
        return b;
    }
    // What a player sees on the button.
    std::string Look(UIBooster* b) const {
        // Background and icon have to agree. If one shows its normal picture and the other its off
        // picture, the result is "mixed", which matches no expected text, so a button that changed
        // half of its look fails the comparison.
        const bool bg = b->buttonImage->sprite == bgOn;
        const bool icon = b->icon->sprite == iconOn;
        return std::string(bg && icon ? "usable" : (!bg && !icon ? "spent" : "mixed")) + " " +
               b->text->text;
    }

    SpritePtr bgOn = Pic("bg"), bgOff = Pic("bg_off"), iconOn = Pic("icon"),
              iconOff = Pic("icon_off");
};

TEST_F(BoosterButtonTest, LabelRunsFromTheStockToTheCountdownAndBackWithTheLook) {
    // The timer kind: 1 in stock, a 1-minute refill; usable while the
    // countdown runs and is not paused (the pause lasts 5 s).
    UIBooster* b = MakeButton(BoosterType::timer);
    // The default could end the level during the minute of waiting below, and with it the reason
    // for the button to be usable.
    Live()->layers.front().timePolice = 600;  // the countdown outlasts the refill
    Frames(1);
    EXPECT_EQ(Look(b), "spent 1") << "no countdown yet";
    Live()->Police();
    Frames(1);
    EXPECT_EQ(Look(b), "usable 1");
    b->OnClick();
    EXPECT_TRUE(Live()->IsStopPolice());
    struct Step {
        float after;  // seconds since the last step
        const char* look;
    };
    // The waits add up: samples are taken 0.5, 5.5, 60.5 and 61.5 seconds after the press. With a
    // 60-second refill that leaves 59.5 and then 54.5 seconds, shown without their fraction as 59
    // and 54. The half second keeps the samples away from the moment the text changes.
    const Step steps[] = {{0.5f, "spent 0:00:59"},  // counting down, paused
                          {5.f, "spent 0:00:54"},   // pause over, nothing in stock
                          {55.f, "usable 1"},       // refilled, the countdown still runs
                          {1.f, "usable 1"}};
    for (const Step& s : steps) {
        Seconds(s.after);
        EXPECT_EQ(Look(b), s.look) << "after " << s.after;
    }
    // Still one after 61.5 seconds: the refill hands back a single booster and does not keep
    // adding.
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::timer), 1);
}

TEST_F(BoosterButtonTest, APressOnASpentButtonSpendsNothingAndATutorialHoldsPresses) {
    UIBooster* b = MakeButton(BoosterType::laser);  // no laser trap here: spent look
    Frames(1);
    b->OnClick();
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::laser), 1);

    UIBooster* c4 = MakeButton(BoosterType::c4);
    bool tutorial = true;
    // Captures the local by reference, so setting tutorial to false later changes the answer
    // without installing the link again.
    Gameplay::LevelFlowLinks::Get().isTutorial = [&] { return tutorial; };
    Frames(1);
    // The button looks usable even during the tutorial. The hold acts on the press, not on the
    // look, which is why the stock has to be checked after OnClick.
    ASSERT_TRUE(c4->isActive);
    c4->OnClick();
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::c4), 1) << "held by the tutorial";
    int actions = 0;
    c4->ShowTutorial(true);
    // The action ends the tutorial and clears itself while it is still running. The button has to
    // cope with its stored function being replaced in the middle of the call and then go on to
    // spend the charge, as the count of 0 below shows.
    c4->SetTutorialAction([&] {
        ++actions;
        tutorial = false;
        c4->SetTutorialAction(nullptr);
    });
    c4->OnClick();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::c4), 0) << "the pointed-at button works";
    EXPECT_FALSE(c4->tutorialObjects[0]->activeSelf()) << "hand hidden after the press";
    EXPECT_FALSE(c4->tutorialAction);
}

TEST_F(BoosterButtonTest, ASecondC4PressWhileTheCameraMovesSpendsNothing) {
    GameObject* place = engine().CreateObject("Cam2");
    place->transform().SetPosition({0, 2, -8});
    // With a second camera place the first charge sets off a camera move, which gives the later
    // presses a time window to fall into.
    Live()->layers.front().CameraPos2 = place;
    keeper->AddBooster(BoosterType::c4, 2);  // 3 in stock
    UIBooster* b = MakeButton(BoosterType::c4);
    Frames(1);
    b->OnClick();
    Frames(10);  // the camera is on its way (1 s)
    // Three presses with three in stock: if they all counted, the stock would be 0. The expected 2
    // shows that just the first one was spent.
    b->OnClick();
    b->OnClick();
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::c4), 2);
    // Together with the 10 frames before, this runs past the 1-second move, so the stage change
    // has time to finish.
    Frames(60);
    EXPECT_EQ(Live()->GetLayerIndex(), 1) << "one charge, no template: the stage opens";
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::c4), 2);
}

TEST_F(BoosterButtonTest, LaserSwitchOffRemovesTheStageBeamsWithinTheBlinkOut) {
    GameObject* stage = Live()->layers.front().Layer.Get();
    // Ref goes empty once its object is destroyed, which lets the checks below ask whether an
    // emitter still exists. Raw pointers would dangle there.
    std::vector<platform::Ref<GameObject>> beams;
    for (int i = 0; i < 2; ++i) {
        GameObject* emitter = engine().CreateObject("Emitter", &stage->transform());
        emitter->transform().SetPosition({0, 1.f + i, 1});
        emitter->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
        emitter->AddComponent<Gameplay::Traps::LaserAlarm>();
        GameObject* beam = engine().CreateObject("Beam", &emitter->transform());
        auto* box = beam->AddComponent<platform::BoxCollider>();
        box->SetIsTrigger(true);
        beams.emplace_back(emitter);
    }
    // Set before the button is made: a stage without a laser trap gives the laser button its spent
    // look, and the press would then do nothing.
    Live()->layers.front().isLaserTrap = true;
    UIBooster* b = MakeButton(BoosterType::laser);
    Frames(2);
    ASSERT_TRUE(b->isActive);
    b->OnClick();
    // Samples 0.1 seconds before the end of the blink-out and, after the next wait, 0.1 seconds
    // past it. This pins the removal to the configured time without relying on an exact frame.
    Seconds(settings->timeAllLaserBlick - 0.1f);
    for (auto& e : beams)
        EXPECT_TRUE(e.Get()) << "blinking out";
    Seconds(0.2f);
    for (auto& e : beams)
        EXPECT_FALSE(e.Get()) << "gone after the blink-out";
    Frames(1);
    EXPECT_FALSE(b->isActive) << "no lasers left on the stage";
}

TEST_F(BoosterButtonTest, TheTimerPauseHoldsTheCountdown) {
    Live()->Police();
    Seconds(2);
    UIBooster* b = MakeButton(BoosterType::timer);
    Frames(1);
    // Read with no frame between it and the press, because the check below expects the same value
    // and one counted frame would break it.
    const float before = Live()->timePolice;
    b->OnClick();
    Seconds(settings->timeStopPolice - 0.2f);
    EXPECT_FLOAT_EQ(Live()->timePolice, before) << "held";
    // Ends about 1 second after the pause is over (0.2 of the 1.2 seconds still belong to it), so
    // the countdown has visibly moved again.
    Seconds(1.2f);
    EXPECT_LT(Live()->timePolice, before) << "running again after the pause";
    EXPECT_FALSE(gm->IsLose());
}

TEST_F(BoosterButtonTest, TheRowMakesItsButtonsHiddenAndRevealsThemFromTheUnlockPoint) {
    GameObject* tmplObj = engine().CreateObject("Template");
    // The inactive state also matters for the count of registered buttons below: a template that
    // started would register as a fourth.
    tmplObj->SetActive(false);  // as in the scene: only its copies run
    platform::ui::RequireRect(*tmplObj);
    auto* tmpl = tmplObj->AddComponent<UIBooster>();
    GameObject* rowObj = engine().CreateObject("Row");
    auto* row = rowObj->AddComponent<PanelBoosters>();
    row->buttonTemplate = tmpl;
    row->rootBoosters = rowObj;
    for (BoosterType t : {BoosterType::c4, BoosterType::laser, BoosterType::timer})
        row->boosters.push_back({t, {iconOn, iconOff}});
    bool unlocked = false;
    std::vector<UIBooster*> registered;
    // Both links capture locals, so the test can flip the unlock state and collect the registered
    // buttons. TearDown removes them.
    BoosterLinks::Get().isActiveFirst = [&] { return unlocked; };
    BoosterLinks::Get().addBoosterButton = [&](UIBooster* u) { registered.push_back(u); };
    Frames(2);
    // An ASSERT, since the loop below indexes items up to 2 and would read out of range if the row
    // had made fewer.
    ASSERT_EQ(row->items.size(), 3u);
    EXPECT_FALSE(tmplObj->activeSelf());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(row->items[i]->GetBoosterType(), row->boosters[i].Type) << "in list order";
        EXPECT_FALSE(row->items[i]->gameObject().activeSelf());
    }
    unlocked = true;
    Frames(2);
    for (auto& item : row->items)
        EXPECT_TRUE(item->gameObject().activeSelf());
    EXPECT_EQ(registered.size(), 3u) << "each button registers with the tutorial when it starts";
    // The reveal goes one way: once the buttons are out, a lock condition that turns false again
    // does not hide them.
    unlocked = false;
    Frames(1);
    EXPECT_TRUE(row->items[0]->gameObject().activeSelf()) << "never hidden again";
}

TEST_F(BoosterButtonTest, WithoutATutorialTheRowComesOutAtLevelIndexThreeStageOne) {
    struct Case {
        int level;
        bool secondStage;
        bool shown;
    };
    // The order of cases moves the level back and forth: stage one is finished for the first case,
    // the level is rebuilt for the second, finished again for the third and rebuilt for the last.
    // Index 3 needs the second stage, while index 4 already shows the row on its first.
    for (const Case c :
         {Case{2, true, false}, Case{3, false, false}, Case{3, true, true}, Case{4, false, true}}) {
        lm->curLevelIndex = c.level;
        if (c.secondStage && Live()->GetLayerIndex() == 0) {
            FinishStage(0);
            Frames(3);
        }
        if (!c.secondStage && Live()->GetLayerIndex() != 0) {
            // A finished stage cannot be stepped back, so the first stage is reached again by
            // building a new copy of the level.
            lm->RebuildLevel();
            Frames(3);
        }
        EXPECT_EQ(BoosterLinks::IsActiveFirst(), c.shown) << c.level << "/" << c.secondStage;
    }
}

}  // namespace
}  // namespace meta_test
