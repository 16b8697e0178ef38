// Main-thread cost of a breakable grid:
//
//   build/N      building an N x N grid: the frame in which it starts
//                (voxelizing its slab, making the cube objects with their
//                renderers, colliders and ids, registering them with drawing)
//                and the frames of the next 0.1 s, whose physics steps take
//                the new static colliders in. "start_median_us" is the first
//                frame alone.
//   destroy50    one frame in which the tool destroys 50 cubes of a 128 x 128
//                grid: the hits (each burns the cube first, moving it to the
//                burnt batch), the region pass requests, the frame with the
//                end-of-frame destruction, and the batch sync a renderer does
//                before drawing. The region pass itself runs on a worker and
//                is waited for outside the timed part.
//   idle         the same frame with nothing hit, for comparison.
//
// "hits_median_us" is the 50 hits alone (before the frame). Each
// iteration's time is kept; the counters give their median, 90th
// percentile and maximum (the target is a median of 0.5 ms for destroy50).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "cutting/Voxelizer.h"
#include "foundation/Settings.h"
#include "platform/clock/Clock.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

namespace {

using Gameplay::CuttingSystem::Voxelizer;
using platform::Vec3;
using Clock = std::chrono::steady_clock;

struct World {
    platform::Engine engine{std::make_unique<platform::VirtualClock>(),
                            {.fixedFrameDelta = 1.0 / 60}};
    platform::MaterialPtr material = platform::Material::Create("Brick");

    World() {
        platform::Log::SetEcho(false);
        platform::PhysicsWorld::For(engine);
        auto* settings = engine.CreateObject("Settings")->AddComponent<Gameplay::Settings>();
        settings->BurntCubeMaterial = platform::Material::Create("Burnt");
    }

    // A side x side slab, started (but not framed) when Start runs.
    Voxelizer* AddGrid(int side) {
        auto mesh = platform::Mesh::CreateCube(
            Vec3(static_cast<float>(side), static_cast<float>(side), 0.5f));
        auto* wall = engine.CreateObject("Wall");
        wall->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
        wall->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(material);
        auto* grid = wall->AddComponent<Voxelizer>();
        grid->size = {side, side};
        grid->percentComplete = 100;
        return grid;
    }

    // Frames for 0.1 s of game time: enough physics steps for the broadphase
    // to have filed every new static collider.
    void Settle() {
        for (int i = 0; i < 6; ++i)
            engine.Frame();
    }

    void Remove(Voxelizer* grid) {
        Voxelizer::WaitForRegionPasses();
        platform::Destroy(&grid->gameObject());
        engine.Frame();
    }
};

// Share q (0-1) of the sorted times lie at or below the result.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

void Report(benchmark::State& state, const std::vector<double>& times) {
    state.counters["median_us"] = Quantile(times, 0.5);
    state.counters["p90_us"] = Quantile(times, 0.9);
    state.counters["max_us"] = Quantile(times, 1.0);
}

void BM_Build(benchmark::State& state) {
    World w;
    const int side = static_cast<int>(state.range(0));
    std::vector<double> times, starts;
    for (auto _ : state) {
        Voxelizer* grid = w.AddGrid(side);
        const auto t0 = Clock::now();
        w.engine.Frame();  // Start builds the cubes
        const auto t1 = Clock::now();
        w.Settle();  // the physics steps take the new colliders in
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        times.push_back(s * 1e6);
        starts.push_back(std::chrono::duration<double>(t1 - t0).count() * 1e6);
        if (grid->countAllCubes() != side * side) state.SkipWithError("wrong cube count");
        w.Remove(grid);
    }
    Report(state, times);
    state.counters["start_median_us"] = Quantile(starts, 0.5);
    state.counters["cubes"] = side * side;
}
BENCHMARK(BM_Build)
    ->Arg(96)
    ->Arg(128)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The tool's path: 10 x 5 blocks, row of blocks by row of blocks from the
// bottom, so cuts stay attached to the border and no region falls.
std::vector<GridPos> ToolPath(int side) {
    std::vector<GridPos> out;
    for (int by = 0; by + 5 <= side; by += 5)
        for (int bx = 0; bx + 10 <= side; bx += 10)
            for (int y = by; y < by + 5; ++y)
                for (int x = bx; x < bx + 10; ++x)
                    out.push_back({x, y});
    return out;
}

void BM_Destroy50(benchmark::State& state) {
    constexpr int kSide = 128;
    constexpr int kPerFrame = 50;
    World w;
    const std::vector<GridPos> path = ToolPath(kSide);
    Voxelizer* grid = w.AddGrid(kSide);
    w.engine.Frame();
    w.Settle();
    size_t next = 0;
    std::vector<double> times, hits;
    auto& render = platform::RenderWorld::Get();
    render.Sync();
    for (auto _ : state) {
        if (next + kPerFrame > path.size() / 2) {  // keep the grid dense
            w.Remove(grid);
            grid = w.AddGrid(kSide);
            w.engine.Frame();
            w.Settle();
            render.Sync();
            next = 0;
        }
        const auto t0 = Clock::now();
        for (int i = 0; i < kPerFrame; ++i)
            grid->HitCube(path[next++], 1.f / 60, 1000.f);
        hits.push_back(std::chrono::duration<double>(Clock::now() - t0).count() * 1e6);
        w.engine.Frame();
        render.Sync();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        times.push_back(s * 1e6);
        Voxelizer::WaitForRegionPasses();
    }
    Report(state, times);
    state.counters["hits_median_us"] = Quantile(hits, 0.5);
    state.counters["cubes_left"] = grid->countCubes();
}
BENCHMARK(BM_Destroy50)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

// The same frame with nothing hit: what the engine spends on a 128 x 128
// grid anyway (mostly the physics step over the static cube colliders).
void BM_IdleFrame(benchmark::State& state) {
    World w;
    Voxelizer* grid = w.AddGrid(128);
    w.engine.Frame();
    w.Settle();
    auto& render = platform::RenderWorld::Get();
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        w.engine.Frame();
        render.Sync();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        times.push_back(s * 1e6);
    }
    Report(state, times);
    state.counters["cubes_left"] = grid->countCubes();
}
BENCHMARK(BM_IdleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
