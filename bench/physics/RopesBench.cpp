// What the ropes bonus level's ropes cost a physics step: a chest on two
// ropes of 7 hinged segments each over a crate and a floor, side by side
// with the same world where the chest hangs on nothing (kinematic).
// One iteration = one engine frame with one physics step (target: the ropes
// add at most 0.5 ms). Once hanging still, once swinging after a cut. At the
// end the run prints what the ropes add to a step against the world
// without them, from the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "BenchSamples.h"
#include "minigames/RopesRope.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {
using namespace platform;
using Gameplay::Minigames::Rope;

// Median microseconds of a frame by (ropes, swinging), for the summary.
std::map<std::pair<bool, bool>, double>& Medians() {
    static std::map<std::pair<bool, bool>, double> m;
    return m;
}

struct Scene {
    std::unique_ptr<Engine> engine;
    Rope* left = nullptr;
};

GameObject* Static(Engine& e, const char* name, Vec3 at, Vec3 size) {
    GameObject* go = e.CreateObject(name);
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

Scene Build(bool ropes) {
    Scene s;
    s.engine = std::make_unique<Engine>(std::make_unique<VirtualClock>(),
                                        EngineConfig{.fixedFrameDelta = 1.0 / 60});
    Engine& e = *s.engine;
    Static(e, "floor", Vec3(0, -2.1f, 0), Vec3(10, 0.2f, 3));
    Static(e, "crateL", Vec3(-1.35f, -1.5f, 0), Vec3(0.08f, 0.55f, 0.6f));
    Static(e, "crateR", Vec3(-0.35f, -1.5f, 0), Vec3(0.08f, 0.55f, 0.6f));
    Static(e, "fence", Vec3(0.98f, 0.15f, 0), Vec3(0.14f, 1.4f, 0.5f))
        ->GetComponent<BoxCollider>()
        ->SetIsTrigger(true);
    GameObject* chest = Static(e, "chest", Vec3(0, 0.35f, 0), Vec3(0.5f, 0.44f, 0.4f));
    auto* body = chest->AddComponent<Rigidbody>();
    body->SetIsKinematic(!ropes);
    if (ropes) {
        body->SetConstraints(kFreezePositionZ | kFreezeRotationX | kFreezeRotationY);
        for (float side : {-1.f, 1.f}) {
            auto* hook = chest->AddComponent<HingeJoint>();
            hook->anchor = Vec3(0.17f * side, 0.2f, 0);
            GameObject* peg = e.CreateObject(side < 0 ? "pegL" : "pegR");
            peg->transform().SetPosition(Vec3(0.8f * side, 1.45f, 0));
            peg->SetActive(false);
            auto* rope = peg->AddComponent<Rope>();
            rope->segmentCount = 7;
            rope->segmentMass = 0.08f;
            rope->connect = hook;
            peg->SetActive(true);
            if (side < 0) s.left = rope;
        }
    }
    for (int i = 0; i < 60; ++i)
        e.Frame();
    return s;
}

void BM_RopesStep(benchmark::State& state) {
    const bool ropes = state.range(0) != 0;
    const bool swinging = state.range(1) != 0;
    Scene s = Build(ropes);
    if (swinging && s.left) s.left->Cut(3);
    Samples samples(state);
    std::vector<double> us;
    us.reserve(static_cast<size_t>(state.max_iterations));
    int frame = 0;
    for (auto _ : state) {
        samples.Start();
        const auto t0 = std::chrono::steady_clock::now();
        s.engine->Frame();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
        samples.Stop();
        // A long run swings the chest out: start over every 10 s.
        if (++frame == 600) {
            state.PauseTiming();
            s = Build(ropes);
            if (swinging && s.left) s.left->Cut(3);
            frame = 0;
            state.ResumeTiming();
        }
    }
    state.counters["joints"] = static_cast<double>(PhysicsWorld::For(*s.engine).builtJointCount());
    if (!us.empty()) {
        std::nth_element(us.begin(), us.begin() + static_cast<long>(us.size() / 2), us.end());
        Medians()[{ropes, swinging}] = us[us.size() / 2];
    }
}

BENCHMARK(BM_RopesStep)
    ->ArgNames({"ropes", "swinging"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& m = Medians();
    const auto none = m.find({false, false});
    if (none == m.end()) return 0;
    for (bool swinging : {false, true}) {
        const auto with = m.find({true, swinging});
        if (with == m.end()) continue;
        const double added = (with->second - none->second) / 1000.0;
        std::printf(
            "ropes set-up %s: %.3f ms a step against %.3f ms without (adds %.3f ms; %s 0.5 ms)\n",
            swinging ? "swinging" : "hanging", with->second / 1000.0, none->second / 1000.0, added,
            added <= 0.5 ? "within" : "OVER");
    }
    return 0;
}
