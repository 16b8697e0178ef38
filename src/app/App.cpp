#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/GameScene.h"
#include "app/TapDispatch.h"
#include "foundation/AppPaths.h"
#include "foundation/GameManager.h"
#include "foundation/Loading.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputSource.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/GraphicsSession.h"
#include "platform/sequence/Sequence.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/SafeAreaSettings.h"
#include "platform/ui/UI.h"

namespace app {
namespace fs = std::filesystem;
using namespace platform;

namespace {

// Frame-time percentiles for --profile (main-thread CPU time of a frame
// without the swap, milliseconds).
void PrintProfile(std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    auto pct = [&](double p) { return ms[std::min(ms.size() - 1, size_t(p * ms.size()))]; };
    std::printf(
        "frame CPU time over %zu frames: p50 %.3f ms  p90 %.3f ms  p99 %.3f ms  max %.3f ms\n",
        ms.size(), pct(0.5), pct(0.9), pct(0.99), ms.back());
}

std::string EnsureFolder(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Error("Cannot create the folder " + dir + ": " + ec.message());
    return dir;
}

}  // namespace

int Run(Options o) {
    // Folders, log and store first, so every later line reaches the log file.
    std::string dataDir = EnsureFolder(o.dataDir.empty() ? AppPaths::DefaultDataDir() : o.dataDir);
    AppPaths::SetDataDir(dataDir);
    AppPaths::SetCacheDir(AppPaths::DefaultCacheDir());
    AppPaths::SetVersion(kVersion);
    if (!Log::OpenFile(dataDir + "/breakin.log"))
        Log::Error("Cannot write the log file " + dataDir + "/breakin.log; logging to stderr only");
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(dataDir + "/store.sqlite");
    KeyValueStore::SetCurrent(store.get());

    uint64_t seed = o.seed ? *o.seed : static_cast<uint64_t>(std::time(nullptr));
    Random::Seed(seed);

    if (std::string error;
        !o.safeArea.empty() && !ui::SafeAreaSettings::ApplyFlag(o.safeArea, error)) {
        std::fprintf(stderr, "breakin: %s\n%s", error.c_str(), Usage().c_str());
        return 2;
    }

    // Graphics decide whether the run is headless: without a display the
    // session says so in one line and falls back to the null renderer.
    std::unique_ptr<GraphicsSession> gfx = GraphicsSession::Open(o.headless);
    bool headless = gfx->headless();
    if (headless && !o.headless && !o.seconds) {
        // The fallback of `make run` on a machine without a display: a short
        // run that shows the game starts, instead of running forever.
        o.seconds = 10;
    }

    EngineConfig config;
    if (headless) config.fixedFrameDelta = 1.0 / 60;
    Engine engine(nullptr, config);
    Tween::Attach(engine);
    Sequences::Attach(engine);
    Physics::Attach(engine);
    std::shared_ptr<SdlInputSource> sdlInput;
    if (!headless) {
        sdlInput = std::make_shared<SdlInputSource>();
        Input::SetSource(sdlInput);
        Window::SetEventHandler(
            [src = sdlInput.get()](const SDL_Event& e) { src->HandleEvent(e); });
    }
    Input::Attach(engine);
    ui::UI::Attach(engine);
    InstallTapDispatch(engine);
    gfx->Attach(engine);
    engine.AddHook(Phase::EndOfFrame, [&store] { store->EndFrame(); });

    Log::Info(
        fmt::format("Breakin {} ({}; seed {})", kVersion, headless ? "headless" : "window", seed));

    Common::GameManager::CreateAtStartup();
    GameContent content(AssetDir());
    if (std::string error; !content.LoadMaterials(error)) Log::Error(error);
    content.RegisterScenes(engine);
    engine.LoadSceneNow("start-up");

    std::vector<double> frameMs;
    const double limit = o.seconds ? *o.seconds : -1;
    while (!engine.quitRequested()) {
        if (limit >= 0 && engine.clock().RealSeconds() >= limit) break;
        // The main thread's CPU time for update, physics and drawing
        // submission; the swap and frame pacing are left out.
        const double cpu0 = o.profile ? Window::ThreadCpuMs() : 0;
        engine.Frame();
        if (o.profile) {
            const double present = gfx->window() ? gfx->window()->lastPresentCpuMs() : 0;
            frameMs.push_back(Window::ThreadCpuMs() - cpu0 - present);
        }
    }

    int code = 0;
    if (!o.screenshot.empty()) {
        if (gfx->renderer().CaptureScreenshot(o.screenshot)) {
            Log::Info("Screenshot written to " + o.screenshot);
        } else {
            Log::Error("Could not write the screenshot " + o.screenshot);
            code = 1;
        }
    }
    if (o.profile) PrintProfile(frameMs);
    engine.Shutdown();
    store->Flush();
    KeyValueStore::SetCurrent(nullptr);
    Log::CloseFile();
    return code;
}

}  // namespace app
