#pragma once
// Development mode: the file of the level on screen is watched, and when it
// is written the level is built again from it at once. A file that does not
// build leaves the running level and its template as they were; its error
// line is kept for the inspector and logged.
#include <string>
#include <vector>

#include "platform/devtools/FileWatcher.h"
#include "platform/scene/SceneLoader.h"

namespace app {

class LevelReloader {
public:
    // levelFiles: the file of each template in LevelManager.levels, in order.
    LevelReloader(platform::SceneLoader& loader, const std::vector<std::string>& levelFiles)
        : loader_(loader), files_(levelFiles) {}

    // Once a frame: follows the level on screen and rebuilds it when its
    // file changed since the last look.
    void Poll();

    // The file watched now (as messages name it), empty when none.
    const std::string& watchedFile() const { return watcher_.path(); }
    // The last failed rebuild's message; empty after a good one.
    const std::string& error() const { return error_; }
    int rebuilds() const { return rebuilds_; }

private:
    void Rebuild(const std::string& file, int position);

    platform::SceneLoader& loader_;
    const std::vector<std::string>& files_;
    platform::devtools::FileWatcher watcher_;
    std::string error_;
    int rebuilds_ = 0;
};

}  // namespace app
