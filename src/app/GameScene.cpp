#include "app/GameScene.h"
#include "app/CollectionScreens.h"
#include "app/LairScreens.h"

#include <fmt/format.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "content/MaterialLibrary.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "meta/BoosterPictures.h"
#include "meta/WheelPictures.h"
#include "minigames/MinigamesManager.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics/Layers.h"
#include "platform/render/Camera.h"
#include "tools/ToolModels.h"
#include "ui/PauseMenu.h"
#include "ui/UiPictures.h"

#ifndef BREAKIN_ASSET_DIR
#define BREAKIN_ASSET_DIR "assets"
#endif

namespace app {
using namespace platform;

std::string AssetDir() {
    if (const char* env = std::getenv("BREAKIN_ASSETS"); env && *env) return env;
    return BREAKIN_ASSET_DIR;
}

namespace {

SceneLoaderConfig LoaderConfig(const std::string& assetDir) {
    SceneLoaderConfig config;
    config.assetRoot = assetDir;
    config.layerByName = [](const std::string& name) { return Layers::NameToLayer(name); };
    return config;
}

}  // namespace

GameContent::GameContent(std::string assetDir)
    : assetDir_(std::move(assetDir)), loader_(LoaderConfig(assetDir_)) {
    // The screens name their pictures ("ui/star"); they must exist before a
    // scene file is read.
    Gameplay::GUI::UiPictures::Register();
    Gameplay::Boosters::BoosterPictures::Register();
    Gameplay::Rewards::WheelPictures::Register();
}

bool GameContent::LoadMaterials(std::string& error) {
    return Content::MaterialLibrary::Load(assetDir_ + "/materials.json", error);
}

bool GameContent::ReadCatalogue(std::vector<std::string>& files, std::string& error) const {
    if (!onlyLevel_.empty()) {
        files = {onlyLevel_};
        return true;
    }
    const std::string path = assetDir_ + "/levels/catalogue.json";
    std::string text;
    if (!platform::ReadTextFile(path, text)) {
        error = path + ": cannot be read";
        return false;
    }
    nlohmann::json doc;
    if (std::string why; !platform::ParseJson(text, doc, why)) {
        error = path + ": " + why;
        return false;
    }
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
        error = path + ": expected {\"levels\": [\"levels/level01.json\", ...]}";
        return false;
    }
    files.clear();
    for (size_t i = 0; i < doc["levels"].size(); ++i) {
        const auto& f = doc["levels"][i];
        if (!f.is_string()) {
            error = path + ": /levels/" + std::to_string(i) + ": expected a file name";
            return false;
        }
        files.push_back(f.get<std::string>());
    }
    return true;
}

void GameContent::RegisterScenes(Engine& engine) {
    engine.RegisterScene("start-up", [this] {
        SceneLoadResult scene = loader_.Load("scenes/start-up.json");
        sceneBroken_ = !scene;
        if (!scene) Log::Error(scene.error);
    });
    engine.RegisterScene("Game", [this] { BuildGame(); });
}

void GameContent::BuildGame() {
    Gameplay::GUI::UiPictures::Register();  // again after an asset reset
    // Before the scene wakes: the lair asks the screens as it starts.
    ConnectLairScreens();
    ConnectCollectionScreens();
    Gameplay::Boosters::BoosterPictures::Register();
    Gameplay::Rewards::WheelPictures::Register();
    SceneLoadResult scene = loader_.Load("scenes/Game.json");
    sceneBroken_ = !scene;
    if (!scene) {
        Log::Error(scene.error);
        return;
    }
    // The catalogue's templates stay outside the world, kept by the loader
    // across reloads of the scene. A broken level file keeps its place as an
    // empty entry, with its message, so every later level keeps its number
    // (the stored level index names the same content) and the others play.
    auto* levels = scene.root->GetComponentInChildren<Gameplay::Game::LevelManager>();
    std::vector<std::string> files;
    std::string error;
    if (!ReadCatalogue(files, error)) Log::Error(error);
    levelFiles_.clear();
    const std::string catalogue = loader_.DisplayName("levels/catalogue.json");
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        Gameplay::Game::Level* level = nullptr;
        if (SceneLoadResult prefab = loader_.Prefab(file); !prefab) {
            Log::Error(
                fmt::format("{}: /levels/{} (level {}): {}", catalogue, i, i + 1, prefab.error));
        } else if (level = prefab.root->GetComponent<Gameplay::Game::Level>(); !level) {
            Log::Error(loader_.DisplayName(file) + ": the top object has no Level component");
        }
        if (levels) {
            levels->levels.emplace_back(level);
            levelFiles_.push_back(file);
        }
    }
    if (!levels) Log::Error(loader_.DisplayName("scenes/Game.json") + ": no LevelManager");
    // Each bonus level is its own file; an absent one leaves its place empty.
    if (auto* bonus = scene.root->GetComponentInChildren<MinigamesManager>(true))
        bonus->LoadBonusLevels(loader_);

    Gameplay::Tools::ToolModels::Build();
    // Escape pauses; the menu builds itself on the game's canvas.
    Engine::Get().CreateObject("PauseMenu")->AddComponent<Gameplay::UI::PauseMenu>();
    if (Camera* cam = Camera::main())
        Gameplay::Tools::ToolModels::BuildInputPlane(cam->transform());
}

}  // namespace app
