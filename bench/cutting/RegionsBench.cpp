// Region pass on a full 256 x 256 grid with a ring cut out of its middle, so
// the disc inside the ring is the one detached region:
//
//   ours        RegionLabeler on the occupancy bitmap, attachment test and
//               region lists included
//   ours+copy   the same plus filling the bitmap from the cube list, the
//               snapshot a grid object would take before handing work off
//   opencv      cv::connectedComponents, 4-connectivity, CCL_SPAGHETTI
//               (Spaghetti4C), one thread, the grid as an 8-bit image; labels
//               only, no attachment test or lists
//   reference   ReferenceRegionPass on the cube list
//
// The "/noise" pair labels a grid filled at random to 60 %, close to where
// cubes stop percolating: thousands of small regions and many short runs per
// row, the hard case for a run-based labelling (the reference is left out
// there; it would take minutes).
//
// After the runs the ratios ours / opencv and reference / ours are printed.

#include "cutting/RegionLabeling.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Gameplay::CuttingSystem::ReferenceRegionPass;
using Gameplay::CuttingSystem::RegionLabeler;
using Gameplay::CuttingSystem::RegionList;

constexpr int kSide = 256;
constexpr double kRingInner = 48.0;
constexpr double kRingOuter = 56.0;

struct BenchGrid {
    std::vector<std::uint8_t> cells;
    std::vector<GridPos> cubes;
    std::size_t detachedCubes = 0;  // ring only: cubes of the disc
};

void CollectCubes(BenchGrid& g) {
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if (g.cells[y * kSide + x] != 0) g.cubes.push_back({x, y});
        }
    }
}

const BenchGrid& Ring() {
    static const BenchGrid grid = [] {
        BenchGrid g;
        g.cells.assign(kSide * kSide, 1);
        const double centre = (kSide - 1) / 2.0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const double dx = x - centre;
                const double dy = y - centre;
                const double r2 = dx * dx + dy * dy;
                if (r2 >= kRingInner * kRingInner && r2 < kRingOuter * kRingOuter) {
                    g.cells[y * kSide + x] = 0;
                } else if (r2 < kRingInner * kRingInner) {
                    ++g.detachedCubes;
                }
            }
        }
        CollectCubes(g);
        return g;
    }();
    return grid;
}

const BenchGrid& Noise() {
    static const BenchGrid grid = [] {
        BenchGrid g;
        std::mt19937 random(12345);
        std::bernoulli_distribution filled(0.6);
        g.cells.resize(kSide * kSide);
        for (auto& cell : g.cells)
            cell = filled(random) ? 1 : 0;
        CollectCubes(g);
        return g;
    }();
    return grid;
}

bool HasTheDisc(const RegionList& regions) {
    return regions.size() == 1 && regions[0].size() == Ring().detachedCubes;
}

template <const BenchGrid& (*Grid)()>
void BM_RegionsOurs(benchmark::State& state) {
    const BenchGrid& grid = Grid();
    RegionLabeler labeler;
    RegionList regions;
    for (auto _ : state) {
        if (!labeler.FindDetachedRegions(grid.cells, kSide, kSide, regions)) {
            state.SkipWithError("grid refused");
            break;
        }
        benchmark::DoNotOptimize(regions.data());
        benchmark::ClobberMemory();
    }
    if (&grid == &Ring() && !HasTheDisc(regions)) state.SkipWithError("wrong regions");
}
BENCHMARK(BM_RegionsOurs<Ring>)->Name("ours");
BENCHMARK(BM_RegionsOurs<Noise>)->Name("ours/noise");

void BM_RegionsOursWithSnapshot(benchmark::State& state) {
    const BenchGrid& grid = Ring();
    RegionLabeler labeler;
    RegionList regions;
    std::vector<std::uint8_t> cells(kSide * kSide);
    for (auto _ : state) {
        std::fill(cells.begin(), cells.end(), 0);
        for (const GridPos& pos : grid.cubes)
            cells[pos.y * kSide + pos.x] = 1;
        if (!labeler.FindDetachedRegions(cells, kSide, kSide, regions)) {
            state.SkipWithError("grid refused");
            break;
        }
        benchmark::DoNotOptimize(regions.data());
        benchmark::ClobberMemory();
    }
    if (!HasTheDisc(regions)) state.SkipWithError("wrong regions");
}
BENCHMARK(BM_RegionsOursWithSnapshot)->Name("ours+copy");

template <const BenchGrid& (*Grid)()>
void BM_RegionsOpenCv(benchmark::State& state) {
    const BenchGrid& grid = Grid();
    const cv::Mat image(kSide, kSide, CV_8U, const_cast<std::uint8_t*>(grid.cells.data()));
    cv::Mat labels(kSide, kSide, CV_32S);
    int count = 0;
    for (auto _ : state) {
        count = cv::connectedComponents(image, labels, 4, CV_32S, cv::CCL_SPAGHETTI);
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(labels.data);
        benchmark::ClobberMemory();
    }
    // Ring: background, the outer part and the disc.
    if (&grid == &Ring() && count != 3) state.SkipWithError("wrong label count");
}
BENCHMARK(BM_RegionsOpenCv<Ring>)->Name("opencv");
BENCHMARK(BM_RegionsOpenCv<Noise>)->Name("opencv/noise");

void BM_RegionsReference(benchmark::State& state) {
    const BenchGrid& grid = Ring();
    RegionList regions;
    for (auto _ : state) {
        regions = ReferenceRegionPass(grid.cubes, {kSide, kSide});
        benchmark::DoNotOptimize(regions.data());
        benchmark::ClobberMemory();
    }
    if (!HasTheDisc(regions)) state.SkipWithError("wrong regions");
}
BENCHMARK(BM_RegionsReference)->Name("reference")->Unit(benchmark::kMillisecond);

// Console output as usual, plus each benchmark's time per iteration kept for
// the ratios: the median when repetitions are asked for, else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so piped output stays plain text.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration) {
                single_[name] = seconds;
            } else if (run.aggregate_name == "median") {
                median_[name] = seconds;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Seconds(const std::string& name) const {
        if (const auto found = median_.find(name); found != median_.end()) return found->second;
        if (const auto found = single_.find(name); found != single_.end()) return found->second;
        return 0.0;
    }

private:
    std::map<std::string, double> single_;
    std::map<std::string, double> median_;
};

}  // namespace

int main(int argc, char** argv) {
    cv::setNumThreads(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double ours = reporter.Seconds("ours");
    const double opencv = reporter.Seconds("opencv");
    const double reference = reporter.Seconds("reference");
    const double oursNoise = reporter.Seconds("ours/noise");
    const double opencvNoise = reporter.Seconds("opencv/noise");
    std::printf("\n%d x %d grid, ring: %zu cubes, detached disc of %zu cubes; noise: %zu cubes\n",
                kSide, kSide, Ring().cubes.size(), Ring().detachedCubes, Noise().cubes.size());
    if (ours > 0 && opencv > 0) {
        std::printf("ring:  ours / opencv (Spaghetti4C): %.2fx (target <= 2x)\n", ours / opencv);
    }
    if (ours > 0 && reference > 0) {
        std::printf("ring:  reference / ours: %.0fx (ours is that many times faster)\n",
                    reference / ours);
    }
    if (oursNoise > 0 && opencvNoise > 0) {
        std::printf("noise: ours / opencv (Spaghetti4C): %.2fx\n", oursNoise / opencvNoise);
    }
    return 0;
}
