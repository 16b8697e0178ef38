// The analytics facade: the catalogue's events, the dispatcher's start-up
// and providers, the files of the local back ends and the remote cooldown.
#include <functional>
#include <string>

#include "ServicesFixture.h"
#include "foundation/AppPaths.h"
#include "foundation/Settings.h"
#include "services/ProxyAnalytics.h"

namespace services_test {
namespace {

using Common::Analytics::AnalyticsController;
using Common::Analytics::ProxyAnalytics;

// Works on the data folder and virtual clock of the base fixture. Sending an event and activating
// the dispatcher are separate steps, so a test can look at what happens before, after or without a
// successful start.
class AnalyticsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The version ends up in the progression lines of the statistics file, so it is fixed here
        // for the exact comparison.
        platform::AppPaths::SetVersion("0.1.0");
        Gameplay::Settings::InterstitialDefaultCD = 10;
    }
    void TearDown() override {
        // The cooldown is a global that a remote value can overwrite, so it is put back for
        // whichever test runs next.
        Gameplay::Settings::InterstitialDefaultCD = 10;
        ServicesTest::TearDown();
    }
    // The dispatcher as the consent step makes it, up a frame later.
    void Activate() {
        // Providers are added while frames run, not inside the call, so events sent before these
        // frames pass are dropped by the back ends.
        AnalyticsController::Activate();
        Frames(2);
    }
};

// Sends without activating: the debug line is written even when no provider exists, which lets the
// catalogue be checked without any back end. The parameters print in alphabetical order of their
// keys, whatever the order of the arguments, and an event without parameters prints null, not an
// empty object.
TEST_F(AnalyticsTest, CatalogueEventsCarryTheirNamesAndParameters) {
    struct Case {
        std::function<void()> send;
        const char* line;  // the dispatcher's debug line
    };
    const Case cases[] = {
        {[] { ProxyAnalytics::EventUseBooster(12, 2, "timer"); },
         R"(Send event:use_booster dictionary is {"booster":"timer","layer":2,"level":12})"},
        {[] { ProxyAnalytics::EventUpgradeTools(5, 3, "Laser", true); },
         R"(Send event:upgrade_tools dictionary is {"for_ads":true,"level":5,"tools":"Laser","tools_level":3})"},
        {[] { ProxyAnalytics::EventCompleteLayer(3, 1); },
         R"(Send event:layer_complete dictionary is {"layer":1,"level":3})"},
        {[] { ProxyAnalytics::LevelLose(7); },
         R"(Send event:level_close dictionary is {"level":7})"},
        {[] { ProxyAnalytics::EventX3Get(4); },
         R"(Send event:get_x3_reward dictionary is {"level":4})"},
        {[] { ProxyAnalytics::EventBonusVasesGetFullReward(10); },
         R"(Send event:bonus_Vases_get_fullreward dictionary is {"level":10})"},
        {[] { ProxyAnalytics::EventBonusRopesSkipAfterFail(15); },
         R"(Send event:bonus_Ropes_skipafterfail dictionary is {"level":15})"},
        {[] { ProxyAnalytics::InterstitialWatched(); },
         "Send event:ads_interstitial_watched dictionary is null"},
        {[] { AnalyticsController::PurchaseFailed("pack", "cancelled"); },
         R"(Send event:purchase_failed dictionary is {"reason":"cancelled","tier":"pack"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        c.send();
        EXPECT_TRUE(
            log.Contains(std::string("[Game]: Common::Analytics::AnalyticsController: ") + c.line));
    }
    // Before activation nothing reaches a provider.
    EXPECT_FALSE(log.Contains("CHK: analytic event"));
    // Lines returns an empty list for a file that does not exist, so this also holds when nothing
    // was ever created.
    EXPECT_TRUE(Lines("analytics/stats.jsonl").empty());
}

// Follows one series of calls into the three outputs. The statistics file sorts them into
// progression, design and business lines, while the social file takes the four events and leaves
// out the purchase. The user property shows in the log but adds no line to either file.
TEST_F(AnalyticsTest, ProvidersWriteTheLogTheStatisticsAndTheSocialFiles) {
    ProxyAnalytics::EventLevelStart(1);  // dropped: not active yet
    Activate();
    ASSERT_EQ(AnalyticsController::providers.size(), 3u);
    AnalyticsController::SetUserProperty("LaunchCount", 1);
    ProxyAnalytics::LevelLose(7);
    // The empty object leaves out the level on purpose, to show that the line is still written
    // with nothing after "Level_".
    AnalyticsController::RawEvent("level_complete", Common::Analytics::AnalyticsData::object(), 0);
    ProxyAnalytics::EventCompleteLayer(2, 0);
    ProxyAnalytics::RewardedWatched();
    AnalyticsController::Purchase("pack", "USD", 1.99f);

    EXPECT_TRUE(log.Contains("CHK: property set LaunchCount to 1 "));
    EXPECT_TRUE(log.Contains("CHK: analytic event level_close"));
    EXPECT_TRUE(log.Contains("CHK: purchase analytic event pack USD 1.99"));
    const auto stats = Lines("analytics/stats.jsonl");
    ASSERT_EQ(stats.size(), 5u);
    // Takes its argument by value, so the parsed line itself stays whole for the checks below.
    auto drop = [](nlohmann::json j) {
        j.erase("t");
        return j;
    };
    // Sequence number 1 shows that the level start sent before activation was dropped, not queued
    // for later.
    EXPECT_EQ(drop(stats[0]), nlohmann::json::parse(R"({"seq":1,"kind":"progression",
        "status":"fail","p1":"0.1.0","p2":"Level_7"})"));
    EXPECT_EQ(stats[1]["p2"], "Level_") << "a level event without a level";
    EXPECT_EQ(drop(stats[2]), nlohmann::json::parse(R"({"seq":3,"kind":"design",
        "event":"layer_complete","fields":{"level":2,"layer":0}})"));
    EXPECT_FALSE(stats[3].contains("fields")) << "absent data stays absent";
    EXPECT_EQ(stats[4]["kind"], "business");
    // The amount is in hundredths of the currency unit: 1.99 becomes 199.
    EXPECT_EQ(stats[4]["amount"], 199);
    EXPECT_EQ(stats[4]["itemId"], "pack");

    const auto social = Lines("analytics/social.jsonl");
    ASSERT_EQ(social.size(), 4u) << "purchases are not app events";
    EXPECT_EQ(social[0]["event"], "level_close");
    EXPECT_EQ(social[0]["parameters"], nlohmann::json::parse(R"({"level":7})"));
    EXPECT_FALSE(social[0].contains("valueToSum"));
}

TEST_F(AnalyticsTest, AFailedSocialStartLeavesAnalyticsOffForTheRun) {
    // Has to come before the activation, which is when the social SDK starts; the fixture's SetUp
    // clears the flag again for later tests.
    platform::sdk::Social::SetFailInit(true);
    Activate();
    EXPECT_TRUE(AnalyticsController::providers.empty());
    EXPECT_TRUE(log.Contains("Failed to initialise the social SDK"));
    ProxyAnalytics::EventCompleteLevel(1);
    EXPECT_TRUE(log.Contains("Send event:level_complete"));
    EXPECT_FALSE(log.Contains("CHK: analytic event"));
    EXPECT_TRUE(Lines("analytics/stats.jsonl").empty());
}

// The cover is reported through the event system, so a frame runs before each check. The focus
// events carry an empty object, which prints as {} where absent data would print as null.
TEST_F(AnalyticsTest, TheSocialScreenStopsGameTimeAndSendsTheFocusEvents) {
    Activate();
    platform::sdk::Social::CoverGame(true);
    Frames(1);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.f);
    EXPECT_TRUE(log.Contains("Send event:Application: Focus Lost dictionary is {}"));
    platform::sdk::Social::CoverGame(false);
    Frames(1);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
    EXPECT_TRUE(log.Contains("Send event:Application: Focus dictionary is {}"));
}

// A result of 0 means that there is no usable value, so "0" itself cannot be told from a rejected
// text. Spaces around the number are accepted, but trailing letters, fractions, negative numbers
// and a number too large for an int are not.
TEST_F(AnalyticsTest, RemoteInterstitialCooldownTakesOnlyAWholeNumberAboveZero) {
    struct Case {
        const char* value;
        int expected;
    };
    const Case cases[] = {{"0", 0},     {"abc", 0}, {"-5", 0},  {"45", 45},
                          {" 45 ", 45}, {"45s", 0}, {"4.5", 0}, {"99999999999", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(AnalyticsController::InterstitialCooldownFrom(c.value), c.expected);
    }
}

// Runs the whole start-up once per file. A quoted and a bare number both work, and a bad, damaged
// or missing file keeps the default of 10.
TEST_F(AnalyticsTest, TheRemoteValueBecomesTheCooldownAfterTheFirstPoll) {
    struct Case {
        const char* file;  // remote_config.json, null: none
        float cooldown;
    };
    const Case cases[] = {{R"({"interstitial": "45"})", 45},
                          {R"({"interstitial": 30})", 30},
                          {R"({"interstitial": "abc"})", 10},
                          {R"({"interstitial": "-5"})", 10},
                          {"{ damaged", 10},
                          {nullptr, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        Gameplay::Settings::InterstitialDefaultCD = 10;
        // The folder lasts for the whole test, so without this the case with no file would read
        // the damaged one left by the case before it.
        std::filesystem::remove(dir_ / "remote_config.json");
        if (c.file) WriteFile("remote_config.json", c.file);
        // The old dispatcher and the state of both SDKs must be gone before Activate, or a case
        // could see the configuration of the previous one. The object is destroyed at once, since
        // no frame runs before the new start.
        if (auto* old = engine().Find("Common::Analytics::AnalyticsController"))
            engine().DestroyImmediate(old);
        AnalyticsController::Shutdown();
        AnalyticsController::SetInstance(nullptr);
        platform::sdk::GameStats::Reset();
        platform::sdk::Social::Reset();
        Activate();
        EXPECT_FLOAT_EQ(Gameplay::Settings::InterstitialDefaultCD, 10) << "not before the poll";
        // Makes 66 frames at 60 a second, just over one second, enough for the first poll to
        // arrive.
        Seconds(1.1);
        EXPECT_FLOAT_EQ(Gameplay::Settings::InterstitialDefaultCD, c.cooldown);
    }
    // The log gathers over all cases, so these lines may come from different ones: the 45 from the
    // first and the ignored configuration from the damaged file.
    EXPECT_TRUE(log.Contains("Remote config ready"));
    EXPECT_TRUE(log.Contains("new interstitialCooldown: 45"));
    EXPECT_TRUE(log.Contains("GameStats: remote configuration ignored"));
}

}  // namespace
}  // namespace services_test
