// What development mode costs: the frame loop of an empty world and of
// 10,000 components with a per-frame callback, once as a normal run has it
// (no frame probe: six null tests a frame, the whole of the inspector's
// footprint on the loop) and once with the inspector's profiler installed.
// The empty world's normal frame bounds what those tests can cost; the
// profiler's own price is its thread-clock reads. Prints each pair's ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/devtools/FrameProfiler.h"

namespace {
using namespace platform;

class Ticking : public Component {
    BREAKIN_COMPONENT(Ticking)
public:
    void Update() override { benchmark::ClobberMemory(); }
};

std::map<std::string, double>& Means() {
    static std::map<std::string, double> m;
    return m;
}

void Frames(benchmark::State& state, int components, bool probe) {
    Engine engine(std::make_unique<VirtualClock>(), EngineConfig{.fixedFrameDelta = 1.0 / 60});
    for (int i = 0; i < components; ++i)
        engine.CreateObject("c")->AddComponent<Ticking>();
    devtools::FrameProfiler profiler;
    if (probe) engine.SetFrameProbe(&profiler);
    engine.Frame();
    for (auto _ : state)
        engine.Frame();
    state.SetItemsProcessed(state.iterations());
}

void BM_Frame(benchmark::State& state) {
    Frames(state, static_cast<int>(state.range(0)), state.range(1) != 0);
}
BENCHMARK(BM_Frame)
    ->ArgNames({"components", "probe"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({10000, 0})
    ->Args({10000, 1});

// Ratios from this run's own figures.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            Means()[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* n : {"0", "10000"}) {
            const std::string off = std::string("BM_Frame/components:") + n + "/probe:0";
            const std::string on = std::string("BM_Frame/components:") + n + "/probe:1";
            if (Means().count(off) && Means().count(on))
                std::printf("%s components: profiler on / normal run = %.3f\n", n,
                            Means()[on] / Means()[off]);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
