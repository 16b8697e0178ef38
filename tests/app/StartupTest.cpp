// The whole program, headless: start-up scene, consent step, launch counting,
// the load of "Game" and the store across two launches on one day.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "GameServicesFixture.h"
#include "app/App.h"
#include "app/GameScene.h"
#include "cutting/Voxelizer.h"
#include "foundation/ScreenshotsMaker.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/NullRenderer.h"
#include "platform/ui/UI.h"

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

namespace {

// A copy of the shipped assets with some files replaced; BREAKIN_ASSETS
// points at it while the object lives.
class AssetCopy {
public:
    AssetCopy(const std::filesystem::path& root,
              const std::vector<std::pair<std::string, std::string>>& files)
        : root_(root) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        std::filesystem::copy(app::AssetDir(), root_ / "assets",
                              std::filesystem::copy_options::recursive);
        for (auto& [name, text] : files) {
            FILE* f = std::fopen((root_ / "assets" / name).string().c_str(), "w");
            std::fputs(text.c_str(), f);
            std::fclose(f);
        }
        setenv("BREAKIN_ASSETS", (root_ / "assets").string().c_str(), 1);
    }
    ~AssetCopy() {
        unsetenv("BREAKIN_ASSETS");
        std::filesystem::remove_all(root_);
    }
    std::string data() const { return (root_ / "data").string(); }

private:
    std::filesystem::path root_;
};

}  // namespace

// A level file that does not load keeps its place in the catalogue: later
// levels keep their numbers, the player passes over it to the next level,
// and the bot reports it and fails instead of playing other content under
// its number. The broken file's number is beyond a double, which used to
// abort the whole program.
TEST(Startup, ABrokenLevelKeepsItsPlaceAndTheBotReportsIt) {
    AssetCopy copy(std::filesystem::path(::testing::TempDir()) / "breakin-broken-level-test",
                   {{"levels/level02.json", "{\"name\": \"Level02\",\n \"layer\": 1e400}"}});
    app::Options o = Headless(copy.data());
    o.seconds.reset();
    o.autoplay = true;
    o.firstLevel = 2;
    o.lastLevel = 2;
    Capture cap;
    EXPECT_EQ(app::Run(o), 1);
    auto has = [&](const std::string& part) {
        for (auto& l : cap.lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("levels/catalogue.json: /levels/1 (level 2): prefab \"levels/level02.json\": "))
        << "the broken file is not named with its place";
    EXPECT_TRUE(has("levels/level02.json: not valid JSON at line 2, column 11: number overflow"));
    EXPECT_TRUE(
        has("LevelManager: level 2 (position 1) could not be built; going on with level 3"));
    EXPECT_TRUE(has("not built")) << "the bot did not report the level";
}

// Ctrl+S works in the shipped game: the screenshot maker comes with the
// start-up scene and stays, once, through the game scene and its reloads.
class ShippedScenes : public GameServicesTest {};

TEST_F(ShippedScenes, ControlSTakesAScreenshotInTheGame) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "breakin-ctrl-s-test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path oldCwd = fs::current_path();
    fs::current_path(dir);
    platform::NullRenderer renderer;
    platform::Physics::Attach(engine());
    platform::ui::UI::Attach(engine());
    app::GameContent content(app::AssetDir());
    std::string error;
    EXPECT_TRUE(content.LoadMaterials(error)) << error;
    content.RegisterScenes(engine());
    engine().LoadSceneNow("start-up");
    Frames(2);
    for (int load = 0; load < 2; ++load) {
        engine().LoadSceneNow("Game");
        Frames(2);
    }
    EXPECT_EQ(engine().FindObjectsOfType<ScreenshotsMaker>().size(), 1u);
    const int now = engine().time().frameCount;
    input_->KeyDown(now + 1, platform::Key::LeftControl);
    input_->KeyPress(now + 2, platform::Key::S);
    Frames(4);
    Gameplay::CuttingSystem::Voxelizer::WaitForRegionPasses();
    fs::current_path(oldCwd);
    EXPECT_TRUE(log.Contains("Screenshot \"Screenshots/540x960/Screenshot "));
    fs::remove_all(dir);
}
