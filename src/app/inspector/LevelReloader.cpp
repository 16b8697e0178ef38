/*
 * Poll takes the manager's current level, finds its place in the file list and either moves the
 * watcher to that file or, if it is already there, asks whether it changed. A change goes to
 * Rebuild, which puts the newly loaded template in the same place of the manager's list and then
 * has the level rebuilt. When the load fails, only the error is kept.
 */
#include "app/inspector/LevelReloader.h"

#include "level/Level.h"
#include "level/LevelManager.h"
#include "platform/log/Log.h"

namespace app {

using Gameplay::Game::Level;
using Gameplay::Game::LevelManager;

void LevelReloader::Poll() {
    LevelManager* lm = LevelManager::instance.Get();
    if (!lm || lm->levels.size() != files_.size()) return;
    const int p = LevelManager::PositionOf(lm->GetLevelIndex(), static_cast<int>(files_.size()));
    if (p < 0) return;
    const std::string& file = files_[static_cast<size_t>(p)];
    const std::string shown = loader_.DisplayName(file);
    if (watcher_.path() != shown) {
        // Another level came on screen: its file is watched from now on.
        watcher_.Watch(shown);
        error_.clear();
        return;
    }
    if (watcher_.Changed()) Rebuild(file, p);
}

void LevelReloader::Rebuild(const std::string& file, int position) {
    // This check guarantees that the component stored in the manager's list below is not null.
    platform::SceneLoadResult r = loader_.ReloadPrefab(file, [&](platform::GameObject& root) {
        return root.GetComponent<Level>()
                   ? std::string()
                   : loader_.DisplayName(file) + ": the top object has no Level component";
    });
    if (!r) {
        error_ = r.error;
        platform::Log::Error("Level not rebuilt, the running one stays: " + r.error);
        return;
    }
    LevelManager* lm = LevelManager::instance.Get();
    if (!lm) return;
    // Poll has checked that both lists have equal length, so one position serves both.
    lm->levels[static_cast<size_t>(position)] = r.root->GetComponent<Level>();
    lm->RebuildLevel();
    error_.clear();
    ++rebuilds_;
    platform::Log::Info("Level rebuilt from " + loader_.DisplayName(file));
}

}  // namespace app
