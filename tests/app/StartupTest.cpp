// The whole program, headless: start-up scene, consent step, launch counting,
// the load of "Game" and the store across two launches on one day.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/GameScene.h"
#include "platform/log/Log.h"

namespace {

struct Capture {
    std::vector<std::string> lines;
    std::mutex m;
    int id;
    Capture() {
        platform::Log::SetEcho(false);
        id = platform::Log::AddListener([this](platform::LogLevel, std::string_view s) {
            std::lock_guard l(m);
            lines.emplace_back(s);
        });
    }
    ~Capture() {
        platform::Log::RemoveListener(id);
        platform::Log::SetEcho(true);
    }
    bool Has(const std::string& s) {
        for (auto& l : lines)
            if (l == s) return true;
        return false;
    }
};

app::Options Headless(const std::string& dir) {
    app::Options o;
    o.headless = true;
    o.seconds = 4;
    o.seed = 1;
    o.dataDir = dir;
    return o;
}

}  // namespace

TEST(Startup, CountsLaunchesAndLoadsTheGameScene) {
    std::string dir = ::testing::TempDir() + "/breakin-startup-test";
    std::filesystem::remove_all(dir);
    for (int launch = 1; launch <= 2; ++launch) {
        Capture cap;
        EXPECT_EQ(app::Run(Headless(dir)), 0);
        EXPECT_TRUE(cap.Has("Count install days and params"));
        EXPECT_TRUE(
            cap.Has("[Game]: Common::Analytics::AnalyticsController: SetUserProperty:"
                    "LaunchCount to: " +
                    std::to_string(launch)));
        EXPECT_TRUE(cap.Has("Launch days count: 1"));  // both launches on one day
        EXPECT_TRUE(cap.Has("Loading scene \"Game\""));
    }
    EXPECT_TRUE(std::filesystem::exists(dir + "/store.sqlite"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/breakin.log"));
}

TEST(Startup, CorruptStoreIsMovedAsideAndTheGameStillStarts) {
    std::string dir = ::testing::TempDir() + "/breakin-corrupt-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        FILE* f = std::fopen((dir + "/store.sqlite").c_str(), "w");
        std::fputs("this is not a database, just some text the player saved here", f);
        std::fclose(f);
    }
    Capture cap;
    EXPECT_EQ(app::Run(Headless(dir)), 0);
    EXPECT_TRUE(cap.Has("Launch days count: 1"));
    int movedAside = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("store.sqlite.corrupt-", 0) == 0) ++movedAside;
    EXPECT_EQ(movedAside, 1);
}

TEST(Startup, ABrokenSceneStopsWithItsErrorAndKeepsTheSave) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / "breakin-broken-scene-test";
    for (const char* scene : {"scenes/start-up.json", "scenes/Game.json"}) {
        SCOPED_TRACE(scene);
        fs::remove_all(root);
        const std::string dir = (root / "data").string();
        EXPECT_EQ(app::Run(Headless(dir)), 0);  // a first launch leaves a save

        const fs::path assets = root / "assets";
        fs::copy(app::AssetDir(), assets, fs::copy_options::recursive);
        {
            FILE* f = std::fopen((assets / scene).string().c_str(), "w");
            std::fputs("{\"name\": \"Game\", \"children\": [{\"name\": 3}]}", f);
            std::fclose(f);
        }
        setenv("BREAKIN_ASSETS", assets.string().c_str(), 1);
        {
            Capture cap;
            EXPECT_EQ(app::Run(Headless(dir)), 2);
            bool named = false;
            for (auto& l : cap.lines)
                named = named || l.find(scene) != std::string::npos;
            EXPECT_TRUE(named) << "no line names the broken file";
        }
        unsetenv("BREAKIN_ASSETS");

        Capture cap;
        EXPECT_EQ(app::Run(Headless(dir)), 0);
        EXPECT_TRUE(cap.Has("Loading scene \"Game\""));
        // Launches are counted in the start-up scene; a lost save would
        // count this one as the first.
        const bool startUpBroke = std::string(scene) == "scenes/start-up.json";
        EXPECT_TRUE(
            cap.Has("[Game]: Common::Analytics::AnalyticsController: SetUserProperty:"
                    "LaunchCount to: " +
                    std::string(startUpBroke ? "2" : "3")))
            << "the save was lost";
    }
    fs::remove_all(root);
}
