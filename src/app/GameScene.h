#pragma once
// The two scenes of the program, read from files under the asset folder:
// "start-up" (scenes/start-up.json) and "Game" (scenes/Game.json with the
// level catalogue, plus the tool holder, which is built in code).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace app {

// The asset folder: $BREAKIN_ASSETS when set, else the one the program was
// built from.
std::string AssetDir();

class GameContent {
public:
    explicit GameContent(std::string assetDir);

    // Registers the named materials; false with a one-line message.
    bool LoadMaterials(std::string& error);
    // Registers the scenes "start-up" and "Game" with the engine; this
    // object must outlive them.
    void RegisterScenes(platform::Engine& engine);

    // Level files in play order (from levels/catalogue.json); false with a
    // one-line message when the catalogue cannot be read.
    bool ReadCatalogue(std::vector<std::string>& files, std::string& error) const;
    // Plays `file` as the only level instead of the catalogue's (a
    // demonstration level, which is not in it).
    void SetOnlyLevel(std::string file) { onlyLevel_ = std::move(file); }

    platform::SceneLoader& loader() { return loader_; }
    // The file of each template in LevelManager.levels, in the same order
    // (a level left out for an error has no entry in either).
    const std::vector<std::string>& levelFiles() const { return levelFiles_; }
    // The last scene loaded ("start-up" or "Game") failed to load; its
    // error was logged.
    bool sceneBroken() const { return sceneBroken_; }

private:
    void BuildGame();

    std::string assetDir_;
    platform::SceneLoader loader_;
    bool sceneBroken_ = false;
    std::vector<std::string> levelFiles_;
    std::string onlyLevel_;
};

}  // namespace app
