// The bot through the whole program, headless, on the real assets: it wins
// the first levels, a recorded run replays to the same rows, bad replay
// files and level ranges stop with exit code 2, and none of it touches the
// player's save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Replay.h"
#include "foundation/DateForms.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// A private temporary folder and data home, so the test sees exactly what
// the run leaves behind there.
class AutoplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::path(::testing::TempDir()) /
                ("breakin-autoplay-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "tmp");
        fs::create_directories(root_ / "home");
        Set("TMPDIR", (root_ / "tmp").string());
        Set("XDG_DATA_HOME", (root_ / "home").string());
        platform::Log::SetEcho(false);
    }
    void TearDown() override {
        platform::Log::SetEcho(true);
        for (auto& [name, value] : saved_) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        fs::remove_all(root_);
    }
    void Set(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? old : "");
        setenv(name.c_str(), value.c_str(), 1);
    }

    struct Result {
        int code = 0;
        std::vector<std::string> rows;  // level rows, as printed
        std::string out, err;
    };
    static Result Run(app::Options o) {
        o.headless = true;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        Result r;
        r.code = app::Run(o);
        r.out = ::testing::internal::GetCapturedStdout();
        r.err = ::testing::internal::GetCapturedStderr();
        std::istringstream in(r.out);
        std::string line;
        bool header = false;
        while (std::getline(in, line)) {
            if (line.rfind("level", 0) == 0) {
                header = true;
            } else if (header && line.rfind("total:", 0) == 0) {
                break;
            } else if (header) {
                r.rows.push_back(line);
            }
        }
        return r;
    }
    static app::Options Autoplay(int first, int last) {
        app::Options o;
        o.autoplay = true;
        o.firstLevel = first;
        o.lastLevel = last;
        o.seed = 5;
        return o;
    }
    // Folders left in the temporary folder and in the data home.
    size_t LeftOver() const {
        size_t n = 0;
        for (const char* sub : {"tmp", "home"})
            for ([[maybe_unused]] auto& e : fs::directory_iterator(root_ / sub))
                ++n;
        return n;
    }
    fs::path root_;
    std::vector<std::pair<std::string, std::string>> saved_;
};

// The row's columns: level, stages, tools, traps and locks, seconds, frames,
// result, money, alarms.
std::vector<std::string> Columns(const std::string& row) {
    std::istringstream in(row);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

TEST_F(AutoplayRun, WinsTheFirstTwoLevelsAndLeavesNoDataBehind) {
    const Result r = Run(Autoplay(1, 2));
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    ASSERT_EQ(r.rows.size(), 2u) << r.out;
    for (size_t i = 0; i < r.rows.size(); ++i) {
        const auto c = Columns(r.rows[i]);
        ASSERT_GE(c.size(), 9u) << r.rows[i];
        EXPECT_EQ(c[0], std::to_string(i + 1));
        EXPECT_EQ(c[6], "won") << r.rows[i];
        EXPECT_GT(std::stoi(c[7]), 0) << "the loot pays: " << r.rows[i];
        EXPECT_EQ(c[8], "0") << "no alarm: " << r.rows[i];
        // Every stage was worked through.
        const auto slash = c[1].find('/');
        EXPECT_EQ(c[1].substr(0, slash), c[1].substr(slash + 1)) << r.rows[i];
    }
    EXPECT_NE(r.out.find("total: 2 levels, 2 won"), std::string::npos) << r.out;
    // A fresh temporary store, removed afterwards; the player's is untouched.
    EXPECT_EQ(LeftOver(), 0u);
}

// "Money" in the store of a data folder.
int StoredMoney(const fs::path& data) {
    auto store = platform::KeyValueStore::Open((data / "store.sqlite").string());
    return store ? store->GetInt("Money", -1) : -1;
}

// One JSON line a record: what kind, and the event or progression it names.
std::vector<std::string> Events(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const auto e = nlohmann::json::parse(line);
        std::string s = e.value("kind", "") + " " +
                        (e.contains("status")
                             ? e["status"].get<std::string>() + " " + e["p2"].get<std::string>()
                             : e.value("event", ""));
        if (e.contains("fields")) s += " " + e["fields"].dump();
        out.push_back(s);
    }
    return out;
}

TEST_F(AutoplayRun, ThreeLevelsWithX3OnTheThirdWriteTheEventsInOrder) {
    const fs::path data = root_ / "data";
    fs::create_directories(data);
    std::ofstream(data / "remote_config.json") << R"({"interstitial": "600"})";
    app::Options o = Autoplay(1, 3);
    o.dataDir = data.string();
    o.pressX3Level = 3;
    const Result r = Run(o);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    // No start for the first level of a launch; one interstitial, after the
    // second level, as the 600 s cooldown then holds the next one back. The
    // X3 events carry the level played; the next level's start comes when
    // the bot goes on from the paid end screen.
    const std::vector<std::string> expected = {
        R"(design layer_complete {"layer":0,"level":1})",
        "progression complete Level_1",
        "progression start Level_2",
        R"(design layer_complete {"layer":0,"level":2})",
        "progression complete Level_2",
        "design ads_interstitial_watched",
        "progression start Level_3",
        R"(design layer_complete {"layer":0,"level":3})",
        "progression complete Level_3",
        R"(design use_x3_reward {"level":3})",
        "design ads_rewarded_watched",
        R"(design get_x3_reward {"level":3})",
        "progression start Level_4",
    };
    EXPECT_EQ(Events(data / "analytics/stats.jsonl"), expected);
    std::ifstream social(data / "analytics/social.jsonl");
    std::vector<std::string> names;
    for (std::string line; std::getline(social, line);)
        names.push_back(nlohmann::json::parse(line)["event"]);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "layer_complete", "level_complete", "level_start", "layer_complete",
                         "level_complete", "ads_interstitial_watched", "level_start",
                         "layer_complete", "level_complete", "use_x3_reward",
                         "ads_rewarded_watched", "get_x3_reward", "level_start"}));
    // The log provider's four user properties come before its first event.
    std::ifstream logFile(data / "breakin.log");
    std::vector<std::string> chk;
    bool cooldown = false;
    for (std::string line; std::getline(logFile, line);) {
        if (line.rfind("CHK: ", 0) == 0) chk.push_back(line.substr(0, 22));
        cooldown = cooldown || line.find("new interstitialCooldown: 600") != std::string::npos;
    }
    ASSERT_GE(chk.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(chk[i].substr(0, 18), "CHK: property set ") << chk[i];
    EXPECT_EQ(chk[4], "CHK: analytic event la");
    EXPECT_TRUE(cooldown);
    // The money column holds the run's loot; the store holds it three times
    // for level 3 (paid twice more on the end screen, banked once by Next).
    int loot = 0, third = 0;
    for (const std::string& row : r.rows) {
        const auto c = Columns(row);
        ASSERT_GE(c.size(), 8u) << row;
        loot += std::stoi(c[7]);
        if (c[0] == "3") third = std::stoi(c[7]);
    }
    ASSERT_GT(third, 0);
    EXPECT_EQ(StoredMoney(data), loot + 2 * third);
}

TEST_F(AutoplayRun, TheBotTakesTheUpgradeOfferForAnAdvertisementWhenAsked) {
    struct Case {
        const char* ads;
        bool paid;
    };
    for (Case c : {Case{"fill", true}, Case{"nofill", false}}) {
        SCOPED_TRACE(c.ads);
        const fs::path data = root_ / c.ads;
        fs::create_directories(data);
        // The offer is in the shop, which first opens before the fourth level.
        app::Options o = Autoplay(4, 4);
        o.dataDir = data.string();
        o.takeRewarded = true;
        o.ads = c.ads;
        const Result r = Run(o);
        ASSERT_EQ(r.code, 0) << r.out << r.err;
        const std::vector<std::string> events = Events(data / "analytics/stats.jsonl");
        const std::vector<std::string> paid = {
            "design ads_rewarded_watched",
            R"(design upgrade_tools {"for_ads":true,"level":4,"tools":"Grinder","tools_level":1})"};
        const bool found =
            std::search(events.begin(), events.end(), paid.begin(), paid.end()) != events.end();
        EXPECT_EQ(found, c.paid);
    }
}

TEST_F(AutoplayRun, ARecordedRunReplaysToTheSameRows) {
    const std::string file = (root_ / "level1.replay").string();
    app::Options rec = Autoplay(1, 1);
    rec.record = file;
    const Result recorded = Run(rec);
    ASSERT_EQ(recorded.code, 0) << recorded.out << recorded.err;
    ASSERT_EQ(recorded.rows.size(), 1u);

    app::ReplayFile saved;
    std::string error;
    ASSERT_TRUE(saved.Load(file, error)) << error;
    EXPECT_EQ(saved.rows, recorded.rows);
    EXPECT_FALSE(saved.input.empty());

    app::Options play;
    play.replay = file;
    const Result replayed = Run(play);
    EXPECT_EQ(replayed.code, 0) << replayed.out << replayed.err;
    // Frames, result and money, column for column.
    EXPECT_EQ(replayed.rows, recorded.rows);
    EXPECT_NE(replayed.out.find("replay: matches the recording"), std::string::npos)
        << replayed.out;
}

// The bot's own run of level 4 up to its second stage, then a player's drag
// straight into the sliding beam there: the countdown runs out, caught. The
// stage opens with the laser booster's tutorial; with no laser booster in
// stock its button only ends the tutorial, so the beam stays on.
TEST_F(AutoplayRun, ADragIntoASlidingBeamEndsTheRunCaught) {
    const std::string file = (root_ / "level4.replay").string();
    const fs::path recData = root_ / "rec-data", playData = root_ / "play-data";
    for (const fs::path& dir : {recData, playData}) {
        fs::create_directories(dir);
        auto store = platform::KeyValueStore::Open((dir / "store.sqlite").string());
        ASSERT_TRUE(store);
        store->SetInt("level_index", 3);
        store->SetInt("booster_laser", 0);
        // No refill before 2100 (the packed date form, local kind).
        store->SetString("booster_time_laser",
                         std::to_string(Common::Dates::PackLocal(4102444800.0)));
        store->Flush();
    }
    app::Options rec = Autoplay(4, 4);
    rec.record = file;
    rec.dataDir = recData.string();
    ASSERT_EQ(Run(rec).code, 0);
    app::ReplayFile run;
    std::string error;
    ASSERT_TRUE(run.Load(file, error)) << error;

    // The camera's flight to stage 2 is the first second without input; the
    // bot's first tap there is on the tutorial's button.
    const auto& events = run.input.events();
    size_t stage2 = 0;
    for (size_t i = 1; i < events.size() && !stage2; ++i)
        if (events[i].frame - events[i - 1].frame >= 45) stage2 = i;
    ASSERT_GT(stage2, 0u);
    size_t tapped = stage2;
    while (tapped < events.size() && events[tapped].event.type != platform::InputEventType::MouseUp)
        ++tapped;
    ASSERT_LT(tapped, events.size());
    platform::Vec2 holder{0};
    for (size_t i = tapped + 1; i < events.size(); ++i)
        if (events[i].event.type == platform::InputEventType::MouseDown) {
            holder = events[i].event.position;
            break;
        }
    const int start = events[tapped].frame;
    platform::InputScript input;
    for (size_t i = 0; i <= tapped; ++i)
        input.Add(events[i].frame, events[i].event);
    // The beam sweeps the board's right side: press on the tool, drag right.
    input.Add(start + 5, platform::InputEvent::MouseDown(0, holder));
    for (int k = 1; k <= 42; ++k)
        input.Add(start + 6 + k,
                  platform::InputEvent::MouseMove(holder + platform::Vec2(5.f * k, 0)));
    run.input = input;
    run.rows.clear();
    run.frames = start + 60 * 24;
    ASSERT_TRUE(run.Save(file, error)) << error;

    app::Options play;
    play.replay = file;
    play.dataDir = playData.string();
    const Result r = Run(play);
    ASSERT_EQ(r.rows.size(), 1u) << r.out;
    const auto c = Columns(r.rows[0]);
    ASSERT_GE(c.size(), 9u) << r.rows[0];
    EXPECT_EQ(c[1], "1/2") << r.rows[0];
    EXPECT_EQ(c[6], "ARRESTED") << r.rows[0];
    EXPECT_GE(std::stoi(c[8]), 1) << "the beam's alarm: " << r.rows[0];
}

TEST_F(AutoplayRun, BadReplayFilesAndLevelRangesStopWithUsageErrors) {
    const std::string corrupt = (root_ / "corrupt.replay").string();
    std::ofstream(corrupt) << "breakin-replay 1\nseed seven\n";
    const std::string truncated = (root_ / "truncated.replay").string();
    std::ofstream(truncated) << "breakin-replay 1\nseed 7\nclock 1 0\nframes 10\n";
    struct Case {
        app::Options options;
        std::string message;
    };
    std::vector<Case> cases;
    {
        app::Options o;
        o.replay = (root_ / "missing.replay").string();
        cases.push_back({o, "missing.replay: cannot be read"});
    }
    {
        app::Options o;
        o.replay = corrupt;
        cases.push_back({o, "corrupt.replay: line 2: bad value for \"seed\""});
    }
    {
        app::Options o;
        o.replay = truncated;
        cases.push_back({o, "truncated.replay: line 5: the file ends before its input"});
    }
    cases.push_back({Autoplay(1, 9999), "the catalogue has"});
    for (const Case& c : cases) {
        const Result r = Run(c.options);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // One line, and nothing started.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.rows.empty());
    }
    EXPECT_EQ(LeftOver(), 0u);
}

}  // namespace
