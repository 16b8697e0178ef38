// The ad placements: loading with back-off, the interstitial and rewarded
// screens, the benefit each placement pays and the time scale under an ad.
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

namespace services_test {
namespace {

class AdvModuleTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        AdvModule::hooks() = {};
        AdvModule::hooks().showWin = [this] { ++wins; };
        AdvModule::hooks().startInterstitialCD = [this] { ++cooldowns; };
        AdvModule::SetBenefit("X3", [this](platform::Component*) { ++x3Paid; });
        AdvModule::SetBenefit("Wheel", [this](platform::Component*) { ++spins; });
    }
    void TearDown() override {
        AdvModule::hooks() = {};
        AdvModule::SetBenefit("X3", nullptr);
        AdvModule::SetBenefit("Wheel", nullptr);
        AdvModule::SetBenefit("Tool", nullptr);
        ServicesTest::TearDown();
    }
    int wins = 0, cooldowns = 0, x3Paid = 0, spins = 0;
};

// Real seconds between one load of a unit and the next, as the module asks.
std::vector<double> ReloadGaps(ServicesTest& t, const std::string& unit, int gaps,
                               platform::Engine& engine, int maxFrames = 60 * 400) {
    std::vector<double> at;
    int seen = AdMediation::loadCount(unit);
    at.push_back(engine.clock().RealSeconds());
    for (int f = 0; f < maxFrames && static_cast<int>(at.size()) <= gaps; ++f) {
        engine.Frame();
        if (AdMediation::loadCount(unit) != seen) {
            seen = AdMediation::loadCount(unit);
            at.push_back(engine.clock().RealSeconds());
        }
    }
    std::vector<double> out;
    for (size_t i = 1; i < at.size(); ++i)
        out.push_back(at[i] - at[i - 1]);
    (void)t;
    return out;
}

TEST_F(AdvModuleTest, FailedLoadsBackOffPerUnitAndASuccessStartsOver) {
    // Only the interstitial unit has no fill: the rewarded one loads and its
    // counter stays at 0 while the interstitial backs off.
    AdMediation::SetConfig({.loadSeconds = 0, .noFillUnits = {AdvModule::InterstitialAdUnitId}});
    AdvModule* ads = MakeAds();
    EXPECT_TRUE(ads->IsRewardedReady());
    const std::vector<double> gaps =
        ReloadGaps(*this, AdvModule::InterstitialAdUnitId, 7, engine());
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    ASSERT_EQ(gaps.size(), std::size(expected));
    for (size_t i = 0; i < gaps.size(); ++i) {
        SCOPED_TRACE("failure " + std::to_string(i + 1));
        // A failure is heard the frame after its load; the retry follows it.
        EXPECT_NEAR(gaps[i], expected[i], 2.5 / 60);
    }
    EXPECT_EQ(ads->interstitialRetryAttempt, 7);
    EXPECT_EQ(ads->rewardedRetryAttempt, 0);
    EXPECT_EQ(AdMediation::loadCount(AdvModule::RewardedAdUnitId), 1);
    EXPECT_TRUE(log.Contains("Interstitial failed to load with error code: 204"));

    // The unit fills again: the next load succeeds, the counter is back at 0
    // and a later failure waits 2 s again.
    AdMediation::SetConfig({.loadSeconds = 0});
    ReloadGaps(*this, AdvModule::InterstitialAdUnitId, 1, engine());
    Frames(2);
    EXPECT_TRUE(ads->isInterLoaded());
    EXPECT_EQ(ads->interstitialRetryAttempt, 0);
    AdMediation::SetConfig({.loadSeconds = 0, .noFillUnits = {AdvModule::InterstitialAdUnitId}});
    ads->ShowInterstitial();
    AdMediation::CloseAd();  // not yet closable: the countdown runs
    WatchToTheEnd();         // hidden: reload at once, which now fails
    const std::vector<double> again =
        ReloadGaps(*this, AdvModule::InterstitialAdUnitId, 1, engine());
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NEAR(again[0], 2, 2.5 / 60);
}

TEST_F(AdvModuleTest, TheRewardedUnitBacksOffAndLogsItsOwnLine) {
    AdMediation::SetConfig({.loadSeconds = 0, .noFillUnits = {AdvModule::RewardedAdUnitId}});
    AdvModule* ads = MakeAds();
    const std::vector<double> gaps = ReloadGaps(*this, AdvModule::RewardedAdUnitId, 3, engine());
    ASSERT_EQ(gaps.size(), 3u);
    EXPECT_NEAR(gaps[0], 2, 2.5 / 60);
    EXPECT_NEAR(gaps[2], 8, 2.5 / 60);
    EXPECT_EQ(ads->interstitialRetryAttempt, 0);
    EXPECT_TRUE(log.Contains("Rewarded ad failed to load with error code: 204"));
}

TEST_F(AdvModuleTest, StartUpShowsTheBannerAndLoadsBothUnits) {
    AdvModule* ads = MakeAds();
    EXPECT_TRUE(log.Contains("AdvModule: the ad mediation SDK is initialised"));
    EXPECT_TRUE(ads->isBannerShowing);
    EXPECT_TRUE(AdMediation::IsBannerShown());
    EXPECT_GT(AdMediation::BannerHeight(), 0);
    EXPECT_TRUE(ads->isInterLoaded());
    EXPECT_TRUE(ads->IsRewardedReady());
    EXPECT_TRUE(log.Contains("Rewarded ad loaded"));

    // A second module keeps the first and goes.
    AdvModule* second = engine().CreateObject("AdvModule 2")->AddComponent<AdvModule>();
    Frames(1);
    EXPECT_EQ(AdvModule::Instance.Get(), ads);
    EXPECT_EQ(engine().Find("AdvModule 2"), nullptr);
    (void)second;
}

TEST_F(AdvModuleTest, InterstitialHoldsGameTimeUntilClosedAndTheWinScreenComesEitherWay) {
    AdvModule* ads = MakeAds();
    ads->ShowInterstitial();
    EXPECT_EQ(wins, 1) << "the win screen comes at once, under the advertisement";
    EXPECT_TRUE(AdMediation::IsAdShowing());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), AdvModule::kAdTimeScale);
    Frames(1);
    EXPECT_FALSE(AdMediation::CanClose()) << "an interstitial closes only after its countdown";
    WatchToTheEnd();
    EXPECT_FALSE(AdMediation::IsAdShowing());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
    EXPECT_TRUE(log.Contains("Interstitial dismissed"));
    Frames(2);
    EXPECT_TRUE(ads->isInterLoaded()) << "the next one is loaded at once";

    // Nothing loaded: the win screen alone.
    AdMediation::SetConfig({.loadSeconds = 100});
    ads->ShowInterstitial();
    WatchToTheEnd();
    Frames(2);
    ads->ShowInterstitial();
    EXPECT_EQ(wins, 3);
    EXPECT_FALSE(AdMediation::IsAdShowing());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
}

TEST_F(AdvModuleTest, ADisplayFailureGivesTheGameBackAndReloadsAtOnce) {
    AdMediation::SetConfig({.loadSeconds = 0, .failDisplay = true});
    AdvModule* ads = MakeAds();
    ads->ShowRewardedAd("X3");
    Frames(2);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
    EXPECT_TRUE(log.Contains("Rewarded ad failed to display with error code: 5"));
    EXPECT_EQ(x3Paid, 0);
    EXPECT_EQ(AdMediation::loadCount(AdvModule::RewardedAdUnitId), 2);
    EXPECT_EQ(ads->rewardedRetryAttempt, 0) << "no back-off after a display failure";
}

TEST_F(AdvModuleTest, ARewardedAdPaysItsPlacementOnceAndOnlyWhenWatched) {
    AdvModule* ads = MakeAds();

    // Closed early: nothing paid, the time scale is back, the cooldown untouched.
    ads->ShowRewardedAd("X3");
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), AdvModule::kAdTimeScale);
    Frames(1);
    ASSERT_TRUE(AdMediation::CanClose()) << "a rewarded ad can be closed at any time";
    AdMediation::CloseAd();
    Frames(2);
    EXPECT_EQ(x3Paid, 0);
    EXPECT_EQ(cooldowns, 0);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
    EXPECT_TRUE(log.Contains("Rewarded ad dismissed"));

    // Watched: paid once, with the analytics event and a new interstitial cooldown.
    Frames(2);
    ASSERT_TRUE(ads->IsRewardedReady());
    ads->ShowRewardedAd("X3");
    ads->ShowRewardedAd("Wheel");  // asked while the X3 ad is up: not this ad's benefit
    Seconds(AdMediation::SecondsLeft() + 0.1);
    EXPECT_EQ(x3Paid, 1);
    EXPECT_EQ(spins, 0);
    EXPECT_EQ(cooldowns, 1);
    EXPECT_TRUE(log.Contains("Rewarded ad received reward: X3"));
    EXPECT_TRUE(log.Contains("Send event:ads_rewarded_watched dictionary is null"));
    // The service says so again (a repeated or late event): nothing more.
    AdMediation::Rewarded().onRewardReceived(AdvModule::RewardedAdUnitId, "reward", 1);
    AdMediation::CloseAd();
    Frames(2);
    AdMediation::Rewarded().onRewardReceived(AdvModule::RewardedAdUnitId, "reward", 1);
    EXPECT_EQ(x3Paid, 1);
    EXPECT_EQ(log.Count("Rewarded ad reward ignored"), 2);

    // An unknown placement performs nothing but still counts as watched.
    Frames(2);
    ads->ShowRewardedAd("x3");
    WatchToTheEnd();
    EXPECT_EQ(x3Paid, 1);
    EXPECT_EQ(log.Count("Send event:ads_rewarded_watched"), 2);
}

// The screens' request: the button hears once, when the advertisement is
// gone, whether it paid; with none ready it hears at once.
TEST_F(AdvModuleTest, AScreensRequestHearsOnceWhetherItPaid) {
    AdvModule* ads = MakeAds();
    std::vector<bool> heard;
    auto listen = [&heard](bool paid) { heard.push_back(paid); };

    ASSERT_TRUE(ads->ShowRewardedAd("X3", listen));
    EXPECT_FALSE(ads->ShowRewardedAd("Bribe", listen)) << "one advertisement at a time";
    EXPECT_EQ(heard, std::vector<bool>{false});
    Frames(1);
    AdMediation::CloseAd();  // early: nothing paid
    Frames(2);
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);

    Frames(2);
    ASSERT_TRUE(ads->ShowRewardedAd("X3", listen));
    WatchToTheEnd();
    Frames(2);
    EXPECT_EQ(heard, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(x3Paid, 1);
}

TEST_F(AdvModuleTest, TheBenefitIsThatOfTheRequestTheAdWasShownFor) {
    // A "Tool" request remembers its button; a later "Wheel" request spins
    // the wheel and upgrades nothing.
    int upgrades = 0;
    AdvModule::SetBenefit(
        "Tool", [&](platform::Component* c) { upgrades += c ? 1 : 100; }, true);
    AdvModule* ads = MakeAds();
    platform::GameObject* owner = engine().CreateObject("Upgrade");
    platform::Component* asking = owner->AddComponent<platform::ui::Image>();
    Frames(1);
    ads->ShowRewardedAd("Tool", asking);
    WatchToTheEnd();
    EXPECT_EQ(upgrades, 1);
    Frames(2);
    ads->ShowRewardedAd("Wheel");
    WatchToTheEnd();
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(ads->rewardedType, "Wheel");

    // The button that asked is gone when the reward comes: skipped.
    Frames(2);
    ads->ShowRewardedAd("Tool", asking);
    platform::Destroy(owner);
    WatchToTheEnd();
    EXPECT_EQ(upgrades, 1);
    EXPECT_TRUE(log.Contains("Rewarded ad benefit \"Tool\" skipped"));
}

TEST_F(AdvModuleTest, AFocusLossDuringAnAdRestoresWhatWasThereBefore) {
    using Common::PauseStack;
    AdvModule* ads = MakeAds();
    struct Case {
        const char* name;
        bool adClosesFirst;
    };
    for (Case c : {Case{"ad closes first", true}, Case{"focus comes back first", false}}) {
        SCOPED_TRACE(c.name);
        Frames(2);
        ads->ShowRewardedAd("X3");
        PauseStack::Hold(PauseStack::kSocial, 0);
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.f);
        if (c.adClosesFirst) {
            AdMediation::CloseAd();
            Frames(2);
            EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.f) << "still covered by the network";
            PauseStack::Release(PauseStack::kSocial);
        } else {
            PauseStack::Release(PauseStack::kSocial);
            EXPECT_FLOAT_EQ(platform::Time::timeScale(), AdvModule::kAdTimeScale)
                << "the ad is still up";
            AdMediation::CloseAd();
            Frames(2);
        }
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
    }
    // A request without a ready advertisement never touches game time.
    Frames(2);
    AdMediation::SetConfig({.loadSeconds = 100});
    ads->ShowRewardedAd("X3");
    AdMediation::CloseAd();
    Frames(2);
    ASSERT_FALSE(ads->IsRewardedReady());
    ads->ShowRewardedAd("Bribe");
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace services_test

namespace services_test {
namespace {

TEST_F(ServicesTest, SdkSettingsFileTakesGoodValuesAndLeavesTheRestOnADamagedOne) {
    struct Case {
        const char* file;
        double loadSeconds;  // after reading
        bool error;
    };
    const Case cases[] = {
        {R"({"ads": {"loadSeconds": 3, "fill": false}})", 3, false},
        {R"({"ads": {"loadSeconds": -1}})", 0, true},
        {R"({"ads": {"fill": "yes"}})", 0, true},
        {R"({"ads": {"noFillUnits": "all"}})", 0, true},
        {R"({"ads": 5})", 0, true},
        {"{ damaged", 0, true},
        {R"({"other": 1})", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        AdMediation::SetConfig({.loadSeconds = 0});
        WriteFile("sdk.json", c.file);
        const int errors = log.Count("settings ignored");
        AdMediation::LoadSettings();
        EXPECT_DOUBLE_EQ(AdMediation::config().loadSeconds, c.loadSeconds);
        EXPECT_EQ(log.Count("settings ignored") - errors, c.error ? 1 : 0);
    }

    WriteFile("sdk.json", R"({"social": {"failInit": true}})");
    platform::sdk::Social::LoadSettings();
    platform::sdk::Social::Init(nullptr, nullptr);
    Frames(1);
    EXPECT_FALSE(platform::sdk::Social::IsInitialized());
}

}  // namespace
}  // namespace services_test
