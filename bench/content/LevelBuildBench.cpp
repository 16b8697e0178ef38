// Building a level as the catalogue does: a copy of the level's template
// enters the world and frames run until the level is playable: the first,
// in which every grid voxelizes its mesh and creates its cubes with their
// colliders, and every frame after it up to and including the one whose
// physics step takes the new colliders. One benchmark per catalogue level;
// the target is 10 ms for the densest, all those frames together.
// Counters: frames (until playable), first_ms (the building frame alone).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchSamples.h"
#include "app/GameScene.h"
#include "cutting/Voxelizer.h"
#include "level/Level.h"
#include "platform/clock/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/sequence/Sequence.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"

namespace {

using Gameplay::CuttingSystem::Voxelizer;

struct World {
    std::unique_ptr<platform::KeyValueStore> store = platform::KeyValueStore::OpenInMemory();
    platform::Engine engine{std::make_unique<platform::VirtualClock>(),
                            platform::EngineConfig{.fixedFrameDelta = 1.0 / 60}};
    app::GameContent content{app::AssetDir()};
    World() {
        platform::KeyValueStore::SetCurrent(store.get());
        platform::Tween::Init(2000);
        platform::Tween::Attach(engine);
        platform::Sequences::Attach(engine);
        platform::Physics::Attach(engine);
        std::string error;
        if (!content.LoadMaterials(error)) std::fprintf(stderr, "%s\n", error.c_str());
    }
    ~World() {
        Voxelizer::WaitForRegionPasses();
        engine.Shutdown();
        platform::KeyValueStore::SetCurrent(nullptr);
    }
};

void BuildLevel(benchmark::State& state, const std::string& file) {
    World w;
    platform::SceneLoadResult tmpl = w.content.loader().Prefab(file);
    if (!tmpl) {
        state.SkipWithError(tmpl.error.c_str());
        return;
    }
    Samples samples(state);
    int cubes = 0;
    int frames = 0;
    double firstMs = 0;
    for (auto _ : state) {
        samples.Start();
        platform::GameObject* level = w.engine.Instantiate(*tmpl.root);
        level->SetActive(true);
        const auto t0 = std::chrono::steady_clock::now();
        w.engine.Frame();
        firstMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                       .count();
        frames = 1;
        // Physics takes colliders made in a frame at its next step.
        const double built = w.engine.time().fixedTime;
        while (w.engine.time().fixedTime == built) {
            w.engine.Frame();
            ++frames;
        }
        samples.Stop();
        state.PauseTiming();
        cubes = 0;
        for (Voxelizer* grid : level->GetComponentsInChildren<Voxelizer>())
            cubes += grid->countAllCubes();
        w.engine.Destroy(level);
        w.engine.Frame();
        Voxelizer::WaitForRegionPasses();
        state.ResumeTiming();
    }
    state.counters["cubes"] = cubes;
    state.counters["frames"] = frames;
    state.counters["first_ms"] = firstMs / static_cast<double>(state.iterations());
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
    for (const std::string& f : files)
        benchmark::RegisterBenchmark(("LevelBuild/" + f).c_str(), [f](benchmark::State& s) {
            BuildLevel(s, f);
        })->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
