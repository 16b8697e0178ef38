// The screens the level flow drives: the end screen's stars, effects and
// buttons by outcome; the stored progress of a won screen; the shop before a
// level; the interface check that keeps presses from the tools; the bribe
// button and X3 with the real ad module; the loading cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "foundation/Store.h"
#include "platform/core/Time.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/SdkEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/BribeButton.h"
#include "ui/FakeLoading.h"
#include "ui/LevelComplete.h"
#include "ui/LevelProgress.h"
#include "ui/PanelShop.h"
#include "ui/SafeArea.h"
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
using platform::sdk::AdMediation;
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
    // A press on an interface object, as a finger makes it.
    void Press(platform::GameObject* go) {
        input_->Tap(input_->frame(), Middle(go));
        Frames(2);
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

// The fourth level's end screen points at the wheel, the sixth's at the
// collection button's glow: where they stand once the screen shows, though
// the hand is sent before the screen was ever laid out.
TEST_F(ScreensTest, TheEndScreenStepsPointAtTheirButtons) {
    MakeCatalogue({MakeTemplate("L", {{}})});
    BuildScreens();
    std::vector<std::pair<int, platform::Vec3>> sent;
    UiLinks::Get().activateTutorialStep = [&](int step, platform::Vec3 at) {
        sent.emplace_back(step, at);
    };
    UiLinks::Get().isNewItems = [] { return true; };
    auto* lc = end->GetComponent<LevelComplete>();
    const struct {
        int levelIndex, step;
        platform::GameObject* target;
    } cases[] = {{3, 3, lc->ButtonRoulette.Get()}, {5, 5, lc->CollectionEffect.Get()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level index " << c.levelIndex);
        ASSERT_NE(c.target, nullptr);
        sent.clear();
        ui->ShowWin(c.levelIndex, 0, true, false);
        Frames(2);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].first, c.step);
        ASSERT_TRUE(c.target->activeInHierarchy());
        const platform::Vec2 at = Middle(c.target);
        EXPECT_NEAR(sent[0].second.x, at.x, 1) << "on the button, not the panel's middle";
        EXPECT_NEAR(sent[0].second.y, at.y, 1);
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

// Through the HUD with the real ad module: the bribe's advertisement,
// watched to its end, calls the police off, and the police bar and its
// marker go with the countdown.
TEST_F(ScreensTest, AWatchedBribeResetsTheCountdownAndHidesTheMarker) {
    MakeCatalogue({MakeTemplate("L", {{.timePolice = 30}})});
    BuildScreens();
    AdvModule* ads = AttachAds();
    ASSERT_TRUE(ads->IsRewardedReady());
    Player::Instance().SetCurrentLevel(7);  // a counter that drifted from the level played
    auto* bar = hud->GetComponent<Gameplay::GUI::LevelProgress>();
    auto* bribe = Child(hud, "Bribe")->GetComponent<BribeButton>();
    Live()->Police();
    Seconds(3);
    ASSERT_TRUE(bar->police->gameObject().activeInHierarchy());
    ASSERT_TRUE(bribe->BribeGO->activeInHierarchy());
    const float left = Live()->GetPoliceTimeLeft();

    Press(bribe->BribeGO.Get());
    ASSERT_TRUE(AdMediation::IsRewardedShowing());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), AdvModule::kAdTimeScale);
    EXPECT_FALSE(bribe->BribeGO->activeSelf()) << "no second bribe under the advertisement";
    Seconds(static_cast<float>(AdMediation::SecondsLeft()) + 0.1f);
    EXPECT_NEAR(Live()->GetPoliceTimeLeft(), left, 0.01f) << "the countdown waits for the ad";
    input_->Tap(input_->frame(), AdMediation::CloseButtonRect().center());
    Frames(2);

    EXPECT_FALSE(AdMediation::IsAdShowing());
    EXPECT_FALSE(Live()->isPolice);
    EXPECT_FALSE(bar->police->gameObject().activeInHierarchy()) << "the marker hides";
    EXPECT_FALSE(bar->policeLine->gameObject().activeInHierarchy());
    EXPECT_FALSE(bribe->BribeGO->activeSelf());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    const auto stopCops = std::find_if(levelEvents.begin(), levelEvents.end(),
                                       [](const auto& e) { return e.first == "use_stop_cops"; });
    ASSERT_NE(stopCops, levelEvents.end());
    EXPECT_EQ(stopCops->second, 1) << "the level played, not the counter";
}

// The time scale has one owner, the ad module: the button neither stops
// the game when no advertisement comes up nor puts back a scale of its own
// when one goes, which would run the game under the social network's cover.
TEST_F(ScreensTest, TheBribeLeavesTheTimeScaleToTheAdModule) {
    MakeCatalogue({MakeTemplate("L", {{.timePolice = 30}})});
    BuildScreens();
    struct Case {
        const char* what;
        AdMediation::Config ads;
        bool shows;
    };
    const Case cases[] = {
        {"no fill", {.loadSeconds = 0, .fill = false}, false},
        {"display fails", {.loadSeconds = 0, .failDisplay = true}, false},
        {"shows", {.loadSeconds = 0}, true},
    };
    auto* bribe = Child(hud, "Bribe")->GetComponent<BribeButton>();
    platform::sdk::SdkEvents::Attach(engine());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdMediation::Reset();
        AdMediation::SetConfig(c.ads);
        platform::GameObject* module = engine().CreateObject("AdvModule");
        module->AddComponent<AdvModule>();
        Frames(3);
        Live()->Police();
        bribe->BribeClicked();
        Frames(2);
        if (!c.shows) {
            EXPECT_FALSE(AdMediation::IsAdShowing());
            EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
            EXPECT_FALSE(bribe->isAdShowing()) << "the button is usable again";
            engine().Destroy(module);
            Frames(1);
            continue;
        }
        ASSERT_TRUE(AdMediation::IsRewardedShowing());
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), AdvModule::kAdTimeScale);
        // The social network covers the game while the advertisement plays.
        Common::PauseStack::Hold(Common::PauseStack::kSocial, 0);
        Seconds(static_cast<float>(AdMediation::SecondsLeft()) + 0.1f);
        AdMediation::CloseAd();
        Frames(2);
        EXPECT_FALSE(Live()->isPolice) << "watched: the police are off";
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0) << "still covered";
        Common::PauseStack::Release(Common::PauseStack::kSocial);
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
        engine().Destroy(module);
        Frames(1);
    }
}

// The end screen's X3 with the real ad module, pressed as a player does:
// the run's money is paid three times in all, so twice more now (the run's
// own share is banked with the next load), and only once.
TEST_F(ScreensTest, X3PaysTwiceTheRunsMoneyOnce) {
    MakeCatalogue({MakeTemplate("L", {{}}, {{{0, 0, 0}, 30}})});
    BuildScreens();
    AttachAds();
    Player::Instance().SetMoney(100);
    Player::Instance().LevelScore = 30;
    ui->ShowWin(0, 30, true, false);
    Frames(150);
    auto* lc = end->GetComponent<LevelComplete>();
    platform::GameObject* x3 = &lc->x3button->gameObject();
    ASSERT_TRUE(x3->activeInHierarchy());
    ASSERT_TRUE(lc->x3button->IsInteractable());
    auto close = [this] {
        input_->Tap(input_->frame(), AdMediation::CloseButtonRect().center());
        Frames(2);
    };

    // Closed early: nothing, and the offer stays.
    Press(x3);
    ASSERT_TRUE(AdMediation::IsRewardedShowing());
    close();
    EXPECT_EQ(Player::Instance().Money(), 100);
    EXPECT_TRUE(lc->x3button->IsInteractable());

    // Watched: twice the run's money now, the score reads three times.
    Frames(2);
    Press(x3);
    ASSERT_TRUE(AdMediation::IsRewardedShowing());
    Seconds(static_cast<float>(AdMediation::SecondsLeft()) + 0.1f);
    close();
    EXPECT_EQ(Player::Instance().Money(), 160);
    EXPECT_EQ(lc->textScore->text, "90");
    EXPECT_FALSE(lc->x3button->IsInteractable());

    // A second press, a direct call and a replayed reward event pay nothing.
    Press(x3);
    lc->X3Pressed();
    Frames(2);
    EXPECT_FALSE(AdMediation::IsAdShowing());
    AdMediation::Rewarded().onRewardReceived(AdvModule::RewardedAdUnitId, "reward", 1);
    lc->X3GetRewards();
    EXPECT_EQ(Player::Instance().Money(), 160);

    // Next banks the run's own share: three times 30 in all.
    Press(lc->ButtonNext.Get());
    Frames(20);
    EXPECT_EQ(Player::Instance().Money(), 190);
    std::vector<std::pair<std::string, int>> x3Events;
    for (const auto& e : levelEvents)
        if (e.first.find("x3") != std::string::npos) x3Events.push_back(e);
    EXPECT_EQ(x3Events, (std::vector<std::pair<std::string, int>>{
                            {"use_x3_reward", 1}, {"use_x3_reward", 1}, {"get_x3_reward", 1}}));
}

// The screens' root as the game scene has it (stretched, fitted by the safe
// area): once the banner shows, the HUD and the end screen sit above its
// strip, so it covers none of their buttons.
TEST_F(ScreensTest, TheBannerCoversNoButton) {
    MakeCatalogue({MakeTemplate("L", {{.timePolice = 30}}, {{{0, 0, 0}, 30}})});
    platform::GameObject* root = engine().CreateObject("Screens", &canvas->transform());
    auto& rootRect = platform::ui::RequireRect(*root);
    rootRect.SetAnchors({0, 0}, {1, 1});
    rootRect.SetSizeDelta({0, 0});
    root->AddComponent<Gameplay::GUI::SafeArea>();
    auto instantiate = [&](const char* file) {
        platform::SceneLoadResult r =
            loader_->Instantiate(std::string("ui/") + file, &root->transform());
        EXPECT_TRUE(r) << r.error;
        return r.root;
    };
    hud = instantiate("Hud.json");
    end = instantiate("EndScreen.json");
    end->SetActive(false);
    ui = engine().CreateObject("UIManager")->AddComponent<UIManager>();
    ui->IngameUI = hud;
    ui->LevelCompleteUI = end;
    end->GetComponent<LevelComplete>()->reloadScene = reload;
    AttachAds();
    Frames(2);
    const float banner = AdMediation::BannerPixels();
    ASSERT_GT(banner, 0) << "the banner shows after the SDK is up";
    platform::ui::UI::UpdateLayout();
    EXPECT_NEAR(root->GetComponent<platform::ui::RectTransform>()->ScreenRect().yMin(), banner,
                0.5f);

    auto buttonsClear = [&](platform::GameObject* screen) {
        int seen = 0;
        platform::ui::UI::UpdateLayout();
        for (auto* b : screen->GetComponentsInChildren<platform::ui::Button>()) {
            if (!b->gameObject().activeInHierarchy()) continue;
            ++seen;
            const platform::Rect r =
                b->gameObject().GetComponent<platform::ui::RectTransform>()->ScreenRect();
            EXPECT_GE(r.yMin(), banner - 0.5f) << b->gameObject().name();
        }
        EXPECT_GT(seen, 0);
    };
    Live()->Police();  // the bribe button shows too
    Frames(2);
    buttonsClear(hud);
    Player::Instance().LevelScore = 30;
    ui->ShowWin(0, 30, true, false);
    Frames(150);
    buttonsClear(end);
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
