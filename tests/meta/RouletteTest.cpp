// The reward wheel on the real screens: the turns and the sector under the
// pointer, the free first spin, the paid spin through the "Wheel"
// advertisement, the prize kept in the store until it is paid, the
// cooldown with its text, glow and badges, and where closing the screen
// leads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/DateForms.h"
#include "foundation/Player.h"
#include "foundation/Store.h"
#include "meta/Roulette.h"
#include "meta/WheelPictures.h"
#include "meta/WheelSector.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/PauseStack.h"
#include "ui/LevelComplete.h"
#include "ui/UIManager.h"
#include "ui/UiFixture.h"
#include "ui/UiLinks.h"

namespace {

using Gameplay::GUI::UiLinks;
using Gameplay::GUI::UIManager;
using Gameplay::Rewards::RewardsManager;
using RT = RewardsManager::RewardType;
using level_test::LootSpec;

class WheelTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Gameplay::Rewards::WheelPictures::Register();
    }
    void TearDown() override {
        UiLinks::Reset();
        UiTest::TearDown();
    }

    // The scene's screens and the screen manager, as the game scene wires
    // them; `adReady` answers whether a rewarded advertisement is ready.
    void Build(int levelIndex = 0, std::vector<LootSpec> loot = {}) {
        MakeCatalogue({MakeTemplate("L", {{}}, loot), MakeTemplate("M", {{}})}, levelIndex);
        hud = engine().CreateObject("HUD", &canvas->transform());  // stands for the HUD
        shop = Screen("Shop.json");
        shop->SetActive(false);
        end = Screen("EndScreen.json");
        end->SetActive(false);
        screen = Screen("Wheel.json");
        screen->SetActive(false);
        if (!platform::sdk::AdMediation::IsInitialized())
            UiLinks::Get().isRewardedReady = [this] { return adReady; };
        MakeManager();
    }

    // A screen manager made anew, as at a start of the game.
    void MakeManager() {
        if (ui) engine().DestroyImmediate(&ui->gameObject());
        ui = engine().CreateObject("UIManager")->AddComponent<UIManager>();
        ui->IngameUI = hud;
        ui->Shop = shop;
        ui->LevelCompleteUI = end;
        ui->Roulette = screen;
        ui->RouletteButtonGO = Child(end, "Panel/Wheel")->GetComponent<platform::ui::Button>();
        ui->RouletteButtonGOText =
            Child(end, "Panel/Wheel/Timer")->GetComponent<platform::ui::Text>();
        ui->RouletteButtonMM = Child(shop, "Panel/Wheel")->GetComponent<platform::ui::Button>();
        ui->RouletteIconCDText =
            Child(shop, "Panel/Wheel/Timer")->GetComponent<platform::ui::Text>();
        ui->ButtonRouletteGlow1 = Child(end, "Panel/Wheel/Glow1");
        ui->ButtonRouletteGlow2 = Child(end, "Panel/Wheel/Glow2");
        ui->NewSpinGO = Child(end, "Panel/Wheel/NewSpin");
        ui->NewSpinMM = Child(shop, "Panel/Wheel/NewSpin");
        ui->Datetext = Child(screen, "LastSpin/Datetext")->GetComponent<platform::ui::Text>();
        end->GetComponent<Gameplay::GUI::LevelComplete>()->reloadScene = reload;
        Frames(1);
    }

    Roulette* Open() {
        ui->ShowRoulette();
        Frames(1);
        return screen->GetComponent<Roulette>();
    }
    platform::GameObject* Disc() { return Child(screen, "Disc"); }
    WheelSector* Sector(int i) {
        return Child(screen, "Disc/Sector" + std::to_string(i))->GetComponent<WheelSector>();
    }
    // The disc's drawn angle, 0 to 360.
    float DiscDegrees() {
        const platform::Vec3 up = Disc()->transform().up();
        float a = std::atan2(-up.x, up.y) * 57.29578f;
        return a < 0 ? a + 360 : a;
    }
    std::string Label() { return ui->RouletteButtonGOText->text; }
    std::string Pending() { return store_->GetString(Roulette::kPendingPrizeKey, ""); }

    platform::GameObject *hud = nullptr, *shop = nullptr, *end = nullptr, *screen = nullptr;
    UIManager* ui = nullptr;
    bool adReady = true;
};

constexpr float kSpinSeconds = 4.f;  // two turns of 2 s
constexpr float kFlightSeconds =
    2.6f;  // 0.5 s wait, 1 s growing, 1 s flying, and the frames between

TEST_F(WheelTest, ASpinTurnsSixAndAHalfTurnsAndPaysTheSectorUnderThePointer) {
    Player::Instance().SetFirstRun(0);
    Build();
    struct Case {
        float start;  // disc angle before the spin
        int sector;
        RT type;
        int quantity;
    };
    // The disc ends 2340 degrees on, 180 from where it started; sector 0
    // stands at the top at rest and the others follow counter-clockwise.
    const Case cases[] = {
        {0, 4, RT::Cash, 300},
        {20, 4, RT::Cash, 300},
        {25, 3, RT::HammerSkinSuperHammer, 1},
        {90, 2, RT::TimerBooster, 2},
        {135, 1, RT::Cash, 150},
        {180, 0, RT::BoostersPack, 1},
        {205, 7, RT::GrinderSkinChainsaw, 1},
        {250, 6, RT::LaserBooster, 2},
        {300, 5, RT::C4Booster, 1},
        {359, 4, RT::Cash, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start);
        Roulette* wheel = Open();
        Disc()->transform().SetLocalEulerAngles({0, 0, c.start});
        Frames(1);
        wheel->Spin();
        EXPECT_EQ(Pending(), Roulette::FormatItem({c.type, c.quantity}))
            << "the prize is decided and kept as the spin starts";
        Seconds(kSpinSeconds + 0.1f);
        EXPECT_NEAR(std::fmod(DiscDegrees() - c.start + 720, 360.f), 180, 0.05f);
        EXPECT_EQ(wheel->LastSector.Get(), Sector(c.sector));
        Seconds(kFlightSeconds);
        ASSERT_TRUE(wheel->lastPrize());
        EXPECT_EQ(wheel->lastPrize()->rewardType, c.type);
        EXPECT_EQ(wheel->lastPrize()->quantity, c.quantity);
        EXPECT_EQ(Pending(), "") << "paid";
        EXPECT_FALSE(screen->activeSelf()) << "a paid spin closes the screen with its prize";
    }
}

TEST_F(WheelTest, TheFreeFirstSpinAlwaysPaysTheSameSectorAndLeavesTheScreenOpen) {
    Build();
    auto* free = Child(screen, "FreeSpin")->GetComponent<platform::ui::Button>();
    auto* spin = Child(screen, "Spin")->GetComponent<platform::ui::Button>();
    Roulette* wheel = Open();
    EXPECT_TRUE(free->gameObject().activeSelf());
    // Looking and closing first must not change what the free spin pays.
    wheel->Close();
    wheel = Open();
    EXPECT_NEAR(DiscDegrees(), 200, 0.05f);
    const int money = Player::Instance().Money();
    input_->Tap(input_->frame(), Middle(&free->gameObject()));
    Frames(2);
    EXPECT_TRUE(wheel->IsBusy());
    EXPECT_EQ(Player::Instance().FirstRun(), 0);
    EXPECT_FALSE(Child(screen, "Exit")->activeSelf()) << "no way out mid-spin";
    Seconds(kSpinSeconds + kFlightSeconds + 0.2f);
    EXPECT_NEAR(DiscDegrees(), 20, 0.05f);
    EXPECT_EQ(wheel->LastSector.Get(), Sector(0));
    EXPECT_EQ(store_->GetInt("booster_won_c4", 0), 1) << "the pack, one of each";
    EXPECT_EQ(Player::Instance().Money(), money);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_TRUE(spin->IsInteractable());
    EXPECT_FALSE(free->gameObject().activeSelf());
    EXPECT_TRUE(Sector(0)->MyBoosterIcon->activeSelf());
    EXPECT_EQ(Player::Instance().RouletteAttempt(), 1) << "no cooldown from the free spin";
    for (const auto& [name, level] : levelEvents)
        EXPECT_TRUE(name != "use_roulette" && name != "get_roulette_reward") << name;
    // Later openings have no free spin.
    wheel->Close();
    Open();
    EXPECT_FALSE(free->gameObject().activeSelf());
}

TEST_F(WheelTest, ThePaidSpinComesWithTheAdvertisementAndSendsItsEvents) {
    Player::Instance().SetFirstRun(0);
    // The player's counter ahead of the level played, as after a retry.
    Player::Instance().SetCurrentLevel(9);
    AttachAds();
    platform::sdk::AdMediation::SetConfig({.loadSeconds = 0, .rewardedSeconds = 1});
    Build(6);
    Roulette* wheel = Open();
    auto* spin = Child(screen, "Spin")->GetComponent<platform::ui::Button>();
    wheel->ShowRewarded();
    Frames(2);
    ASSERT_TRUE(platform::sdk::AdMediation::IsRewardedShowing());
    EXPECT_FALSE(spin->gameObject().activeSelf());
    Seconds(1.2f);
    platform::sdk::AdMediation::CloseAd();
    Frames(3);
    EXPECT_TRUE(wheel->IsBusy()) << "the reward spins the wheel";
    EXPECT_TRUE(spin->gameObject().activeSelf()) << "shown again when the ad goes";
    EXPECT_FALSE(spin->IsInteractable());
    EXPECT_FALSE(Child(screen, "Exit")->activeSelf());
    EXPECT_EQ(Player::Instance().RouletteAttempt(), 0);
    wheel->ShowRewarded();  // a second press mid-spin asks for nothing
    Frames(2);
    EXPECT_FALSE(platform::sdk::AdMediation::IsRewardedShowing());
    Seconds(kSpinSeconds + kFlightSeconds);
    int used = 0, rewarded = 0;
    for (const auto& [name, level] : levelEvents) {
        if (name == "use_roulette") used += level == 7;  // the level played
        if (name == "get_roulette_reward") rewarded += level == 7;
    }
    EXPECT_EQ(used, 1);
    EXPECT_EQ(rewarded, 1);
    EXPECT_FALSE(screen->activeSelf());
}

TEST_F(WheelTest, APrizeLeftByAClosedGameIsPaidAtTheNextStart) {
    Player::Instance().SetFirstRun(0);
    Build();
    struct Case {
        const char* when;
        float seconds;  // into the spin when the game closes
    };
    for (const Case& c : {Case{"mid-spin", 1.f}, Case{"mid-flight", kSpinSeconds + 1.f}}) {
        SCOPED_TRACE(c.when);
        Roulette* wheel = Open();
        Disc()->transform().SetLocalEulerAngles({0, 0, 0});  // lands on cash 300
        Frames(1);
        const int money = Player::Instance().Money();
        wheel->Spin();
        Seconds(c.seconds);
        // The game goes away with the screen on it.
        engine().DestroyImmediate(screen);
        EXPECT_EQ(Player::Instance().Money(), money);
        EXPECT_EQ(Pending(), Roulette::FormatItem({RT::Cash, 300}));
        engine().CreateObject("WheelKeeper")->AddComponent<WheelKeeper>();
        Frames(1);
        EXPECT_EQ(Player::Instance().Money(), money + 300);
        EXPECT_EQ(Pending(), "");
        screen = Screen("Wheel.json");
        screen->SetActive(false);
        ui->Roulette = screen;
    }
    // Once only: a second start finds nothing to pay.
    EXPECT_FALSE(Roulette::PayPendingPrize());
    store_->SetString(Roulette::kPendingPrizeKey, "cash lots");
    EXPECT_FALSE(Roulette::PayPendingPrize());
    EXPECT_TRUE(log.Contains("unreadable pending prize 'cash lots'"));
    EXPECT_EQ(Pending(), "");
}

TEST_F(WheelTest, ClosingTheScreenMidSpinPaysAtOnce) {
    Player::Instance().SetFirstRun(0);
    Build();
    Roulette* wheel = Open();
    Disc()->transform().SetLocalEulerAngles({0, 0, 135});  // cash 150
    Frames(1);
    const int money = Player::Instance().Money();
    wheel->Spin();
    Seconds(1);
    wheel->Close();
    EXPECT_EQ(Player::Instance().Money(), money + 150);
    EXPECT_FALSE(wheel->IsBusy());
    Seconds(kSpinSeconds + kFlightSeconds);
    EXPECT_EQ(Player::Instance().Money(), money + 150) << "paid once";
}

TEST(WheelTimer, TextOfTheCountdown) {
    const std::pair<float, const char*> cases[] = {
        {3725, "1h 2m 5s"},
        {3600, "1h "},
        {45.7f, "45s"},
        {0, ""},
        {-5, ""},
        {61, "1m 1s"},
        {14399.5f, "3h 59m 59s"},
        // A day or more: days, hours and minutes, no seconds.
        {86400, "1d"},
        {90061, "1d 1h 1m"},
        {172799, "1d 23h 59m"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(UIManager::FormatTimer(seconds), text) << seconds;
}

TEST_F(WheelTest, TheCooldownCountsFromTheStoredSpinAcrossRestartsAndSlowedTime) {
    settings->RouletteCDHours = 4;
    Player::Instance().SetFirstRun(0);
    Build();
    Open()->Spin();
    Frames(61);  // the next check
    EXPECT_TRUE(Label() == "3h 59m 59s" || Label() == "3h 59m 58s") << Label();
    EXPECT_FALSE(Player::Instance().LastTimeSpinned().empty());
    EXPECT_EQ(ui->Datetext->text, Player::Instance().LastTimeSpinned()) << "the spin's moment";
    EXPECT_FALSE(ui->RouletteButtonGO->interactable);
    const std::string first = Label();
    Frames(60);
    EXPECT_NE(Label(), first) << "one second less";
    // An advertisement slows game time to almost nothing; the countdown
    // goes on at the clock's pace.
    Common::PauseStack::Hold(Common::PauseStack::kAd, 0.001f);
    Frames(600);
    Common::PauseStack::Release(Common::PauseStack::kAd);
    Frames(60);
    EXPECT_TRUE(Label().rfind("3h 59m 4", 0) == 0) << Label();
    // Two hours later the game starts again.
    clock().Advance(2 * 3600);
    MakeManager();
    EXPECT_TRUE(Label().rfind("1h 59m ", 0) == 0) << Label();
    EXPECT_EQ(ui->RouletteIconCDText->text, Label()) << "the menu's button counts too";
    // After four hours the buttons unlock once an advertisement is ready.
    adReady = false;
    clock().Advance(2 * 3600);
    Frames(61);
    EXPECT_FALSE(ui->RouletteButtonGO->interactable) << "no advertisement, no spin";
    EXPECT_EQ(Player::Instance().RouletteAttempt(), 0);
    adReady = true;
    Frames(61);
    EXPECT_TRUE(ui->RouletteButtonGO->interactable);
    EXPECT_TRUE(ui->RouletteButtonMM->interactable);
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(Player::Instance().RouletteAttempt(), 1);
}

TEST_F(WheelTest, AStoredSpinTimeThatCannotBeReadEndsTheCooldownAndIsLoggedOnce) {
    Player::Instance().SetRouletteAttempt(0);
    Player::Instance().SetLastTimeSpinned("26/12/2026 2:05 PM");
    Build();
    Frames(200);
    EXPECT_TRUE(ui->RouletteButtonGO->interactable);
    EXPECT_EQ(log.Count("unreadable stored last spin"), 1);
    // A clock turned back never makes the wait longer than one cooldown.
    platform::Clock& c = engine().clock();
    Player::Instance().SetRouletteAttempt(0);
    Player::Instance().SetLastTimeSpinned(
        Common::Dates::FormatDateTime(c.UtcSeconds() + 30 * 86400.0, c));
    ui->UpdateCD();
    EXPECT_LE(ui->cdTimer, settings->RouletteCDHours * 3600.f);
}

TEST_F(WheelTest, TheGlowShowsFromTheFourthLevelAndTheBadgesOncePerAvailability) {
    for (int index : {0, 2, 3, 5}) {
        SCOPED_TRACE(index);
        if (!lm) Build(index);
        lm->curLevelIndex = index;
        ui->CheckRouletteCD();
        EXPECT_EQ(ui->ButtonRouletteGlow1->activeSelf(), index >= 3);
        EXPECT_FALSE(ui->ButtonRouletteGlow2->activeSelf());
    }
    UiLinks::Get().isNewItems = [] { return true; };
    ui->CheckRouletteCD();
    EXPECT_TRUE(ui->ButtonRouletteGlow2->activeSelf()) << "new collection items pick the other";
    EXPECT_FALSE(ui->ButtonRouletteGlow1->activeSelf());
    UiLinks::Get().isNewItems = nullptr;

    // The spin became available at start: the badges are up until the
    // wheel is opened, and stay down while it stays available.
    Frames(1);
    EXPECT_TRUE(ui->NewSpinGO->activeSelf());
    EXPECT_TRUE(ui->NewSpinMM->activeSelf());
    Roulette* wheel = Open();
    EXPECT_FALSE(ui->NewSpinGO->activeSelf());
    Frames(130);
    EXPECT_FALSE(ui->NewSpinGO->activeSelf());
    // A spin, its cooldown, and the spin available again: up once more.
    settings->RouletteCDHours = 1;
    wheel->Spin();
    Seconds(kSpinSeconds + kFlightSeconds);
    clock().Advance(3601);
    Frames(62);
    EXPECT_TRUE(ui->NewSpinGO->activeSelf());
}

TEST_F(WheelTest, ClosingOnAWonLevelMovesOnOnlyAfterASpinWithAllTheLoot) {
    Player::Instance().SetFirstRun(0);
    struct Case {
        bool allLoot, spin;
        bool next;
    };
    for (const Case& c :
         {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "all loot " << c.allLoot << " spin " << c.spin);
        if (lm) {
            engine().DestroyImmediate(&lm->gameObject());
            lm = nullptr;
            for (platform::GameObject* s : {hud, shop, end, screen})
                engine().DestroyImmediate(s);
        }
        Build(0, {{{0, 0, 0}, 30}});
        if (c.allLoot) Live()->RewardCheat();
        gm->SetModeWon();
        ui->ShowWin(0, 30, true, false);
        Frames(1);
        Roulette* wheel = Open();
        EXPECT_FALSE(end->activeSelf()) << "the wheel stands in for the end screen";
        if (c.spin) {
            wheel->Spin();

            Seconds(kSpinSeconds + kFlightSeconds);
        } else {
            wheel->Close();
        }
        Frames(3);
        EXPECT_EQ(lm->curLevelIndex, c.next ? 1 : 0);
        if (!c.next) {
            EXPECT_TRUE(end->activeSelf());
        }
    }
}

}  // namespace
