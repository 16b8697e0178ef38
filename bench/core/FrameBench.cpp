// Cost of the frame loop itself: an empty world; 10,000 idle components, once
// with an empty per-frame callback and once with no callbacks at all; and
// 2,000 live tweens (endless ping-pong moves, and value tweens through a
// setter). Every iteration is one Engine::Frame on virtual time (1/60 s), so
// the physics accumulator, start queue, sequences and tweens phases all run.
// Each case reports the median and 99th percentile of single frames besides
// the mean; the targets are a median of 0.3 ms for the idle components and
// 0.2 ms for the tweens.
#include <benchmark/benchmark.h>
#include "BenchSamples.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/sequence/Sequence.h"
#include "platform/tween/Tween.h"

namespace {
using namespace platform;

class EmptyUpdate : public Component {
    BREAKIN_COMPONENT(EmptyUpdate)
public:
    void Update() override { benchmark::ClobberMemory(); }
};

class NoCallbacks : public Component {
    BREAKIN_COMPONENT(NoCallbacks)
public:
    int value = 0;
};

std::unique_ptr<Engine> MakeEngine() {
    auto engine = std::make_unique<Engine>(std::make_unique<VirtualClock>(),
                                           EngineConfig{.fixedFrameDelta = 1.0 / 60});
    Tween::Init(2000);
    Tween::Attach(*engine);
    Sequences::Attach(*engine);
    return engine;
}

void RunFrames(benchmark::State& state, Engine& engine) {
    engine.Frame();  // starts run once, outside the measurement
    Samples samples(state);
    for (auto _ : state) {
        samples.Start();
        engine.Frame();
        samples.Stop();
    }
}

void BM_FrameEmptyWorld(benchmark::State& state) {
    auto engine = MakeEngine();
    RunFrames(state, *engine);
}
BENCHMARK(BM_FrameEmptyWorld);

template <class C>
void BM_FrameIdleComponents(benchmark::State& state) {
    auto engine = MakeEngine();
    for (int64_t i = 0; i < state.range(0); ++i)
        engine->CreateObject("idle")->AddComponent<C>();
    RunFrames(state, *engine);
}
BENCHMARK_TEMPLATE(BM_FrameIdleComponents, EmptyUpdate)->Arg(10000);
BENCHMARK_TEMPLATE(BM_FrameIdleComponents, NoCallbacks)->Arg(10000);

void BM_FrameMoveTweens(benchmark::State& state) {
    auto engine = MakeEngine();
    for (int64_t i = 0; i < state.range(0); ++i) {
        GameObject* go = engine->CreateObject("moving");
        go->transform().SetPosition(Vec3(static_cast<float>(i), 0, 0));
        Tween::Move(go, Vec3(static_cast<float>(i), 5, 1), 0.75f)
            .SetEase(Ease::InOutQuad)
            .SetLoopPingPong();
    }
    RunFrames(state, *engine);
    state.counters["live"] = Tween::activeCount();
}
BENCHMARK(BM_FrameMoveTweens)->Arg(2000);

void BM_FrameValueTweens(benchmark::State& state) {
    auto engine = MakeEngine();
    GameObject* owner = engine->CreateObject("owner");
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    for (auto& v : values)
        Tween::Value(owner, 0, 1, 0.75f, [&v](float x) { v = x; })
            .SetEase(Ease::OutBack)
            .SetLoopPingPong();
    RunFrames(state, *engine);
    benchmark::DoNotOptimize(values.data());
    state.counters["live"] = Tween::activeCount();
}
BENCHMARK(BM_FrameValueTweens)->Arg(2000);

}  // namespace

BREAKIN_REGISTER_COMPONENT(EmptyUpdate)
BREAKIN_REGISTER_COMPONENT(NoCallbacks)

BENCHMARK_MAIN();
