// The shipped content as the game loads it: the two scenes, the material
// library and every level of the catalogue, built into a world the way the
// catalogue builds them. Catches broken files, stages that point at nothing,
// grids that make no cubes, tools placed off their work surface and work the
// tools cannot reach on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameServicesFixture.h"
#include "app/GameScene.h"
#include "app/Overlay.h"
#include "content/MaterialLibrary.h"
#include "cutting/Handle.h"
#include "cutting/Voxelizer.h"
#include "foundation/Player.h"
#include "level/DestroyActivator.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "level/Loot.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/RendererComponent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"
#include "tools/ToolControl.h"
#include "tools/ToolsManager.h"

namespace {

using Gameplay::CuttingSystem::Voxelizer;
using Gameplay::Game::Level;
using Gameplay::Game::LevelManager;
using platform::Vec3;

class LevelFilesTest : public GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        platform::Physics::Attach(engine());
        platform::ui::UI::Attach(engine());
        content_ = std::make_unique<app::GameContent>(app::AssetDir());
    }
    void TearDown() override {
        Voxelizer::WaitForRegionPasses();
        GameServicesTest::TearDown();
    }

    // Loads the game scene as the program does and lets it start.
    LevelManager* LoadGame() {
        std::string error;
        EXPECT_TRUE(content_->LoadMaterials(error)) << error;
        content_->RegisterScenes(engine());
        engine().LoadSceneNow("Game");
        Frames(2);
        return LevelManager::instance.Get();
    }

    std::unique_ptr<app::GameContent> content_;
};

TEST_F(LevelFilesTest, ScenesAndMaterialsLoadWithoutAnError) {
    std::string error;
    EXPECT_TRUE(content_->LoadMaterials(error)) << error;
    for (const char* scene : {"scenes/start-up.json", "scenes/Game.json"}) {
        platform::SceneLoadResult r = content_->loader().Load(scene);
        EXPECT_TRUE(r) << r.error;
    }
    EXPECT_FALSE(log.Contains("rror")) << "a scene logged an error";
}

TEST_F(LevelFilesTest, BurntCubesLookHotAndStillThereNotLikeHoles) {
    // A cube the tool has touched but not cut through must not read as the
    // dark of a hole: lit like a surface, glowing, with the scorched detail.
    std::string error;
    ASSERT_TRUE(content_->LoadMaterials(error)) << error;
    platform::MaterialPtr burnt = platform::Material::FindAsset("Burnt Cube");
    ASSERT_NE(burnt, nullptr);
    auto luma = [](platform::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    EXPECT_GE(luma(burnt->color()), 0.2f) << "as dark as a hole";
    EXPECT_GT(luma(burnt->GetColor("_EmissionColor")), 0.02f) << "no heat";
    EXPECT_EQ(burnt->GetInt("_Pattern"), static_cast<int>(Content::SurfacePattern::scorched));
}

TEST_F(LevelFilesTest, StartUpSceneShowsTheTitleClearOfTheVaultDoor) {
    std::string error;
    ASSERT_TRUE(content_->LoadMaterials(error)) << error;
    content_->RegisterScenes(engine());
    engine().LoadSceneNow("start-up");
    Frames(2);
    platform::Camera* cam = platform::Camera::main();
    platform::GameObject* door = engine().Find("Vault Door");
    platform::GameObject* title = engine().Find("Title");
    ASSERT_TRUE(cam && door && title);
    const platform::Bounds b = door->GetComponent<platform::RendererComponent>()->bounds();
    float top = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 e((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
        top = std::max(top, cam->WorldToScreenPoint(b.center + b.extents * e).y);
    }
    const platform::Rect words = title->GetComponent<platform::ui::RectTransform>()->ScreenRect();
    EXPECT_LT(top, words.yMin()) << "the door's top reaches into the title";
    EXPECT_LT(words.yMax(), static_cast<float>(platform::Screen::height()));
}

TEST_F(LevelFilesTest, EveryCatalogueLevelBuildsPlayableStages) {
    std::vector<std::string> files;
    std::string error;
    ASSERT_TRUE(content_->ReadCatalogue(files, error)) << error;
    LevelManager* lm = LoadGame();
    ASSERT_NE(lm, nullptr);
    ASSERT_EQ(lm->levels.size(), files.size()) << "a level file failed to load";
    platform::Camera* cam = platform::Camera::main();
    ASSERT_NE(cam, nullptr);

    int smallest = 1 << 30, largest = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        Level* tmpl = lm->levels[i].Get();
        ASSERT_NE(tmpl, nullptr);
        ASSERT_FALSE(tmpl->layers.empty()) << "no stages";
        Level* level = engine().Instantiate(*tmpl);
        level->gameObject().SetActive(true);
        Frames(1);  // grids build their cubes when they start

        ASSERT_NE(level->rewardLayer.Get(), nullptr) << "no reward area";
        EXPECT_NE(level->CameraPosReward.Get(), nullptr) << "no reward camera";
        EXPECT_FALSE(level->rewardLayer->GetComponentsInChildren<Gameplay::Game::Loot>().empty())
            << "no loot";
        // An anchor that holds no cube falls at the first piece cut loose
        // anywhere on its grid, and whatever hangs from it with it.
        for (Voxelizer* grid : level->gameObject().GetComponentsInChildren<Voxelizer>())
            for (const auto& ref : grid->handles) {
                const Gameplay::Game::Handle* anchor = ref.Get();
                ASSERT_NE(anchor, nullptr) << grid->gameObject().name() << ": a missing anchor";
                EXPECT_FALSE(anchor->Connects().empty())
                    << grid->gameObject().name() << ": the anchor " << anchor->gameObject().name()
                    << " holds no cube";
            }
        for (size_t s = 0; s < level->layers.size(); ++s) {
            SCOPED_TRACE("stage " + std::to_string(s + 1));
            const Gameplay::Game::LevelLayer& stage = level->layers[s];
            ASSERT_NE(stage.CheckDone.Get(), nullptr) << "no activator";
            ASSERT_NE(stage.CameraPos.Get(), nullptr) << "no camera place";
            ASSERT_NE(stage.ToolsPos.Get(), nullptr) << "no tool place";
            EXPECT_NE(stage.Layer.Get(), nullptr) << "no stage root";

            if (auto* parts =
                    dynamic_cast<Gameplay::Game::DestroyActivator*>(stage.CheckDone.Get())) {
                // Struck, not pushed: a free body drifts out of the hammer's reach.
                std::vector<platform::GameObject*> targets{parts->view.Get()};
                for (const auto& p : parts->parts)
                    targets.push_back(p.Get());
                for (platform::GameObject* t : targets) {
                    ASSERT_NE(t, nullptr) << "a hammer target that is not there";
                    auto* rb = t->GetComponent<platform::Rigidbody>();
                    EXPECT_TRUE(rb &&
                                (rb->isKinematic() || rb->constraints() == platform::kFreezeAll))
                        << t->name() << ": hammer target without a frozen body";
                }
            }
            auto* grid = dynamic_cast<Voxelizer*>(stage.CheckDone.Get());
            if (!grid) continue;
            EXPECT_GT(grid->countAllCubes(), 0) << "the grid made no cubes";
            smallest = std::min(smallest, grid->size.x * grid->size.y);
            largest = std::max(largest, grid->size.x * grid->size.y);
            using Gameplay::Tools::Tools;
            if (stage.Tools != Tools::Grinder && stage.Tools != Tools::Laser) continue;
            // Grinder and laser work on the plane of the cube centres...
            EXPECT_NEAR(stage.ToolsPos->transform().position().z, grid->CubesZPos(), 0.1f)
                << "tool place off the grid's surface";
            // ...and can only go where the stage camera shows them.
            cam->transform().SetPosition(stage.CameraPos->transform().position());
            cam->transform().SetRotation(stage.CameraPos->transform().rotation());
            const platform::Rect r = grid->CubesRect();
            const Vec3 v = cam->WorldToViewportPoint(Vec3(r.center(), grid->CubesZPos()));
            using Gameplay::Tools::ToolControl;
            EXPECT_TRUE(v.x >= ToolControl::kViewportMinX && v.x <= ToolControl::kViewportMaxX &&
                        v.y >= ToolControl::kViewportMinY && v.y <= ToolControl::kViewportMaxY &&
                        v.z > 0)
                << "grid centre outside the tool's reach on screen: " << v.x << ", " << v.y;
        }
        engine().Destroy(&level->gameObject());
        Frames(1);
    }
    EXPECT_FALSE(log.Contains("rror")) << "building the levels logged an error";
    // The catalogue's spread of grid sizes, from first walls to vault doors.
    EXPECT_GE(files.size(), 30u);
    EXPECT_LE(smallest, 16 * 16);
    EXPECT_GE(largest, 96 * 96);
}

TEST_F(LevelFilesTest, TheEndCardSellsUpgradesAndGoesOnOnlyFromOutsideThem) {
    LevelManager* lm = LoadGame();
    ASSERT_NE(lm, nullptr);
    auto* overlay = engine().FindObjectOfType<app::Overlay>();
    auto* tools = Gameplay::Tools::ToolsManager::instance.Get();
    ASSERT_TRUE(overlay && tools);
    using Gameplay::Tools::Tools;
    Player::Instance().SetMoney(1000);
    const int cost = tools->GetCost(Tools::Grinder);
    overlay->ShowEnd(lm->GetLevelIndex(), 0, true, false);
    Frames(1);

    auto tapOn = [&](const platform::GameObject* go) {
        auto* rect = go->GetComponent<platform::ui::RectTransform>();
        ASSERT_NE(rect, nullptr);
        input_->Tap(input_->frame(), rect->ScreenRect().center());
        Frames(3);
    };
    platform::GameObject* grinder =
        engine().Find("Game/UICanvas/Overlay/Continue/Upgrades/Grinder");
    ASSERT_NE(grinder, nullptr);
    tapOn(grinder);
    EXPECT_EQ(tools->GetLevel(Tools::Grinder), 1);
    EXPECT_EQ(Player::Instance().Money(), 1000 - cost);
    EXPECT_TRUE(overlay->IsEndShown()) << "a purchase must not leave the end card";

    // The cutters are locked on level 1: a tap buys nothing.
    tapOn(engine().Find("Game/UICanvas/Overlay/Continue/Upgrades/Cutters"));
    EXPECT_EQ(tools->GetLevel(Tools::Cutters), 0);
    EXPECT_EQ(Player::Instance().Money(), 1000 - cost);

    tapOn(overlay->endPanel.Get());
    EXPECT_FALSE(overlay->IsEndShown());
}

}  // namespace
