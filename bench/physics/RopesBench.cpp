// What the ropes bonus level's ropes cost a physics step: a chest on two
// ropes of 7 hinged segments each over a crate and a floor, side by side
// with the same world where the chest hangs on nothing (kinematic).
// One iteration = one engine frame with one physics step (target: the ropes
// add at most 0.5 ms). Once hanging still, once swinging after a cut.
#include <benchmark/benchmark.h>

#include <memory>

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
    int frame = 0;
    for (auto _ : state) {
        samples.Start();
        s.engine->Frame();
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
}

BENCHMARK(BM_RopesStep)
    ->ArgNames({"ropes", "swinging"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
