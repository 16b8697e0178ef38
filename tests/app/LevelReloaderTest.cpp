// Development mode's level reload, without a window: the game runs on a
// copy of the assets with a one-level catalogue, and the level's file is
// rewritten under it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "GameServicesFixture.h"
#include "app/App.h"
#include "app/GameScene.h"
#include "app/inspector/Inspector.h"
#include "app/inspector/LevelReloader.h"
#include "cutting/Voxelizer.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "platform/core/Files.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UI.h"

namespace {

namespace fs = std::filesystem;
using Gameplay::Game::Level;
using Gameplay::Game::LevelManager;
using nlohmann::json;

// Gives each test a private asset folder it may damage freely. SetUp fills the folder but starts
// no scene; a test calls LoadGame for that, then changes files through Write and lets a reloader
// poll them.
class LevelReloaderTest : public GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        platform::Physics::Attach(engine());
        platform::ui::UI::Attach(engine());
        // One folder per test: ctest runs them side by side.
        root_ = fs::path(::testing::TempDir()) /
                (std::string("breakin-reload-") +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an interrupted run has to go first, since fs::copy without an overwrite
        // option fails on files that already exist.
        fs::remove_all(root_);
        const fs::path from = app::AssetDir();
        fs::create_directories(root_ / "levels");
        // Everything but the levels: the scenes use the screen and trap prefabs.
        for (const fs::directory_entry& e : fs::directory_iterator(from))
            if (e.path().filename() != "levels")
                fs::copy(e.path(), root_ / e.path().filename(), fs::copy_options::recursive);
        std::string text;
        // A failed ASSERT here leaves SetUp early and the test body is skipped, but TearDown still
        // runs; resetting the empty content_ does no harm.
        ASSERT_TRUE(platform::ReadTextFile((from / "levels/level01.json").string(), text));
        level_ = json::parse(text);
        // With one entry in the catalogue, levels[0] is the template of the level on screen, and a
        // restart builds that same level again.
        Write("levels/catalogue.json", R"({"levels": ["levels/level01.json"]})");
        Write("levels/level01.json", level_.dump(2));
        content_ = std::make_unique<app::GameContent>(root_.string());
    }
    void TearDown() override {
        // Region passes are waited for before the content and the engine are taken down, and the
        // folder is deleted last, after everything that was set up on it.
        Gameplay::CuttingSystem::Voxelizer::WaitForRegionPasses();
        content_.reset();
        GameServicesTest::TearDown();
        fs::remove_all(root_);
    }

    // Every write moves the file's time on, so no clock resolution hides it.
    void Write(const std::string& file, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the time is set. A stream still open could flush later and put the time back to now.
        std::ofstream(root_ / file, std::ios::trunc) << text;
        // SetUp makes writes 1 and 2, so a test's first rewrite is stamped three seconds ahead of
        // the clock and the next one four. Two writes within the same instant still differ.
        fs::last_write_time(root_ / file,
                            fs::file_time_type::clock::now() + std::chrono::seconds(++writes_));
    }
    // The level file with one more object under its top object.
    std::string WithMarker(const std::string& name) {
        // Works on a copy, so level_ stays as it was read and markers from earlier calls do not
        // pile up.
        json j = level_;
        // The double braces make an object with one key; single braces would append an array of
        // two strings instead.
        j["children"].push_back({{"name", name}});
        return j.dump(2);
    }

    // Loads the materials, registers the scenes and enters "Game". It returns a value, so it can
    // only use EXPECT, not ASSERT; callers must check the manager and its current level for null
    // before going on.
    LevelManager* LoadGame() {
        std::string error;
        EXPECT_TRUE(content_->LoadMaterials(error)) << error;
        content_->RegisterScenes(engine());
        engine().LoadSceneNow("Game");
        Frames(2);
        return LevelManager::instance.Get();
    }
    static bool HasChild(Level* level, const std::string& name) {
        // A null level counts as having no such child, so a level that failed to come back fails
        // the check instead of crashing the test.
        return level && level->transform().Find(name) != nullptr;
    }

    fs::path root_;
    // The level as first read; every changed version is made from a copy of it.
    json level_;
    int writes_ = 0;
    std::unique_ptr<app::GameContent> content_;
};

TEST_F(LevelReloaderTest, ARewrittenLevelFileRebuildsTheLevelOnScreen) {
    LevelManager* lm = LoadGame();
    ASSERT_TRUE(lm && lm->GetCurLevel());
    app::LevelReloader reloader(content_->loader(), content_->levelFiles());
    // The first poll settles which file is watched, and the second, with the file untouched, must
    // not count as a change.
    reloader.Poll();
    EXPECT_EQ(reloader.watchedFile(), (root_ / "levels/level01.json").string());
    reloader.Poll();
    EXPECT_EQ(reloader.rebuilds(), 0) << "nothing was written yet";

    // A Ref reads as null once its object is destroyed, which a raw pointer could not show.
    platform::Ref<Level> before = lm->GetCurLevel();
    Write("levels/level01.json", WithMarker("Rebuilt"));
    reloader.Poll();
    Frames(2);
    EXPECT_EQ(reloader.rebuilds(), 1);
    EXPECT_TRUE(reloader.error().empty()) << reloader.error();
    EXPECT_EQ(before.Get(), nullptr) << "the old copy is gone";
    EXPECT_TRUE(HasChild(lm->GetCurLevel(), "Rebuilt"));
    EXPECT_TRUE(log.Contains("Level rebuilt from " + (root_ / "levels/level01.json").string()));
    // The catalogue builds the next run from the new template too.
    lm->RestartLevel();
    Frames(2);
    // There is no poll between the restart and this check, so the marker can only come from the
    // template the manager now holds.
    EXPECT_TRUE(HasChild(lm->GetCurLevel(), "Rebuilt"));
}

TEST_F(LevelReloaderTest, ABrokenSaveKeepsTheRunningLevelAndSaysWhy) {
    LevelManager* lm = LoadGame();
    ASSERT_TRUE(lm && lm->GetCurLevel());
    app::LevelReloader reloader(content_->loader(), content_->levelFiles());
    reloader.Poll();
    // Kept as a plain pointer to compare identity: after each bad save the manager must still hold
    // this very object, not an equal rebuild.
    Level* running = lm->GetCurLevel();

    json unknownField = level_;
    unknownField["components"][0]["timePolicee"] = 3;
    json noLevel = level_;
    noLevel["components"] = json::array();
    // Each pair is a file text and a part of the error it must cause. They fail at different
    // depths: JSON that breaks off, valid JSON with a misspelt field, and a well-formed object
    // without the component that makes it a level.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"name\": \"Level01\", \"children\": [", "level01.json"},
        {unknownField.dump(), "unknown field \"timePolicee\""},
        {noLevel.dump(), "the top object has no Level component"},
    };
    for (const auto& [text, says] : cases) {
        Write("levels/level01.json", text);
        reloader.Poll();
        Frames(2);
        EXPECT_NE(reloader.error().find(says), std::string::npos) << reloader.error();
        EXPECT_EQ(lm->GetCurLevel(), running) << says;
        EXPECT_FALSE(running->IsDestroying()) << says;
        // The template is checked apart from the running level, because a restart builds from it.
        // ASSERT stops the test here, as later rounds rely on it.
        ASSERT_NE(lm->levels[0].Get(), nullptr) << "the template went with " << says;
    }
    EXPECT_EQ(reloader.rebuilds(), 0);
    EXPECT_TRUE(log.Contains("Level not rebuilt, the running one stays"));

    // Fixed again: the kept template is replaced, the error goes.
    Write("levels/level01.json", WithMarker("Fixed"));
    // Recovery needs no new reloader: the one that refused three saves picks up the next good one.
    reloader.Poll();
    Frames(2);
    EXPECT_TRUE(reloader.error().empty()) << reloader.error();
    EXPECT_TRUE(HasChild(lm->GetCurLevel(), "Fixed"));
}

}  // namespace

namespace {

TEST(DevelopmentMode, AHeadlessRunNeverOpensTheInspector) {
    const std::string dir = ::testing::TempDir() + "/breakin-dev-headless";
    fs::remove_all(dir);
    LogCapture log;
    app::Options o;
    o.headless = true;
    o.dev = true;
    // The run ends by itself after this many seconds; without a window nobody could close it.
    o.seconds = 3;
    o.seed = 1;
    o.dataDir = dir;
    EXPECT_EQ(app::Run(o), 0);
    EXPECT_TRUE(log.Contains("Loading scene \"Game\""));
    // Asking for both is not an error: the run still returns 0 and only logs that the inspector is
    // left out.
    EXPECT_TRUE(log.Contains("--dev: no window, so no inspector in this run"));
    EXPECT_FALSE(log.Contains("Inspector open"));
    fs::remove_all(dir);
}

TEST(DevelopmentMode, InspectorPresetsSwitchOverlaysAndNameUnknownWords) {
    app::Inspector::Overlays o;
    std::string select, tab, error;
    // Words may be parted by several spaces or a tab. "path" switches on botPath, and select= and
    // tab= hand back the text after the sign.
    EXPECT_TRUE(app::Inspector::ApplyPresets("colliders  path\tselect=Board tab=store", o, select,
                                             tab, error));
    EXPECT_TRUE(o.colliders && o.botPath);
    EXPECT_FALSE(o.cubeColliders || o.contacts || o.occupancy || o.regionPass || o.pick);
    EXPECT_EQ(select, "Board");
    EXPECT_EQ(tab, "store");
    // An empty select= and a tab name that does not exist are refused with the same message as a
    // misspelt word.
    for (const char* bad : {"grid colliderz", "select=", "tab=nowhere"}) {
        EXPECT_FALSE(app::Inspector::ApplyPresets(bad, o, select, tab, error)) << bad;
        EXPECT_NE(error.find("unknown inspector preset"), std::string::npos) << error;
    }
}

}  // namespace
