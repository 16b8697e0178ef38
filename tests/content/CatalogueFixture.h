#pragma once
// The game's own content over the game services, with physics and the
// interface attached as the program attaches them: the fixture of the tests
// that load the shipped scenes and levels.
#include <memory>
#include <string>

#include "GameServicesFixture.h"
#include "app/GameScene.h"
#include "cutting/Voxelizer.h"
#include "level/LevelManager.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UI.h"

class CatalogueTest : public GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        platform::Physics::Attach(engine());
        platform::ui::UI::Attach(engine());
        content_ = std::make_unique<app::GameContent>(app::AssetDir());
    }
    void TearDown() override {
        // A region pass still running would touch a grid the engine frees.
        Gameplay::CuttingSystem::Voxelizer::WaitForRegionPasses();
        GameServicesTest::TearDown();
    }
    // Loads the game scene as the program does and lets it start; null when
    // the materials or the scene do not load.
    Gameplay::Game::LevelManager* LoadGame() {
        std::string error;
        if (!content_->LoadMaterials(error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        content_->RegisterScenes(engine());
        engine().LoadSceneNow("Game");
        Frames(2);
        return Gameplay::Game::LevelManager::instance.Get();
    }
    std::unique_ptr<app::GameContent> content_;
};
