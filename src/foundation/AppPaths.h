#pragma once
// Where the application keeps its files and which version it is. The app sets
// the data folder from the command line; the cache folder defaults to
// $XDG_CACHE_HOME/breakin, else ~/.cache/breakin, and is created when first
// asked for.
#include <string>

namespace platform {

class AppPaths {
public:
    // The persistent data folder (the store and the log live there).
    static const std::string& DataDir();
    static void SetDataDir(std::string dir);
    // The cache folder; created on demand. Empty when it cannot be made.
    static const std::string& CacheDir();
    static void SetCacheDir(std::string dir);
    // The application's version text ("0.1.0").
    static const std::string& Version();
    static void SetVersion(std::string version);

    // The defaults without any override.
    static std::string DefaultDataDir();
    static std::string DefaultCacheDir();
};

}  // namespace platform
