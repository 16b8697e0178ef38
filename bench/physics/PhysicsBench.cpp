// The physics costs the breakable grids put on a frame, on a 128 × 128 grid
// of static unit cubes (16,384 box colliders under one grid object):
//   - StepWithMovingTrigger: a kinematic trigger (the tool) slides across
//     the grid touching about 50 cubes; one frame = one physics step with
//     its contact callbacks (target: median at most 1 ms);
//   - RemoveCubesAndDropRegion: 1,000 cubes destroyed (among them the ring
//     around a 25 × 20 region, which is what sets a region loose) in one
//     frame, then in the next the region's 500 cubes re-parented under a new
//     object that gets a body and the falling impulse, as the grid does once
//     its region pass reports; the time of both frames together (target: at
//     most 2 ms). Once with the region's colliders kept (a 500-box compound)
//     and once with them switched off and the centre of mass set, which is
//     what the grid does;
//   - Raycasts: 1,000 rays from the viewer into the grid (target: at most
//     1 ms for all of them).
// Single iterations are timed so the median is of one frame or one batch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {
using namespace platform;

constexpr int kSide = 128;

class Samples {
public:
    explicit Samples(benchmark::State& state) : state_(state) {}
    ~Samples() {
        if (ms_.empty()) return;
        std::sort(ms_.begin(), ms_.end());
        state_.counters["median_ms"] = ms_[ms_.size() / 2];
        state_.counters["p90_ms"] = ms_[std::min(ms_.size() - 1, ms_.size() * 9 / 10)];
        state_.counters["max_ms"] = ms_.back();
    }
    void Start() { t0_ = std::chrono::steady_clock::now(); }
    void Stop() {
        ms_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0_)
                .count());
    }

private:
    benchmark::State& state_;
    std::vector<double> ms_;
    std::chrono::steady_clock::time_point t0_;
};

// Counts what a tool head hears, as game code would.
class Touches : public Component {
    BREAKIN_COMPONENT(Touches)
public:
    int stays = 0, enters = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

struct Scene {
    std::unique_ptr<Engine> engine;
    GameObject* grid = nullptr;
    std::vector<GameObject*> cubes;  // row-major, y * kSide + x

    Scene() {
        engine = std::make_unique<Engine>(std::make_unique<VirtualClock>(),
                                          EngineConfig{.fixedFrameDelta = 0.02});
        Physics::Attach(*engine);
        grid = engine->CreateObject("Grid");
        cubes.reserve(kSide * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                GameObject* c = engine->CreateObject("Cube", &grid->transform());
                c->SetLayer(9);
                c->transform().SetLocalPosition(Vec3(x, y, 0));
                c->AddComponent<BoxCollider>();
                cubes.push_back(c);
            }
        // The colliders enter the world; a grid is built at level start, long
        // before anything is cut, so the first frames are not what is timed.
        for (int i = 0; i < 5; ++i)
            engine->Frame();
    }
    GameObject* At(int x, int y) { return cubes[static_cast<size_t>(y * kSide + x)]; }
};

void StepWithMovingTrigger(benchmark::State& state) {
    Scene scene;
    GameObject* tool = scene.engine->CreateObject("Tool");
    tool->SetLayer(13);
    auto* box = tool->AddComponent<BoxCollider>();
    box->SetSize(Vec3(6, 6, 2));
    box->SetIsTrigger(true);
    tool->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* touches = tool->AddComponent<Touches>();
    float x = 10, y = 10, dx = 0.13f, dy = 0.07f;
    auto move = [&] {
        x += dx;
        y += dy;
        if (x < 10 || x > kSide - 10) dx = -dx;
        if (y < 10 || y > kSide - 10) dy = -dy;
        tool->transform().SetPosition(Vec3(x, y, 0));
    };
    for (int i = 0; i < 50; ++i) {  // warm up: the broadphase settles
        move();
        scene.engine->Frame();
    }
    touches->stays = touches->enters = touches->exits = 0;
    long steps = 0;
    {
        Samples samples(state);
        for (auto _ : state) {
            move();
            samples.Start();
            scene.engine->Frame();
            samples.Stop();
            ++steps;
        }
    }
    state.counters["touching"] = static_cast<double>(touches->stays + touches->enters) / steps;
    state.counters["enters_per_step"] = static_cast<double>(touches->enters) / steps;
}
BENCHMARK(StepWithMovingTrigger)->Unit(benchmark::kMillisecond)->Iterations(2000);

void RemoveCubesAndDropRegion(benchmark::State& state) {
    bool keepColliders = state.range(0) != 0;
    Samples samples(state);
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        Engine& engine = *scene->engine;
        state.ResumeTiming();

        samples.Start();
        int destroyed = 0;
        for (int y = 39; y <= 60; ++y)
            for (int x = 39; x <= 65; ++x)
                if (y == 39 || y == 60 || x == 39 || x == 65) {
                    engine.Destroy(scene->At(x, y));
                    ++destroyed;
                }
        for (size_t i = 0; destroyed < 1000; ++i, ++destroyed)
            engine.Destroy(scene->cubes[i]);
        engine.Frame();  // the cubes go at the end of this frame
        GameObject* g = engine.CreateObject("G");
        Vec3 sum(0);
        for (int y = 40; y < 60; ++y)
            for (int x = 40; x < 65; ++x) {
                GameObject* c = scene->At(x, y);
                sum += c->transform().position();
                c->transform().SetParent(&g->transform());
                if (!keepColliders) c->GetComponent<BoxCollider>()->SetEnabled(false);
            }
        auto* rb = g->AddComponent<Rigidbody>();
        if (!keepColliders) rb->SetCenterOfMass(sum / 500.f);
        rb->AddForce(Vec3(0, 0, -2), ForceMode::Impulse);
        engine.Frame();  // the new body enters and takes its first step
        samples.Stop();

        state.PauseTiming();
        benchmark::DoNotOptimize(rb->worldCenterOfMass());
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(RemoveCubesAndDropRegion)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("colliders_kept")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(45);  // a fresh scene each: fewer gave medians a shared machine swung by half

void Raycasts(benchmark::State& state) {
    Scene scene;
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(-2, kSide + 1);
    std::vector<Vec3> origins(1000);
    for (Vec3& o : origins)
        o = Vec3(u(rng), u(rng), -10);
    uint32_t mask = 1u << 9;
    int hits = 0;
    {
        Samples samples(state);
        for (auto _ : state) {
            samples.Start();
            for (const Vec3& o : origins) {
                RaycastHit hit;
                hits += Physics::Raycast(o, Vec3(0.05f, -0.02f, 1), hit, 1e6f, mask);
            }
            samples.Stop();
        }
    }
    state.counters["hit_share"] = static_cast<double>(hits) / (1000.0 * state.iterations());
}
BENCHMARK(Raycasts)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BREAKIN_REGISTER_COMPONENT(Touches)

BENCHMARK_MAIN();
