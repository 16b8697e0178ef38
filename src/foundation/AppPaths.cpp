/*
 * Holds the application's folders and version in one shared state. Folders are worked out on first
 * use unless a setter came earlier, and setting an empty folder brings the default back.
 */
#include "foundation/AppPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/log/Log.h"

#ifndef BREAKIN_VERSION
#define BREAKIN_VERSION "0.1.0"
#endif

namespace platform {
namespace {

struct PathState {
    std::string dataDir;
    std::string cacheDir;
    bool cacheMade = false;
    std::string version = BREAKIN_VERSION;
};

PathState& S() {
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static PathState s;
    return s;
}

// $<xdgVar>/breakin, else $HOME/<homeFallback>/breakin, else ./<name>.
std::string XdgFolder(const char* xdgVar, const char* homeFallback) {
    // An empty variable counts as unset. With XDG_CACHE_HOME=/tmp/c the result is /tmp/c/breakin.
    if (const char* x = std::getenv(xdgVar); x && *x) return std::string(x) + "/breakin";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/" + homeFallback + "/breakin";
    return "breakin";
}

}  // namespace

std::string AppPaths::DefaultDataDir() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}
std::string AppPaths::DefaultCacheDir() {
    return XdgFolder("XDG_CACHE_HOME", ".cache");
}

const std::string& AppPaths::DataDir() {
    auto& s = S();
    if (s.dataDir.empty()) s.dataDir = DefaultDataDir();
    return s.dataDir;
}

void AppPaths::SetDataDir(std::string dir) {
    S().dataDir = std::move(dir);
}

const std::string& AppPaths::CacheDir() {
    auto& s = S();
    if (s.cacheDir.empty()) s.cacheDir = DefaultCacheDir();
    if (!s.cacheMade) {
        std::error_code ec;
        // The error_code form reports failure without throwing; a folder that already exists is no
        // error.
        std::filesystem::create_directories(s.cacheDir, ec);
        if (ec) {
            Log::Error("Cache folder " + s.cacheDir + " cannot be made: " + ec.message());
            // Static, so the returned reference stays valid. cacheMade stays false, so the next
            // call tries again.
            static const std::string none;
            return none;
        }
        s.cacheMade = true;
    }
    return s.cacheDir;
}

void AppPaths::SetCacheDir(std::string dir) {
    auto& s = S();
    s.cacheDir = std::move(dir);
    // The new folder may not exist yet, so the next CacheDir call must create it.
    s.cacheMade = false;
}

const std::string& AppPaths::Version() {
    return S().version;
}
void AppPaths::SetVersion(std::string version) {
    S().version = std::move(version);
}

}  // namespace platform
