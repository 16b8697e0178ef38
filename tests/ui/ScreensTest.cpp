// The screens the level flow drives: the end screen's stars, effects and
// buttons by outcome; the stored progress of a won screen; the shop before a
// level; the interface check that keeps presses from the tools; the bribe
// button; the loading cover.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "UiFixture.h"
#include "foundation/Store.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/BribeButton.h"
#include "ui/FakeLoading.h"
#include "ui/LevelComplete.h"
#include "ui/PanelShop.h"
#include "ui/UIManager.h"
#include "ui/UiLinks.h"

namespace {

using Gameplay::GUI::BribeButton;
using Gameplay::GUI::FakeLoading;
using Gameplay::GUI::LevelComplete;
using Gameplay::GUI::PanelShop;
using Gameplay::GUI::UiLinks;
using Gameplay::GUI::UIManager;
using level_test::StageSpec;
using Layout = LevelComplete::Layout;

TEST(LevelCompleteLayout, StarsEffectsAndButtonsByOutcome) {
    struct Case {
        float loot;
        bool won, next;
        int score;
        Layout want;  // retry, next, x3, stars, effect
    };
    const Case cases[] = {
        {100, true, false, 120, {false, true, true, 3, 3}},
        {75, true, false, 60, {true, true, true, 2, 2}},
        {50, true, false, 50, {true, true, true, 2, 1}},
        {25, true, false, 20, {true, true, true, 1, 1}},
        {99.5f, true, false, 90, {true, true, true, 2, 0}},
        // The completion shortcut wins with no loot: Next still leads on,
        // and three times nothing is not offered.
        {0, true, false, 0, {true, true, false, 0, 0}},
        // Caught: no stars whatever was taken, Next only after repeated failures.
        {0, false, false, 0, {true, false, false, 0, -1}},
        {60, false, false, 40, {true, false, false, 0, -1}},
        {0, false, true, 0, {true, true, false, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loot << "% won " << c.won << " next " << c.next);
        const Layout got = LevelComplete::LayoutFor(c.loot, c.won, c.next, c.score, 50, 99, 100);
        EXPECT_EQ(got.retry, c.want.retry);
        EXPECT_EQ(got.next, c.want.next);
        EXPECT_EQ(got.x3, c.want.x3);
        EXPECT_EQ(got.stars, c.want.stars);
        EXPECT_EQ(got.effect, c.want.effect);
    }
}

class ScreensTest : public UiTest {
protected:
    // The screen manager over real prefabs: HUD, shop, end screen, loading.
    void BuildScreens(bool withLoading = false) {
        hud = Screen("Hud.json");
        shop = Screen("Shop.json");
        shop->SetActive(false);
        end = Screen("EndScreen.json");
        end->SetActive(false);
        if (withLoading) loading = Screen("Loading.json");
        platform::GameObject* go = engine().CreateObject("UIManager");
        ui = go->AddComponent<UIManager>();
        ui->IngameUI = hud;
        ui->Shop = shop;
        ui->LevelCompleteUI = end;
        if (loading) ui->FakeUI = loading;
        ui->textMoney.emplace_back(
            Child(shop, "Panel/WalletAmount/Amount")->GetComponent<platform::ui::Text>());
        end->GetComponent<LevelComplete>()->reloadScene = reload;
        Frames(1);
    }
    void TearDown() override {
        UiLinks::Reset();
        UiTest::TearDown();
    }

    platform::GameObject *hud = nullptr, *shop = nullptr, *end = nullptr, *loading = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(ScreensTest, AWonScreenShowsItsTitleStarsAndNext) {
    MakeCatalogue({MakeTemplate("L", {{}}, {{{0, 0, 0}, 30}})});
    BuildScreens();
    Player::Instance().LevelScore = 30;
    Live()->RewardCheat();  // all the loot: three stars
    ui->ShowWin(0, 30, true, false);
    Frames(150);  // the stars land
    auto* lc = end->GetComponent<LevelComplete>();
    EXPECT_EQ(lc->textTitle->text, "LEVEL 1 COMPLETE");
    EXPECT_EQ(lc->textScore->text, "30");
    EXPECT_TRUE(lc->Star3Full->activeSelf());
    EXPECT_NEAR(lc->Star3Full->transform().localScale().x, 1, 1e-3);
    EXPECT_NEAR(lc->Star1Slot->transform().localScale().x, 2, 1e-3);
    EXPECT_TRUE(lc->ButtonNext->activeInHierarchy());
    EXPECT_FALSE(lc->ButtonRestart->activeInHierarchy());
    EXPECT_TRUE(lc->Title->activeSelf());
    EXPECT_FALSE(lc->TitleLose->activeSelf());
    EXPECT_FALSE(hud->activeSelf()) << "the HUD goes with the run";

    input_->Tap(input_->frame(), Middle(lc->ButtonNext.Get()));
    Frames(20);
    EXPECT_EQ(lm->curLevelIndex, 1) << "Next loads the next level";
}

TEST_F(ScreensTest, AnArrestedScreenHasRetryAndNoStars) {
    MakeCatalogue({MakeTemplate("L", {{}})});
    BuildScreens();
    ui->ShowWin(0, 0, false, false);
    Frames(120);
    auto* lc = end->GetComponent<LevelComplete>();
    EXPECT_EQ(lc->textTitle->text, "ARRESTED");
    EXPECT_FALSE(lc->Star1Full->activeSelf());
    EXPECT_FALSE(lc->ButtonNext->activeInHierarchy());
    EXPECT_TRUE(lc->ButtonRestart->activeInHierarchy());
    EXPECT_TRUE(lc->TitleLose->activeSelf());
    EXPECT_TRUE(lc->x3button && !lc->x3button->gameObject().activeSelf());
}

TEST_F(ScreensTest, OnlyAWonScreenWithProgressionOnMovesTheStoredLevel) {
    const std::tuple<bool, bool, int> cases[] = {
        {true, false, 1},    // won: the next index
        {false, false, -1},  // lost: untouched
        {true, true, -1},    // progression switched off: untouched
    };
    for (const auto& [won, noProgression, want] : cases) {
        SCOPED_TRACE(testing::Message() << "won " << won << " noProgression " << noProgression);
        store_->DeleteKey("level_index");
        settings->NoLevelProgression = noProgression;
        if (!lm) {
            MakeCatalogue({MakeTemplate("L", {{}})});
            BuildScreens();
        }
        ui->ShowWin(0, 0, won, false);
        EXPECT_EQ(store_->GetInt("level_index", -1), want);
        end->SetActive(false);
    }
}

TEST_F(ScreensTest, TheShopStandsBeforeLevelsFromItsThresholdAndHoldsTheMode) {
    settings->levelIndexShowShop = 2;
    for (int index = 0; index < 8; ++index) {
        SCOPED_TRACE(index);
        if (!lm) {
            MakeCatalogue({MakeTemplate("L", {{}})});
            BuildScreens();
        }
        lm->curLevelIndex = index;
        shop->SetActive(false);
        gm->SetModePlay();
        ui->ShowShop();
        EXPECT_EQ(ui->IsShopShown(), index >= 2);
        if (index < 2) continue;
        EXPECT_TRUE(gm->IsStarting()) << "no frame of play behind the shop";
        EXPECT_FALSE(hud->activeSelf());
        Frames(1);
        EXPECT_TRUE(gm->IsStarting());
        auto* panel = shop->GetComponent<PanelShop>();
        EXPECT_EQ(panel->ButtonRoulette->activeSelf(), index + 1 > 4);
        EXPECT_EQ(panel->ButtonCollection->activeSelf(), index + 1 > 6);
        ui->HideShop();
        EXPECT_TRUE(gm->IsPlaying());
        EXPECT_TRUE(hud->activeSelf());
    }
}

TEST_F(ScreensTest, TheVibrationChoiceIsKept) {
    MakeCatalogue({MakeTemplate("L", {{}})}, 3);
    BuildScreens();
    auto* panel = shop->GetComponent<PanelShop>();
    auto* image = panel->imageButton.Get();
    ASSERT_TRUE(ui->IsShopShown());
    panel->OnVibration();
    EXPECT_FALSE(settings->Vibration());
    EXPECT_EQ(image->sprite, panel->sprites[1]);
    EXPECT_EQ(Common::Store::Get().GetInt(PanelShop::kVibrationKey, 1), 0);
    // The next opening shows the choice, not "on".
    shop->SetActive(false);
    shop->SetActive(true);
    EXPECT_FALSE(panel->isButtonOn);
    EXPECT_EQ(image->sprite, panel->sprites[1]);
    panel->OnVibration();
    EXPECT_TRUE(settings->Vibration());
    EXPECT_EQ(image->sprite, panel->sprites[0]);
}

TEST_F(ScreensTest, InterfacePressesAreButtonsAndListedRectanglesNotDecoration) {
    MakeCatalogue({MakeTemplate("L", {{}})});
    BuildScreens();
    // A booster rectangle at the bottom left.
    platform::GameObject* booster = engine().CreateObject("Booster", &canvas->transform());
    auto& br = platform::ui::RequireRect(*booster);
    br.SetAnchors({0, 0}, {0, 0});
    br.SetPivot({0, 0});
    br.SetSizeDelta({100, 100});
    ui->uiRects.emplace_back(&br);
    // A button and a decorative label over the middle.
    platform::GameObject* b = engine().CreateObject("Button", &canvas->transform());
    platform::ui::RequireRect(*b).SetSizeDelta({80, 80});
    b->AddComponent<platform::ui::Image>();
    auto* button = b->AddComponent<platform::ui::Button>();
    Frames(1);
    platform::ui::UI::UpdateLayout();
    const platform::Vec2 corner(50, 50), middle(270, 480), hudText = Middle(Child(hud, "Level"));

    struct Case {
        const char* what;
        platform::Vec2 at;
        bool boosterShown, buttonUsable, want;
    };
    const Case cases[] = {
        {"booster", corner, true, true, true},     {"hidden booster", corner, false, true, false},
        {"button", middle, true, true, true},      {"unusable button", middle, true, false, false},
        {"HUD label", hudText, true, true, false}, {"empty screen", {400, 300}, true, true, false},
    };
    for (const Case& c : cases) {
        booster->SetActive(c.boosterShown);
        button->interactable = c.buttonUsable;
        EXPECT_EQ(ui->IsScreenPointOverInterface(c.at), c.want) << c.what;
    }
}

TEST_F(ScreensTest, BribeLabelReadsTheShareOfTheCountdownLeft) {
    const std::pair<float, const char*> cases[] = {
        {1, "10.0s"}, {0.5f, "5.0s"}, {0.25f, "2.5s"}, {0, "0.0s"}};
    for (auto [share, want] : cases)
        EXPECT_EQ(BribeButton::Label(share), want);

    MakeCatalogue({MakeTemplate("L", {{.timePolice = 30}})});
    BuildScreens();
    auto* bribe = Child(hud, "Bribe")->GetComponent<BribeButton>();
    bool ready = true;
    UiLinks::Get().isRewardedReady = [&ready] { return ready; };
    Frames(1);
    EXPECT_FALSE(bribe->BribeGO->activeSelf()) << "no countdown, no bribe";
    Live()->Police();
    Frames(1);
    EXPECT_TRUE(bribe->BribeGO->activeSelf());
    EXPECT_EQ(bribe->TimerText->text, "10.0s") << "whatever the countdown's length";
    Seconds(15);
    EXPECT_EQ(bribe->TimerText->text, "5.0s");
    ready = false;
    Frames(1);
    EXPECT_FALSE(bribe->BribeGO->activeSelf()) << "no advertisement ready, no bribe";
}

TEST_F(ScreensTest, TheBribeNeverLeavesTheGameStopped) {
    MakeCatalogue({MakeTemplate("L", {{.timePolice = 30}})});
    BuildScreens();
    auto* bribe = Child(hud, "Bribe")->GetComponent<BribeButton>();
    Live()->Police();
    std::function<void(bool)> close;
    enum class Ad { NotShown, FailsAtOnce, Shows };
    Ad mode = Ad::NotShown;
    UiLinks::Get().showRewardedAd = [&](const std::string& placement,
                                        std::function<void(bool)> done) {
        EXPECT_EQ(placement, "Bribe");
        if (mode == Ad::NotShown) return false;
        if (mode == Ad::FailsAtOnce) {
            done(false);
            return true;
        }
        close = done;
        return true;
    };
    for (Ad m : {Ad::NotShown, Ad::FailsAtOnce}) {
        mode = m;
        bribe->BribeClicked();
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1) << static_cast<int>(m);
    }
    mode = Ad::Shows;
    bribe->BribeClicked();
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), BribeButton::kAdTimeScale);
    ASSERT_TRUE(close);
    close(true);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    EXPECT_FALSE(Live()->isPolice) << "the payout calls the police off";
}

TEST_F(ScreensTest, TheLoadingCoverHoldsTheGameThenLetsItPlay) {
    EXPECT_EQ(FakeLoading::Label(0.425f), "LOADING...42%");
    EXPECT_EQ(FakeLoading::Label(1.f), "LOADING...100%");
    settings->SkipLoading = true;
    MakeCatalogue({MakeTemplate("L", {{}})});
    BuildScreens(true);
    auto* cover = loading->GetComponent<FakeLoading>();
    ASSERT_NE(cover, nullptr);
    gm->SetModePlay();  // someone tries to start the level under the cover
    Frames(1);
    EXPECT_TRUE(gm->IsLoading());
    Seconds(0.4f);
    EXPECT_TRUE(loading->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(loading->activeSelf()) << "half a second of real time with SkipLoading";
    EXPECT_TRUE(gm->IsPlaying());
}

}  // namespace
