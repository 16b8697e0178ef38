#pragma once
// The game's real screens in a test: the level-flow scene of the level tests
// plus a canvas with the screen prefabs from assets/ui, built by the scene
// loader as the game builds them.
#include <memory>
#include <string>

#include "level/LevelFixture.h"
#include "meta/BoosterPictures.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UI.h"
#include "ui/UiPictures.h"

class UiTest : public level_test::LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        platform::ui::UI::Attach(engine());
        Gameplay::GUI::UiPictures::Register();
        Gameplay::Boosters::BoosterPictures::Register();  // the HUD's booster row
        platform::SceneLoaderConfig config;
        config.assetRoot = BREAKIN_ASSET_DIR;
        loader_ = std::make_unique<platform::SceneLoader>(config);
        canvas = engine().Find("UICanvas");
        auto& rt = platform::ui::RequireRect(*canvas);
        (void)rt;
    }
    void TearDown() override {
        loader_.reset();
        LevelFlowTest::TearDown();
    }
    // A copy of a screen prefab under the canvas.
    platform::GameObject* Screen(const std::string& file) {
        platform::SceneLoadResult r = loader_->Instantiate("ui/" + file, &canvas->transform());
        EXPECT_TRUE(r) << r.error;
        return r.root;
    }
    platform::GameObject* Child(platform::GameObject* root, const std::string& path) {
        platform::Transform* t = root->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? &t->gameObject() : nullptr;
    }
    platform::Vec2 Middle(platform::GameObject* go) {
        platform::ui::UI::UpdateLayout();
        return go->GetComponent<platform::ui::RectTransform>()->ScreenRect().center();
    }

    platform::GameObject* canvas = nullptr;
    std::unique_ptr<platform::SceneLoader> loader_;
};
