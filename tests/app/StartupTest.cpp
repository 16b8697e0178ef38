// The whole program, headless: start-up scene, consent step, launch counting,
// the load of "Game" and the store across two launches on one day.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/App.h"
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
