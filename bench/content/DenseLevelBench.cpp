// A dense level played headless as the autoplay run plays it, bare and with
// traps on screen: the game
// scene with the catalogue, the tool holder and the null renderer; the level
// is built, then the grinder (at its top level, so it keeps up with the
// finger) is dragged in a serpentine over the grid until the path ends, and
// the finger lifts while what was cut loose falls and comes to rest. Region
// passes are held until the end of each frame and waited for there, as the
// deterministic headless run does, so their cost lands on the frame.
//
// Per-frame figures are the main thread's CPU time (other work on a shared
// machine inflates wall time, not this), in milliseconds:
//   build_ms       the frame in which the grids voxelize and make their cubes
//   firstStep_ms   the next frame, whose physics step takes the colliders
//   median_ms, p99_ms, mean_ms, max_ms   the drag's frames
//   drop_ms        the slowest drag frame in which pieces dropped
//   after_mean_ms, after_max_ms          the frames after the finger lifts
// and further:
//   police         1 when the drag set a trap off (the alarm then runs too)
//   drops          drag frames in which pieces dropped
//   cubesGone      cubes ground or dropped by the end of the drag
//   wall_mean_ms   wall time per frame over the drag and after it
//   speedup        game seconds over wall seconds, the same frames
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <vector>

#include "app/AutoplayScreens.h"
#include "app/GameScene.h"
#include "cutting/Voxelizer.h"
#include "level/GameManager.h"
#include "level/Level.h"
#include "level/LevelFlowLinks.h"
#include "level/LevelManager.h"
#include "platform/clock/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Window.h"
#include "platform/sequence/Sequence.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UI.h"
#include "tools/ToolControl.h"
#include "traps/LaserAlarm.h"

namespace {

using Gameplay::CuttingSystem::Voxelizer;
using platform::Vec2;
using platform::Vec3;
using Clock = std::chrono::steady_clock;

constexpr int kDragFrames = 900;
constexpr int kAfterFrames = 300;
// Cubes the grinder can take in one frame, with room to spare; more than this
// gone at once is a drop.
constexpr int kGrindPerFrame = 40;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Region passes start only when the frame ends and the frame waits for them.
class PassGate {
public:
    explicit PassGate(platform::Engine& engine) {
        Voxelizer::SetRegionPassHook([this] {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [this] { return open_; });
        });
        engine.AddHook(platform::Phase::EndOfFrame, [this] {
            Set(true);
            Voxelizer::WaitForRegionPasses();
            Set(false);
        });
        Set(false);
    }
    ~PassGate() {
        Voxelizer::SetRegionPassHook(nullptr);
        Set(true);
        Voxelizer::WaitForRegionPasses();
    }

private:
    void Set(bool open) {
        {
            std::lock_guard lock(mutex_);
            open_ = open;
        }
        cv_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = true;
};

struct Game {
    std::unique_ptr<platform::KeyValueStore> store = platform::KeyValueStore::OpenInMemory();
    platform::Engine engine{std::make_unique<platform::VirtualClock>(),
                            platform::EngineConfig{.fixedFrameDelta = 1.0 / 60}};
    std::shared_ptr<platform::ScriptedInputSource> input =
        std::make_shared<platform::ScriptedInputSource>();
    app::GameContent content{app::AssetDir()};
    platform::NullRenderer renderer;
    std::unique_ptr<PassGate> gate;

    Game(int levelPosition, std::string& error) {
        platform::KeyValueStore::SetCurrent(store.get());
        store->SetInt("level_index", levelPosition);
        store->SetInt("tool_level_Grinder", 9);
        platform::Tween::Init(2000);
        platform::Tween::Attach(engine);
        platform::Sequences::Attach(engine);
        platform::Physics::Attach(engine);
        platform::Input::Reset();
        platform::Input::SetSource(input);
        platform::Input::Attach(engine);
        // The interface takes the taps on its screens, as in the game.
        platform::ui::UI::Attach(engine);
        platform::Screen::SetSize(540, 960);
        renderer.Attach(engine);
        gate = std::make_unique<PassGate>(engine);
        Gameplay::LevelFlowLinks::Reset();
        if (!content.LoadMaterials(error)) return;
        content.RegisterScenes(engine);
    }
    ~Game() {
        gate.reset();
        engine.Shutdown();
        platform::Input::Reset();
        platform::RenderWorld::Get().ResetForTests();
        Gameplay::LevelFlowLinks::Reset();
        platform::KeyValueStore::SetCurrent(nullptr);
    }

    void Frame() { engine.Frame(); }
};

Voxelizer* FirstGrid(Gameplay::Game::Level* level) {
    if (!level) return nullptr;
    Gameplay::Game::LevelLayer* stage = level->CurrentLayer();
    return stage ? dynamic_cast<Voxelizer*>(stage->CheckDone.Get()) : nullptr;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(static_cast<double>(v.size()) * q))];
}

// The finger's path: from the tool's place to the grid's top-left corner,
// then rows across the grid, down by `rowStep` world units each time, at
// `speed` world units per second. Returned as screen points, one per frame.
std::vector<Vec2> Serpentine(const platform::Camera& cam, Vec3 toolAt, platform::Rect rect, float z,
                             float rowStep, float speed, int frames) {
    std::vector<Vec3> corners;
    corners.push_back(toolAt);
    bool right = true;
    for (float y = rect.yMax(); y >= rect.yMin() - rowStep / 2; y -= rowStep) {
        corners.push_back(Vec3(right ? rect.xMin() : rect.xMax(), y, z));
        corners.push_back(Vec3(right ? rect.xMax() : rect.xMin(), y, z));
        right = !right;
    }
    const float perFrame = speed / 60.f;
    std::vector<Vec2> out;
    Vec3 at = corners.front();
    for (size_t next = 1; next < corners.size() && static_cast<int>(out.size()) < frames;) {
        const Vec3 to = corners[next];
        const float left = glm::length(to - at);
        at = left <= perFrame ? to : at + (to - at) * (perFrame / left);
        if (at == to) ++next;
        const Vec3 s = cam.WorldToScreenPoint(at);
        out.push_back(Vec2(s.x, s.y));
    }
    return out;
}

// One frame, timed on the main thread's CPU clock and on the wall clock.
struct Timed {
    double cpuMs = 0;
    double wallMs = 0;
};
Timed TimeFrame(Game& g) {
    const double cpu0 = platform::Window::ThreadCpuMs();
    const auto wall0 = Clock::now();
    g.Frame();
    return {platform::Window::ThreadCpuMs() - cpu0, Ms(Clock::now() - wall0)};
}

double Mean(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// Traps on the first stage, on screen while the grid is cut: a laser
// sliding over the grid's top, a rotating cross at its lower left and a
// fence along its bottom, all switched on as their stage is.
void AddTraps(Game& g, Gameplay::Game::Level& level, const Voxelizer& grid) {
    platform::GameObject* root = level.layers.front().Layer.Get();
    if (!root) return;
    const platform::Rect r = grid.CubesRect();
    const float z = grid.CubesZPos() - 0.25f;
    auto place = [&](const char* prefab, Vec3 at, Vec3 euler) -> platform::GameObject* {
        platform::SceneLoadResult res = g.content.loader().Instantiate(prefab, &root->transform());
        if (!res) return nullptr;
        res.root->transform().SetPosition(at);
        res.root->transform().SetEulerAngles(euler);
        return res.root;
    };
    if (auto* laser = place("prefabs/LaserEmitter.json", Vec3(r.xMin() + 0.3f, r.yMax() + 0.2f, z),
                            Vec3(90, 0, 0)))
        if (auto* l = laser->GetComponent<Gameplay::Traps::LaserAlarm>())
            l->animOffset = Vec2(r.width - 0.6f, 0);
    place("prefabs/RotatingCross.json", Vec3(r.xMin() + 0.8f, r.yMin() + 0.8f, z), Vec3(0));
    place("prefabs/ElectricFence.json", Vec3(r.center().x, r.yMin() - 0.2f, z), Vec3(0));
    Gameplay::Game::Level::ActivateLaserAlarm(root, true);
}

// Taps through whatever screen covers the level (the shop's Play, a
// dialog) and returns once play has begun and the camera has rested for
// a few frames; false when that does not happen within 20 game seconds.
bool SettleIntoPlay(Game& g, const platform::Camera& cam) {
    int resting = 0;
    for (int i = 0; i < 1200; ++i) {
        auto* gm = Gameplay::GameManager::Instance.Get();
        const bool playing = gm && gm->IsPlaying();
        resting = playing && !platform::Tween::IsTweening(&cam.gameObject()) ? resting + 1 : 0;
        if (resting >= 30) return true;
        std::string what;
        if (!playing)
            if (auto at = app::AutoplayScreens::NextTap(what)) {
                g.input->PointerDown(g.input->frame(), *at);
                g.Frame();
                g.input->PointerUp(g.input->frame(), *at);
            }
        g.Frame();
    }
    return false;
}

void PlayDense(benchmark::State& state, int levelPosition, bool traps) {
    for (auto _ : state) {
        std::string error;
        Game g(levelPosition, error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        g.engine.LoadSceneNow("Game");

        // The catalogue builds the level in its first frame, the grids make
        // their cubes in the next, the step after that takes the colliders.
        Timed build, firstStep;
        Voxelizer* grid = nullptr;
        for (int i = 0; i < 10 && !grid; ++i) {
            build = TimeFrame(g);
            auto* lm = Gameplay::Game::LevelManager::instance.Get();
            grid = FirstGrid(lm ? lm->GetCurLevel() : nullptr);
            if (grid && grid->countAllCubes() == 0) grid = nullptr;
        }
        if (!grid) {
            state.SkipWithError("the level's first stage is not a grid with cubes");
            return;
        }
        if (traps)
            if (auto* lm = Gameplay::Game::LevelManager::instance.Get(); lm && lm->GetCurLevel())
                AddTraps(g, *lm->GetCurLevel(), *grid);
        firstStep = TimeFrame(g);
        const int allCubes = grid->countAllCubes();
        platform::Ref<Voxelizer> gridRef = grid;

        platform::Camera* cam = platform::Camera::main();
        auto* control = Gameplay::Tools::ToolControl::Instance.Get();
        if (!cam || !control) {
            state.SkipWithError("no main camera or tool holder");
            return;
        }
        // From level 4 on the shop stands over the level: press its Play the
        // way the bot does, then let the stage's camera and tool moves settle.
        // A drag begun before play has begun would cut nothing.
        if (!SettleIntoPlay(g, *cam)) {
            state.SkipWithError("play did not begin: a screen still covers the level");
            return;
        }

        const std::vector<Vec2> path =
            Serpentine(*cam, control->transform().position(), grid->CubesRect(), grid->CubesZPos(),
                       0.25f, 2.f, kDragFrames);
        std::vector<double> dragMs, afterMs;
        double wallMs = 0, dropMs = 0;
        int drops = 0;
        int lastCount = grid->countCubes();
        const double game0 = g.engine.time().time;
        for (size_t i = 0; i < path.size(); ++i) {
            const int f = g.input->frame();
            if (i == 0)
                g.input->PointerDown(f, path[i]);
            else
                g.input->PointerMove(f, path[i]);
            const Timed t = TimeFrame(g);
            dragMs.push_back(t.cpuMs);
            wallMs += t.wallMs;
            Voxelizer* live = gridRef.Get();
            if (!live) break;
            // More cubes gone in one frame than the grinder takes: a region
            // (or the whole grid) dropped.
            const int now = live->countCubes();
            if (lastCount - now > kGrindPerFrame) {
                ++drops;
                dropMs = std::max(dropMs, t.cpuMs);
            }
            lastCount = now;
        }
        const int cubesLeft = gridRef ? gridRef->countCubes() : 0;
        // A drag that cuts nothing measures idle frames, not play.
        if (cubesLeft == allCubes) {
            state.SkipWithError("the drag cut no cube");
            return;
        }
        // The finger lifts; whatever was cut loose (the whole grid once the
        // stage is done) falls and comes to rest.
        g.input->PointerUp(g.input->frame(), path.empty() ? Vec2(0) : path.back());
        for (int i = 0; i < kAfterFrames; ++i) {
            const Timed t = TimeFrame(g);
            afterMs.push_back(t.cpuMs);
            wallMs += t.wallMs;
        }
        const double gameSeconds = g.engine.time().time - game0;
        const size_t frames = dragMs.size() + afterMs.size();

        state.SetIterationTime(wallMs / 1000.0);
        state.counters["build_ms"] = build.cpuMs;
        state.counters["firstStep_ms"] = firstStep.cpuMs;
        state.counters["median_ms"] = Percentile(dragMs, 0.5);
        state.counters["p99_ms"] = Percentile(dragMs, 0.99);
        state.counters["max_ms"] = Percentile(dragMs, 1.0);
        state.counters["mean_ms"] = Mean(dragMs);
        state.counters["drop_ms"] = dropMs;
        state.counters["drops"] = drops;
        state.counters["after_mean_ms"] = Mean(afterMs);
        state.counters["after_max_ms"] = Percentile(afterMs, 1.0);
        state.counters["cubes"] = allCubes;
        state.counters["cubesGone"] = allCubes - cubesLeft;
        state.counters["wall_mean_ms"] = frames ? wallMs / static_cast<double>(frames) : 0;
        state.counters["speedup"] = wallMs > 0 ? gameSeconds / (wallMs / 1000.0) : 0;
        if (auto* lm = Gameplay::Game::LevelManager::instance.Get(); lm && lm->GetCurLevel())
            state.counters["police"] = lm->GetCurLevel()->isPolice ? 1 : 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetEcho(false);
    std::vector<std::string> files;
    std::string error;
    if (!app::GameContent(app::AssetDir()).ReadCatalogue(files, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    for (const char* dense : {"levels/level25.json", "levels/level32.json"}) {
        const auto it = std::find(files.begin(), files.end(), dense);
        if (it == files.end()) continue;
        const int position = static_cast<int>(it - files.begin());
        for (bool traps : {false, true})
            benchmark::RegisterBenchmark(
                (std::string(traps ? "DenseLevelWithTraps/" : "DenseLevel/") + dense).c_str(),
                [position, traps](benchmark::State& s) { PlayDense(s, position, traps); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
