/*
 * Drives the game manager and the startup, reload, quit and screenshot components through whole
 * launches on a virtual clock. Tests set the clock or step frames, then read the results from the
 * key-value store, the log and the active scene. A launch is imitated by reopening the store file,
 * while the engine and its manager live on within a test. The manager has to be created with Start
 * before its instance is used, and delays are checked by counting frames of 1/60 s on either side
 * of the limit.
 */
#include "foundation/GameManager.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "FoundationFixture.h"
#include "foundation/GameExit.h"
#include "foundation/Loading.h"
#include "foundation/Player.h"
#include "foundation/ReloadScene.h"
#include "foundation/ScreenshotsMaker.h"
#include "platform/render/NullRenderer.h"
#include "services/AnalyticsController.h"

using Common::GameManager;
using ::testing::HasSubstr;

namespace {

// 2025-01-02 12:00 UTC and 2025-11-02 12:00 UTC.
constexpr double kJan2 = 1735819200.0;
constexpr double kNov2 = 1762084800.0;

// Shows where the format changes. Exactly 3600 s is still "60m" and 86400 s still "24h"; the
// larger unit starts just above. A zero second part is dropped, so 3630 gives "1h" but 5400 gives
// "1h 30m". The seconds flag matters only in the minute form, as 3659 shows. Negative spans stay
// in that form and truncate toward zero: -5000 / 60 becomes -83.
TEST(GameManagerText, LocalizeTimestamp) {
    struct Case {
        int64_t seconds;
        bool showseconds;
        const char* text;
    };
    const Case cases[] = {
        {90, true, "1m:30sec"},    {90, false, "1m"},        {0, true, "0m:0sec"},
        {3600, false, "60m"},      {3600, true, "60m:0sec"}, {3630, false, "1h"},
        {3659, true, "1h"},        {5400, false, "1h 30m"},  {86400, false, "24h"},
        {90000, false, "1d 1h"},   {86500, false, "1d"},     {200000, true, "2d 7h"},
        {-90, true, "-1m:-30sec"}, {-5000, false, "-83m"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::LocalizeTimestamp(c.seconds, c.showseconds), c.text)
            << c.seconds << (c.showseconds ? " with seconds" : "");
}

// Unlike the short form, this one keeps a zero second part, so 3630 s is "1h 0m" and 86500 s is
// "1d 0h". The minute form includes the seconds without a flag, and the unit limits are the same.
TEST(GameManagerText, LocalizeTimestampFullNeverShortens) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {90, "1m:30sec"},  {3600, "60m:0sec"}, {3630, "1h 0m"},  {5400, "1h 30m"},
        {86400, "24h 0m"}, {86500, "1d 0h"},   {90000, "1d 1h"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::LocalizeTimestampFull(c.seconds), c.text) << c.seconds;
}

// Month, day and hour have no leading zero, while minutes and seconds take two digits. The three
// hours cover the edges of the 12-hour clock: 0 becomes 12 AM, 15 becomes 3 PM and 12 stays 12 PM.
TEST(GameManagerText, DateForms) {
    platform::LocalDateTime t;
    t.year = 2025, t.month = 1, t.day = 2, t.hour = 0, t.minute = 4, t.second = 5;
    EXPECT_EQ(GameManager::ShortDate(t), "1/2/2025");
    EXPECT_EQ(GameManager::DateTimeText(t), "1/2/2025 12:04:05 AM");
    t.month = 11, t.hour = 15;
    EXPECT_EQ(GameManager::DateTimeText(t), "11/2/2025 3:04:05 PM");
    t.hour = 12;
    EXPECT_EQ(GameManager::DateTimeText(t), "11/2/2025 12:04:05 PM");
}

class GameManagerTest : public FoundationTest {
protected:
    GameManager* gm() { return GameManager::Instance.Get(); }
    // A failed ASSERT leaves just this helper, not the calling test, so a test that goes on to use
    // gm() still runs into the null.
    void Start() { ASSERT_NE(GameManager::CreateAtStartup(), nullptr); }
    // A persistent store in the test's folder, opened afresh (a new launch).
    void Relaunch() {
        // Dropping the old store first destroys it before the same file is opened again. In a
        // single call the new store would be opened while the old one still held the file.
        UseStore(nullptr);
        UseStore(platform::KeyValueStore::Open((dir() / "store.sqlite").string()));
    }
};

TEST_F(GameManagerTest, StartUpConfiguresTheEngine) {
    // A value other than the expected 60, so the later check proves that startup set the frame
    // rate.
    platform::Time::SetTargetFrameRate(-1);
    Start();
    ASSERT_NE(gm(), nullptr);
    EXPECT_EQ(&gm()->gameObject(), engine().Find("~GameManager"));
    EXPECT_TRUE(gm()->gameObject().dontDestroyOnLoad());
    EXPECT_TRUE(gm()->initialized);
    EXPECT_FALSE(gm()->GDPRInitAlreadyComplete);
    EXPECT_EQ(platform::Time::targetFrameRate(), 60);
    EXPECT_EQ(platform::Tween::capacity(), 2000);
    EXPECT_TRUE(log.Contains("Application.persistentDataPath: " + (dir() / "data").string()));
    EXPECT_TRUE(log.Contains("Application.temporaryCachePath: " + (dir() / "cache").string()));
    EXPECT_TRUE(std::filesystem::is_directory(dir() / "cache"));
}

TEST_F(GameManagerTest, SceneUnloadCancelsEveryTween) {
    engine().RegisterScene("A", [] {});
    engine().RegisterScene("B", [] {});
    engine().LoadSceneNow("A");
    Start();
    // Five seconds is far longer than the single frame that follows, so the tween can end before
    // the check only by being cancelled in the scene change.
    auto t = platform::Tween::Value(&gm()->gameObject(), 0.f, 1.f, 5.f, [](float) {});
    engine().Frame();
    ASSERT_TRUE(platform::Tween::IsTweening(t.id()));
    engine().LoadSceneNow("B");
    EXPECT_FALSE(platform::Tween::IsTweening(t.id()));
    EXPECT_EQ(GameManager::Instance.Get(), gm()) << "the manager survives the load";
}

TEST_F(GameManagerTest, ClockValuesFollowTheEngineClock) {
    // The 0.75 s fraction shows that timestamps are cut to whole seconds.
    clock().SetUtc(kJan2 + 0.75);
    Start();
    EXPECT_EQ(GameManager::Timestamp(), static_cast<int64_t>(kJan2));
    // This first read also writes the date to the store, which is why a read days later still
    // returns the old value.
    EXPECT_EQ(GameManager::InstallDate(), static_cast<int64_t>(kJan2));
    EXPECT_EQ(store().GetInt("install_date"), static_cast<int32_t>(kJan2));
    // One second short of three full days: 259199 / 86400 rounds down to 2.
    clock().SetUtc(kJan2 + 3 * 86400 - 1);
    EXPECT_EQ(GameManager::DaysPassed(), 2);
    EXPECT_EQ(GameManager::InstallDate(), static_cast<int64_t>(kJan2))
        << "kept from the first read";

    // The gift time is given as seconds from now but must be kept as a fixed moment, so the
    // remaining time shrinks with the clock: 100 s ahead, read 150 s later, leaves -50. A negative
    // remainder counts as ready.
    clock().SetUtc(kJan2 + 3 * 86400);
    GameManager::SetNextGiftTime(100);
    EXPECT_FALSE(GameManager::IsGiftReady());
    clock().SetUtc(kJan2 + 3 * 86400 + 150);
    EXPECT_EQ(GameManager::NextGiftTime(), -50);
    EXPECT_TRUE(log.Contains("NextGiftTime-50"));
    EXPECT_TRUE(GameManager::IsGiftReady());

    EXPECT_FALSE(GameManager::IsGDPRConsentGot());
    GameManager::SetGDPRConsentGot(true);
    EXPECT_EQ(store().GetInt("gdpr_consent_got"), 1);
    EXPECT_TRUE(GameManager::IsGDPRConsentGot());

    // One hour east of UTC turns 12:00 into 13:00 on the same day.
    clock().SetZoneOffset(3600);
    auto local = GameManager::UnixTimeStampToDateTime(kJan2);
    EXPECT_EQ(local.day, 2);
    EXPECT_EQ(local.hour, 13);
    EXPECT_TRUE(GameManager::IsDevice());
}

TEST_F(GameManagerTest, LosingFocusNotesTheTime) {
    Start();
    // The field is static and may hold a value from elsewhere; zero makes it visible that gaining
    // focus writes nothing.
    GameManager::unfocusTime = 0;
    engine().SendApplicationFocus(true);
    EXPECT_EQ(GameManager::unfocusTime, 0);
    engine().SendApplicationFocus(false);
    EXPECT_EQ(GameManager::unfocusTime, GameManager::Timestamp());
    EXPECT_EQ(log.Count("Application unfocused"), 1);
}

TEST_F(GameManagerTest, ConsentStepRunsOnceAndCountsTheLaunchLater) {
    Start();
    // The second call must do nothing. If it scheduled its own delayed count, the launch count
    // would reach 2 by the end of the test.
    gm()->GDPRInitDone();
    gm()->GDPRInitDone();
    EXPECT_TRUE(gm()->GDPRInitAlreadyComplete);
    auto* dispatcher = engine().Find("Common::Analytics::AnalyticsController");
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_TRUE(dispatcher->activeInHierarchy());
    // 25 frames are about 0.42 s and the 10 after them bring it to about 0.58 s, one on each side
    // of the 0.5 s delay. The further 60 frames leave time for a wrongly repeated count to show.
    Frames(25);
    EXPECT_FALSE(log.Contains("Count install days and params")) << "not before 0.5 s";
    Frames(10);
    EXPECT_EQ(log.Count("Count install days and params"), 1);
    EXPECT_EQ(GameManager::LaunchCount(), 1);
    Frames(60);
    EXPECT_EQ(GameManager::LaunchCount(), 1);
}

TEST_F(GameManagerTest, CountDaysSendsTheUserProperties) {
    // A fresh store on this date makes each property predictable: zero days since install, first
    // launch, one active day.
    clock().SetUtc(kNov2);
    Relaunch();
    Start();
    gm()->CountDays();
    const std::string prefix = "[Game]: Common::Analytics::AnalyticsController: SetUserProperty:";
    EXPECT_TRUE(log.Contains(prefix + "Days Since Install to: 0"));
    EXPECT_TRUE(log.Contains(prefix + "Install date to: 11/2/2025 12:00:00 PM"));
    EXPECT_TRUE(log.Contains(prefix + "LaunchCount to: 1"));
    EXPECT_TRUE(log.Contains(prefix + "Days Active to Date to: 1"));
    EXPECT_TRUE(log.Contains("Launch days count: 1"));
    EXPECT_EQ(store().GetString("launch_dates"), "11/2/2025;");
    EXPECT_EQ(store().GetInt("launch_count_0.1.0"), 1);
}

TEST_F(GameManagerTest, TwoLaunchesOnOneDayCountOneActiveDay) {
    clock().SetUtc(kNov2);
    struct Launch {
        double advance;  // seconds after the previous launch
        int launchCount;
        int daysActive;
    };
    // Starting at noon on 2 November, the second launch is at 13:00 the same day, the third at
    // 13:00 on the 3rd and the last a minute later. Launches therefore count 1 to 4 while active
    // days go 1, 1, 2, 2.
    const Launch launches[] = {{0, 1, 1}, {3600, 2, 1}, {86400, 3, 2}, {60, 4, 2}};
    for (const auto& l : launches) {
        clock().SetUtc(clock().UtcSeconds() + l.advance);
        Relaunch();
        // Only the store is reopened on each pass; the manager from the first pass still exists,
        // so creating it again is skipped.
        if (!gm()) Start();
        gm()->CountDays();
        EXPECT_EQ(GameManager::LaunchCount(), l.launchCount);
        EXPECT_EQ(GameManager::LaunchCountThisVersion(), l.launchCount);
        EXPECT_TRUE(log.Contains("Launch days count: " + std::to_string(l.daysActive)))
            << "launch " << l.launchCount;
    }
    EXPECT_EQ(store().GetString("launch_dates"), "11/2/2025;11/3/2025;");
}

TEST_F(GameManagerTest, DateContainedInAnEarlierOneIsNotAdded) {
    Start();
    store().SetString("launch_dates", "11/2/2025;");
    clock().SetUtc(kJan2);
    gm()->CountDays();
    EXPECT_EQ(store().GetString("launch_dates"), "11/2/2025;");
    EXPECT_TRUE(log.Contains("Launch days count: 1"));
}

TEST_F(GameManagerTest, LocalDateDecidesTheDay) {
    // 23:30 UTC is already the next day two hours east.
    clock().SetUtc(kJan2 + 11.5 * 3600);
    // Noon plus 11.5 h is 23:30 UTC, and the two-hour offset makes it 01:30 on 3 January, the date
    // that must be stored.
    clock().SetZoneOffset(2 * 3600);
    Start();
    gm()->CountDays();
    EXPECT_EQ(store().GetString("launch_dates"), "1/3/2025;");
}

TEST_F(GameManagerTest, LoadingRunsTheConsentStepThenLoadsTheGame) {
    // The builder runs when the scene is loaded, so the loading component comes to life inside
    // that scene as it would in a real start.
    engine().RegisterScene("Startup",
                           [this] { engine().CreateObject("loading")->AddComponent<Loading>(); });
    engine().RegisterScene("Game", [] {});
    Start();
    engine().LoadSceneNow("Startup");
    engine().Frame();
    EXPECT_TRUE(gm()->GDPRInitAlreadyComplete);
    // 141 frames in total are 2.35 s: the delayed launch count has already run, but the scene has
    // not changed yet. The next 15 frames reach 2.6 s, by which time the game scene must be
    // active.
    Frames(140);
    EXPECT_EQ(engine().activeScene(), "Startup");
    EXPECT_EQ(GameManager::LaunchCount(), 1);
    Frames(15);
    EXPECT_EQ(engine().activeScene(), "Game");
    EXPECT_NE(engine().Find("Common::Analytics::AnalyticsController"), nullptr)
        << "the dispatcher survives the load";
}

// Start is left out on purpose. The component must log the missing manager and still go on to the
// game scene, not stop at the loading screen.
TEST_F(GameManagerTest, LoadingWithoutAManagerSaysSo) {
    engine().RegisterScene("Game", [] {});
    engine().CreateObject("loading")->AddComponent<Loading>();
    engine().Frame();
    EXPECT_TRUE(log.Contains("Loading: there is no Common::GameManager"));
    Seconds(2.6);
    EXPECT_EQ(engine().activeScene(), "Game");
}

TEST_F(GameManagerTest, ReloadWaitsRealTimeThenLoadsTheLevel) {
    std::vector<std::string> steps;
    // The hooks are held by reference in a shared object, so what is assigned here is what the
    // component calls.
    auto& flow = ReloadScene::levelFlow();
    flow.enterGameStarting = [&] { steps.push_back("game_starting"); };
    flow.loadLevel = [&](bool next) { steps.push_back(next ? "next" : "same"); };
    auto* reload = engine().CreateObject("end screen")->AddComponent<ReloadScene>();
    engine().Frame();
    // With scaled time stopped, a delay counted in game time would never end, so the level load
    // below proves that real time is used.
    platform::Time::SetTimeScale(0);  // the end screen may pause the game

    struct Case {
        std::function<void()> press;
        const char* loaded;
    };
    const Case cases[] = {{[&] { reload->RestartGame(); }, "same"},
                          {[&] { reload->ContinueGame(); }, "next"}};
    for (const auto& c : cases) {
        steps.clear();
        // The starting hook must run within the button call itself; just the level load is
        // delayed. Five frames are 0.083 s and seven are 0.117 s, on either side of 0.1 s.
        c.press();
        EXPECT_EQ(steps, (std::vector<std::string>{"game_starting"}));
        Frames(5);
        EXPECT_EQ(steps.size(), 1u) << "0.1 s have not passed";
        Frames(2);
        EXPECT_EQ(steps, (std::vector<std::string>{"game_starting", c.loaded}));
    }
    // The hooks capture the local steps by reference and the shared flow outlives this test, so
    // they have to be cleared before it returns.
    flow = {};
}

TEST_F(GameManagerTest, ClearSavesLeavesAFreshInstall) {
    // A store on disk is needed here, since the second half checks that the keys stay gone after
    // the file is reopened.
    Relaunch();
    Start();
    gm()->CountDays();
    Player::Instance().SetMoney(500);
    Player::Instance().SetCurrentLevel(7);
    auto* reload = engine().CreateObject("menu")->AddComponent<ReloadScene>();
    reload->ClearSaves();
    EXPECT_TRUE(engine().quitRequested());
    for (const char* key :
         {"Money", "Level", "install_date", "launch_count", "launch_dates", "launch_count_0.1.0"})
        EXPECT_FALSE(store().HasKey(key)) << key;

    // Reopening the file separates a real deletion from one that only changed the values in
    // memory.
    Relaunch();
    for (const char* key : {"Money", "Level", "install_date", "launch_count"})
        EXPECT_FALSE(store().HasKey(key)) << key << " after a restart";
    EXPECT_EQ(Player::Instance().CurrentLevel(), 1);
    EXPECT_EQ(Player::Instance().Money(), 0);
}

TEST_F(GameManagerTest, QuitNoticeSetsGameExit) {
    Start();
    EXPECT_FALSE(GameExit::IsQuit);
    bool seenInDisable = false;
    // Records the quit flag at the moment the component is disabled, because a check after
    // Shutdown could not tell whether the flag was set before or after the components were
    // switched off.
    struct Watcher : platform::Component {
        BREAKIN_COMPONENT(Watcher)
    public:
        bool* seen = nullptr;
        void OnDisable() override { *seen = GameExit::IsQuit; }
    };
    // The pointer must be set before Shutdown, since OnDisable writes through it without a null
    // check.
    engine().CreateObject("w")->AddComponent<Watcher>()->seen = &seenInDisable;
    engine().Shutdown();
    EXPECT_TRUE(GameExit::IsQuit);
    EXPECT_TRUE(seenInDisable) << "components switching off during the quit see it";
}

// Screenshots go to a path relative to the working directory, so the test moves into its temporary
// folder. The old directory is saved in the initializer list, before the change. It is restored in
// this destructor, which runs before the base destructor deletes the folder.
class ScreenshotTest : public FoundationTest {
protected:
    ScreenshotTest() : oldCwd_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir());
    }
    ~ScreenshotTest() override { std::filesystem::current_path(oldCwd_); }

private:
    std::filesystem::path oldCwd_;
};

TEST_F(ScreenshotTest, ControlSWritesIntoTheScreenSizeFolder) {
    platform::NullRenderer renderer;
    platform::Screen::SetSize(540, 960);
    auto* maker = engine().CreateObject("shots")->AddComponent<ScreenshotsMaker>();
    EXPECT_TRUE(maker->gameObject().dontDestroyOnLoad());
    // Script frames count from 0. The first three frames cover S alone in frame 1; the next four
    // cover Control going down in frame 3 and S in frame 4 while it is held.
    input().KeyPress(1, platform::Key::S);  // S alone does nothing
    input().KeyDown(3, platform::Key::LeftControl);
    input().KeyPress(4, platform::Key::S);
    Frames(3);
    EXPECT_FALSE(log.Contains("Screenshot"));
    Frames(4);
    EXPECT_TRUE(std::filesystem::is_directory(dir() / "Screenshots" / "540x960"));
    // The headless renderer has no picture; it names the file it was asked
    // for. S went down in the fifth frame, 5/60 s after the clock's start.
    auto ms = static_cast<int64_t>(std::floor((1767225600.0 + 5.0 / 60) * 1000));
    // The file name carries the time in whole milliseconds: 5/60 s is 83.3 ms, cut to 83, which
    // gives 1767225600083. A count of exactly one also shows that a single press does not fire
    // again in later frames.
    EXPECT_EQ(log.Count("Screenshot \"Screenshots/540x960/Screenshot " + std::to_string(ms) +
                        ".png\" not written"),
              1);
}

}  // namespace
