#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameScene.h"
#include "app/Replay.h"
#include "app/ScreenShots.h"
#include "app/TapDispatch.h"
#include "app/inspector/Inspector.h"
#include "cutting/Voxelizer.h"
#include "feedback/DemoLepricon.h"
#include "feedback/GameFeedback.h"
#include "feedback/GameSound.h"
#include "foundation/AppPaths.h"
#include "foundation/DevMode.h"
#include "foundation/GameManager.h"
#include "foundation/Loading.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "minigames/BonusLevel.h"
#include "minigames/MinigamesManager.h"
#include "platform/core/BrowserLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/SdlInputSource.h"
#include "platform/log/Log.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/render/GraphicsSession.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/GameStats.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/SdkEvents.h"
#include "platform/sdk/SdkFiles.h"
#include "platform/sdk/SdlHaptics.h"
#include "platform/sdk/Social.h"
#include "platform/sequence/Sequence.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/SafeAreaSettings.h"
#include "platform/ui/UI.h"
#include "services/AnalyticsController.h"
#include "services/FunnelReport.h"
#include "services/PauseStack.h"
#include "tools/ToolSwitcher.h"

namespace app {
namespace fs = std::filesystem;
using namespace platform;

namespace {

// Frame-time percentiles for --profile (main-thread CPU time of a frame
// without the swap, milliseconds).
void PrintProfile(std::vector<double>& ms, const std::string& where = "") {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    auto pct = [&](double p) { return ms[std::min(ms.size() - 1, size_t(p * ms.size()))]; };
    std::printf(
        "frame CPU time%s over %zu frames: p50 %.3f ms  p90 %.3f ms  p99 %.3f ms  max %.3f ms\n",
        where.c_str(), ms.size(), pct(0.5), pct(0.9), pct(0.99), ms.back());
}

// The frames spent in each bonus level, by its name.
void NoteBonusFrame(std::map<std::string, std::vector<double>>& perBonus, double ms) {
    const MinigamesManager* mm = MinigamesManager::Instance.Get();
    const BonusLevel* level = mm ? mm->CurrentBonusLevel() : nullptr;
    if (level) perBonus[level->gameObject().name()].push_back(ms);
}

std::string EnsureFolder(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Error("Cannot create the folder " + dir + ": " + ec.message());
    return dir;
}

// Region passes of the breakable grids run on a worker, and a pass may end
// before or after the frame's Update reads its results, depending on the
// machine. Autoplay, recordings and replays need the same results in the
// same frame every time, so there every pass waits until the frame's end and
// runs then, on the main thread: a pass asked for in frame N always lands in
// frame N + 1. (Handing each pass to a worker only to wait for it cost more
// wall time than the passes themselves, on a busy machine many times more.)
class RegionPassGate {
public:
    void Install(Engine& engine) {
        installed_ = true;
        Gameplay::CuttingSystem::Voxelizer::SetRegionPassesRunByWaiter(true);
        engine.AddHook(Phase::EndOfFrame, [this] { FinishFrame(); });
    }
    // For good: nothing is left waiting once the loop is over.
    void Uninstall() {
        if (!installed_) return;
        installed_ = false;
        Gameplay::CuttingSystem::Voxelizer::SetRegionPassesRunByWaiter(false);
        Gameplay::CuttingSystem::Voxelizer::WaitForRegionPasses();
    }
    ~RegionPassGate() { Uninstall(); }

private:
    void FinishFrame() {
        if (installed_) Gameplay::CuttingSystem::Voxelizer::WaitForRegionPasses();
    }

    bool installed_ = false;
};

// A fresh folder for a run that must not touch the player's save.
std::string MakeTemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "breakin-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Game seconds a level may take before the run counts it as not won.
constexpr double kLevelSeconds = 300;

}  // namespace

int Run(Options o) {
    // A replay brings its own set-up; a bad file stops here.
    ReplayFile replay;
    const bool replaying = !o.replay.empty();
    if (replaying) {
        std::string error;
        if (!replay.Load(o.replay, error)) {
            std::fprintf(stderr, "breakin: cannot replay %s\n", error.c_str());
            return 2;
        }
        o.seed = replay.seed;
        o.autoplay = false;
        o.firstLevel = replay.firstLevel;
        o.lastLevel = replay.lastLevel;
    }
    const bool recording = !o.record.empty();
    // Runs that must come out the same every time: fixed frame time, a
    // scripted or recorded input and the region-pass gate.
    const bool deterministic = o.autoplay || recording || replaying;
    std::string temporaryDir;
    // A demonstration is level 1 of its own catalogue: it must not meet the
    // player's progress, nor write to it.
    if ((deterministic || !o.demo.empty()) && o.dataDir.empty()) {
        temporaryDir = MakeTemporaryFolder();
        if (temporaryDir.empty()) {
            std::fprintf(stderr, "breakin: cannot make a temporary data folder\n");
            return 2;
        }
        o.dataDir = temporaryDir;
    }
    // Whichever way the run ends, its temporary folder goes with it.
    struct RemoveFolder {
        const std::string& dir;
        ~RemoveFolder() {
            if (dir.empty()) return;
            Log::CloseFile();
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } removeFolder{temporaryDir};

    // Folders, log and store first, so every later line reaches the log file.
    std::string dataDir = EnsureFolder(o.dataDir.empty() ? AppPaths::DefaultDataDir() : o.dataDir);
    // The report only reads the folder's event file.
    if (!o.report.empty()) {
        std::string error;
        if (!Common::Analytics::FunnelReport::Write(dataDir, o.report, error)) {
            std::fprintf(stderr, "breakin: %s\n", error.c_str());
            return 1;
        }
        std::printf("funnel report written to %s\n", o.report.c_str());
        return 0;
    }
    AppPaths::SetDataDir(dataDir);
    AppPaths::SetCacheDir(AppPaths::DefaultCacheDir());
    AppPaths::SetVersion(kVersion);
    if (!Log::OpenFile(dataDir + "/breakin.log"))
        Log::Error("Cannot write the log file " + dataDir + "/breakin.log; logging to stderr only");
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(dataDir + "/store.sqlite");
    KeyValueStore::SetCurrent(store.get());
    // The outside services keep their files next to the store. Runs that
    // play by themselves get short advertisements unless told otherwise.
    sdk::SdkFiles::SetDataFolder(dataDir);
    sdk::AdMediation::Reset();
    sdk::GameStats::Reset();
    sdk::Social::Reset();
    Common::Analytics::AnalyticsController::Shutdown();
    Common::PauseStack::Reset();
    if (deterministic) {
        sdk::AdMediation::Config ads;
        ads.loadSeconds = 0.5;
        ads.interstitialSeconds = 1;
        ads.rewardedSeconds = 1;
        sdk::AdMediation::SetConfig(ads);
    }
    sdk::Social::SetFailInit(false);
    sdk::Social::LoadSettings();
    sdk::AdMediation::LoadSettings();
    if (std::string error; !o.ads.empty() && !sdk::AdMediation::ApplyFlag(o.ads, error)) {
        std::fprintf(stderr, "breakin: %s\n", error.c_str());
        KeyValueStore::SetCurrent(nullptr);
        return 2;
    }
    // Set-up, not play: the catalogue starts at the first level asked for.
    if (o.firstLevel > 0) store->SetInt("level_index", o.firstLevel - 1);

    // The shortcuts win, lose and add money: a player's game has them off.
    // Scoped, so a later run in the same process starts as built.
    Common::ScopedDevMode devMode(o.dev || Common::DevMode::Enabled());

    uint64_t seed = o.seed ? *o.seed : static_cast<uint64_t>(std::time(nullptr));
    Random::Seed(seed);

    if (std::string error;
        !o.safeArea.empty() && !ui::SafeAreaSettings::ApplyFlag(o.safeArea, error)) {
        std::fprintf(stderr, "breakin: %s\n%s", error.c_str(), Usage().c_str());
        return 2;
    }

    // Graphics decide whether the run is headless: without a display the
    // session says so in one line and falls back to the null renderer.
    std::unique_ptr<GraphicsSession> gfx = GraphicsSession::Open(o.headless, {}, o.quality);
    bool headless = gfx->headless();
    if (headless && !o.screenshot.empty()) {
        std::fprintf(stderr, "breakin: %s\n", kScreenshotNeedsAWindow);
        return 2;
    }
    if (headless && !o.headless && !o.seconds) {
        // The fallback of `make run` on a machine without a display: a short
        // run that shows the game starts, instead of running forever.
        o.seconds = 10;
    }

    EngineConfig config;
    if (headless || deterministic) config.fixedFrameDelta = 1.0 / 60;
    std::unique_ptr<Clock> clock;
    if (deterministic) {
        // Install dates and day counts read the clock: a replay starts it
        // where the recording did.
        const double start = replaying ? replay.clockStart : SystemUtcNow();
        const int64_t zone = replaying ? replay.zoneOffset : SystemZoneOffset(start);
        replay.clockStart = start;
        replay.zoneOffset = zone;
        clock = std::make_unique<VirtualClock>(start, zone);
    }
    Engine engine(std::move(clock), config);
    Tween::Attach(engine);
    Sequences::Attach(engine);
    Physics::Attach(engine);
    // The tool's alarm detector is there for the traps; the thousands of
    // cubes it passes over have nothing to say to it, and their contacts
    // were a quarter of the trigger work of a dense level.
    for (const char* layer : {"Cube", "Done"})
        Physics::IgnoreLayerCollision(Layers::NameToLayer("AlarmDetector"),
                                      Layers::NameToLayer(layer));
    std::shared_ptr<SdlInputSource> sdlInput;
    std::shared_ptr<ScriptedInputSource> scripted;
    if (o.autoplay || replaying) {
        // The bot and the replay press through this, in a window too.
        scripted = replaying ? std::make_shared<ScriptedInputSource>(replay.input)
                             : std::make_shared<ScriptedInputSource>();
        Input::SetSource(scripted);
    } else if (!headless) {
        sdlInput = std::make_shared<SdlInputSource>();
        Input::SetSource(sdlInput);
    }
    Input::Attach(engine);
    sdk::SdkEvents::Attach(engine);
    InputRecorder recorder;
    if (recording) Input::SetRecorder(&recorder);
    ui::UI::Attach(engine);
    InstallTapDispatch(engine);
    gfx->Attach(engine);
    engine.AddHook(Phase::EndOfFrame, [&store] { store->EndFrame(); });
    RegionPassGate gate;
    // Passes that run in place are in step with the frames already.
    if (deterministic && !Gameplay::CuttingSystem::Voxelizer::RegionPassesRunInPlace())
        gate.Install(engine);

    Log::Info(
        fmt::format("Breakin {} ({}; seed {})", kVersion, headless ? "headless" : "window", seed));

    // Sound and haptics are for a player at a window: headless runs stay
    // silent and still.
    if (!headless) {
        Gameplay::GameSound::Start(Gameplay::GameSound::Output::Device);
        auto rumble = std::make_unique<sdk::SdlHaptics>();
        if (!rumble->ready()) Log::Info(rumble->error());
        sdk::Haptics::SetBackend(std::move(rumble));
    }
    Gameplay::GameSound::Attach(engine);
    // Every button a player presses clicks.
    platform::ui::Button::SetClickObserver([] { Gameplay::GameFeedback::ButtonPressed(); });
    DemoLepricon::links().laserDeactivate = [] {
        auto* lm = Gameplay::Game::LevelManager::instance.Get();
        if (Gameplay::Game::Level* level = lm ? lm->GetCurLevel() : nullptr)
            level->LaserDeactivate();
    };
    DemoLepricon::links().isPlaying = [] {
        auto* gm = Gameplay::GameManager::Instance.Get();
        return gm && gm->IsPlaying();
    };
    DemoLepricon::links().selectLaser = [] {
        if (auto* switcher = Gameplay::Tools::ToolSwitcher::Instance.Get())
            switcher->SetToolByType(Gameplay::Tools::Tools::Laser);
    };

    Common::GameManager::CreateAtStartup();
    GameContent content(AssetDir());
    if (!o.demo.empty()) content.SetOnlyLevel(DemoLevelFile(o.demo));
    if (std::string error; !content.LoadMaterials(error)) Log::Error(error);
    content.RegisterScenes(engine);

    // The levels a bot, a recording or a replay plays, checked against the
    // catalogue before anything runs.
    std::unique_ptr<RunWatcher> watcher;
    std::unique_ptr<AutoplayBot> bot;
    if (deterministic) {
        std::vector<std::string> files;
        std::string error;
        if (!content.ReadCatalogue(files, error)) {
            std::fprintf(stderr, "breakin: %s\n", error.c_str());
            return 2;
        }
        const int count = static_cast<int>(files.size());
        if (o.firstLevel == 0) {
            o.firstLevel = 1;
            o.lastLevel = count;
        }
        if (o.lastLevel > count || count == 0) {
            std::fprintf(stderr, "breakin: --levels %d-%d: the catalogue has %d levels\n",
                         o.firstLevel, o.lastLevel, count);
            return 2;
        }
        watcher = std::make_unique<RunWatcher>(o.firstLevel, o.lastLevel, kLevelSeconds);
        engine.AddHook(Phase::EndOfFrame, [&watcher] { watcher->Observe(); });
        if (o.autoplay) {
            bot = std::make_unique<AutoplayBot>(scripted, watcher.get());
            bot->SetTakeRewarded(o.takeRewarded);
            bot->SetVisitLair(o.visitLair);
            bot->SetPressX3Level(o.pressX3Level);
            engine.AddHook(Phase::EndOfFrame, [&bot] { bot->Think(); });
        }
        std::printf("%s\n", FormatRowHeader().c_str());
        std::fflush(stdout);
    }
    // Development mode's inspector opens only in a window; a normal run
    // makes none of it.
    std::unique_ptr<Inspector> inspector;
    if (o.dev && headless) Log::Info("--dev: no window, so no inspector in this run");
    if (o.dev && !headless) {
        Inspector::Links links;
        links.loader = &content.loader();
        links.levelFiles = &content.levelFiles();
        links.store = store.get();
        if (bot)
            links.botPath = [b = bot.get()](std::vector<Vec2>& points, size_t& next) {
                points = b->plannedPath();
                next = b->plannedPathNext();
            };
        const char* presets = std::getenv("BREAKIN_INSPECTOR");
        inspector = Inspector::Open(engine, *gfx, std::move(links), presets ? presets : "");
    }
    if (sdlInput || inspector)
        Window::SetEventHandler([src = sdlInput.get(), in = inspector.get()](const SDL_Event& e) {
            if (in && in->HandleEvent(e)) return;
            if (src) src->HandleEvent(e);
        });
    std::unique_ptr<ScreenShots> shots;
    if (!o.shots.empty()) {
        if (headless) Log::Error("--shots needs a window: no screen can be captured headless");
        shots = std::make_unique<ScreenShots>(o.shots, [&gfx](const std::string& path) {
            return gfx->renderer().CaptureScreenshot(path);
        });
        engine.AddHook(Phase::EndOfFrame, [&shots, headless] {
            if (!headless) shots->Observe();
        });
    }
    engine.LoadSceneNow("start-up");

    std::vector<double> frameMs, hudCalls;
    std::map<std::string, std::vector<double>> bonusMs;
    const double limit = o.seconds ? *o.seconds : -1;
    // A bot or a replay that never gets anywhere still ends.
    const double runLimit =
        watcher ? (o.lastLevel - o.firstLevel + 1) * (kLevelSeconds + 30) + 60 : -1;
    int frames = 0;
    int finishedAt = -1;
    size_t printedRows = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    // One frame of the run; false once the run is over. The browser calls it
    // from its own frame loop, the desktop from a plain loop.
    auto frameStep = [&]() -> bool {
        if (engine.quitRequested()) return false;
        // A slow start-up (a sanitizer build, a loaded machine) may use up the
        // whole --seconds before the loop: one frame is always drawn, so a
        // screenshot has a picture to take.
        if (limit >= 0 && frames > 0 && engine.clock().RealSeconds() >= limit) return false;
        if (runLimit >= 0 && engine.clock().RealSeconds() >= runLimit) return false;
        if (replaying && frames >= replay.frames) return false;
        // The main thread's CPU time for update, physics and drawing
        // submission; the swap and frame pacing are left out.
        const double cpu0 = o.profile ? Window::ThreadCpuMs() : 0;
        engine.Frame();
        if (o.profile) {
            const double present = gfx->window() ? gfx->window()->lastPresentCpuMs() : 0;
            frameMs.push_back(Window::ThreadCpuMs() - cpu0 - present);
            NoteBonusFrame(bonusMs, frameMs.back());
            // The interface's share of the draw calls while the HUD is what
            // the player sees.
            const std::string screen = ScreenShots::CurrentScreen();
            if (screen == "hud" || screen == "hud-police")
                hudCalls.push_back(static_cast<double>(ui::UI::drawList().commands.size()));
        }
        ++frames;
        // Without its scenes there is nothing to play: stop on the loader's
        // line instead of showing an empty world.
        if (content.sceneBroken()) return false;
        if (watcher) {
            for (; printedRows < watcher->rows().size(); ++printedRows)
                std::printf("%s\n", FormatRow(watcher->rows()[printedRows]).c_str());
            std::fflush(stdout);
            if (watcher->finished() && (o.autoplay || replaying)) {
                if (finishedAt < 0) finishedAt = frames;
                // An X3 press asked for on the last level belongs to the run.
                if (bot && bot->HoldsRun(o.lastLevel) && frames - finishedAt < 60 * 30) return true;
                // With --shots the end screen that follows the last row, and
                // any screen still settling, get their picture first.
                if (!shots) return false;
                if (!shots->waiting() && frames - finishedAt >= 30) return false;
            }
        }
        return true;
    };
    // What the run reports when it ends; the program's exit code.
    auto finish = [&]() -> int {
        const double wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        gate.Uninstall();

        int code = 0;
        if (watcher) {
            const auto& rows = watcher->rows();
            std::printf("%s\n", FormatTotals(rows, engine.time().time, wallSeconds,
                                             watcher->CollectionSummary())
                                    .c_str());
            bool allWon = static_cast<int>(rows.size()) == o.lastLevel - o.firstLevel + 1;
            // The bot plays clean: a level won after a trap or lock alarm is a
            // fault of the bot (or of the level) all the same.
            for (const LevelRow& r : rows)
                allWon = allWon && r.won() && (replaying || r.alarms == 0);
            if (o.autoplay || replaying) code = allWon ? 0 : 1;
            if (replaying) {
                // The bot's notes on why a level went nowhere are not part of
                // the result: a replay has no bot to write them.
                std::vector<std::string> now;
                for (LevelRow r : rows) {
                    r.note.clear();
                    now.push_back(FormatRow(r));
                }
                const bool same = now == replay.rows && frames == replay.frames;
                std::printf("replay: %s the recording (%d of %d frames)\n",
                            same ? "matches" : "differs from", frames, replay.frames);
                if (!same) code = 1;
            }
            if (recording) {
                replay.seed = seed;
                replay.firstLevel = o.firstLevel;
                replay.lastLevel = o.lastLevel;
                replay.autoplay = o.autoplay;
                replay.frames = frames;
                replay.rows.clear();
                for (LevelRow r : rows) {
                    r.note.clear();
                    replay.rows.push_back(FormatRow(r));
                }
                replay.input = recorder.script();
                if (std::string error; !replay.Save(o.record, error)) {
                    std::fprintf(stderr, "breakin: %s\n", error.c_str());
                    code = code ? code : 1;
                } else {
                    std::printf("recorded %d frames to %s\n", frames, o.record.c_str());
                }
            }
            std::fflush(stdout);
        }
        if (!o.screenshot.empty()) {
            if (gfx->renderer().CaptureScreenshot(o.screenshot)) {
                Log::Info("Screenshot written to " + o.screenshot);
            } else {
                Log::Error("Could not write the screenshot " + o.screenshot);
                code = 1;
            }
        }
        if (o.profile) {
            PrintProfile(frameMs);
            for (auto& [name, ms] : bonusMs)
                PrintProfile(ms, " in the bonus level " + name);
            if (!hudCalls.empty()) {
                std::sort(hudCalls.begin(), hudCalls.end());
                std::printf(
                    "interface draw calls with the HUD over %zu frames: median %.0f  max %.0f\n",
                    hudCalls.size(), hudCalls[hudCalls.size() / 2], hudCalls.back());
            }
        }
        Window::SetEventHandler(nullptr);
        inspector.reset();
        if (content.sceneBroken()) {
            std::fprintf(stderr, "breakin: a scene did not load (the error above)\n");
            code = 2;
        }
        engine.Shutdown();
        // Only what this run started goes: a caller's own sound or haptics stay.
        if (!headless) {
            Gameplay::GameSound::Stop();
            sdk::Haptics::SetBackend(nullptr);
        }
        store->Flush();
        KeyValueStore::SetCurrent(nullptr);
        Input::SetRecorder(nullptr);
        Input::Reset();
        Log::CloseFile();
        return code;
    };
#ifdef __EMSCRIPTEN__
    // A bot or replay on its fixed time step, drawing nothing, runs as fast
    // as the page allows; a drawn page keeps to its frames.
    platform::RunBrowserFrameLoop(
        frameStep, [finish]() mutable { finish(); }, !(deterministic && headless));
    return 0;  // not reached: the page keeps running
#else
    while (frameStep()) {
    }
    return finish();
#endif
}

}  // namespace app
