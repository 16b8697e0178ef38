// Voxelizing a closed 2,000-triangle mesh into N x N x 1 cells, for the
// grid sizes the game uses and above (N = 64, 128, 256):
//
//   Voxelize/ours        MeshVoxelizer.Voxelize on one voxelizer reused
//                        across iterations: everything from the mesh to the
//                        cells (scatter of the triangles over the columns,
//                        the walk; the scatter's lists are one set per
//                        thread, kept between calls)
//   Voxelize/ours-new    the same on a new voxelizer every iteration, whose
//                        cells and mesh copy are allocated each time too (as
//                        a grid's are when it starts)
//   Voxelize+Bounds/ours Voxelize/ours plus reading Bounds(), which builds
//                        the tree for the node boxes
//   ColumnWalk/ours      the walk with MeshRayTracer::TraceRay over a tracer
//                        built beforehand
//   ColumnWalk/embree    the same walk (same starts, same step after each
//                        hit) with Embree 3 rtcIntersect1, scene built
//                        beforehand, one thread
//   Voxelize/embree      scene build plus that walk
//   TreeBuild            MeshRayTracer construction for the mesh
//
// The target compares Voxelize/ours, which pays for everything, with
// ColumnWalk/embree, which does not pay for its scene build.
//
// The mesh is a ring, flat underneath, with a wavy top, so columns miss
// (hole, corners), enter at distance 0 and leave at varying heights.
// After the runs the ratios ours / Embree are printed per size (fastest
// repetition of each; run with --benchmark_repetitions=N on a busy machine),
// and whether both walks produced the same cells.

#include "cutting/MeshRayTracer.h"
#include "cutting/MeshVoxelizer.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using Gameplay::CuttingSystem::Box3;
using Gameplay::CuttingSystem::MeshRay;
using Gameplay::CuttingSystem::MeshRayTracer;
using Gameplay::CuttingSystem::MeshVoxelizer;
using platform::Vec3;

constexpr int kSizes[] = {64, 128, 256};

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<int32_t> indices;
    Box3 bounds;
};

// 50 segments around, 9 rings across: 900 + 900 triangles on top and bottom
// and 100 + 100 on the inner and outer walls.
const Mesh& Ring() {
    static const Mesh mesh = [] {
        constexpr int kAround = 50, kAcross = 9;
        constexpr float kInner = 0.35f, kOuter = 1.f;
        Mesh m;
        auto index = [](int side, int i, int j) {
            return side * kAround * (kAcross + 1) + (i % kAround) * (kAcross + 1) + j;
        };
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < kAround; ++i)
                for (int j = 0; j <= kAcross; ++j) {
                    const float a = 6.2831853f * static_cast<float>(i) / kAround;
                    const float r = kInner + (kOuter - kInner) * static_cast<float>(j) / kAcross;
                    const float z =
                        side == 0 ? 0.f
                                  : 0.2f + 0.06f * std::sin(3.f * a) * std::cos(7.f * (r - kInner));
                    m.vertices.push_back(Vec3(r * std::cos(a), r * std::sin(a), z));
                }
        auto quad = [&m](int a, int b, int c, int d) {
            m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        };
        for (int i = 0; i < kAround; ++i) {
            for (int j = 0; j < kAcross; ++j) {
                quad(index(0, i, j), index(0, i + 1, j), index(0, i + 1, j + 1),
                     index(0, i, j + 1));
                quad(index(1, i, j), index(1, i, j + 1), index(1, i + 1, j + 1),
                     index(1, i + 1, j));
            }
            quad(index(0, i, 0), index(1, i, 0), index(1, i + 1, 0), index(0, i + 1, 0));
            quad(index(0, i, kAcross), index(0, i + 1, kAcross), index(1, i + 1, kAcross),
                 index(1, i, kAcross));
        }
        m.bounds = Box3::Empty();
        for (const Vec3& v : m.vertices) {
            m.bounds.Min = glm::min(m.bounds.Min, v);
            m.bounds.Max = glm::max(m.bounds.Max, v);
        }
        return m;
    }();
    return mesh;
}

// The voxelizer's column walk with any closest-hit function; returns the
// number of rays cast.
template <class Trace>
int64_t Walk(const Box3& bounds, int kCells, std::vector<int32_t>& cells, Trace&& trace) {
    const Vec3 size = bounds.Size();
    const Vec3 unit(size.x / kCells, size.y / kCells, size.z / 1.f);
    const float step = size.z * 1e-7f;
    int64_t rays = 0;
    for (int x = 0; x < kCells; ++x)
        for (int y = 0; y < kCells; ++y) {
            Vec3 start(bounds.Min.x + static_cast<float>(x) * unit.x + unit.x / 2.f,
                       bounds.Min.y + static_cast<float>(y) * unit.y + unit.y / 2.f, bounds.Min.z);
            bool inside = false;
            int32_t& cell = cells[static_cast<size_t>(x) * kCells + static_cast<size_t>(y)];
            cell = 0;
            for (;;) {
                float t;
                ++rays;
                if (!trace(start, t)) break;
                const float z0 = std::trunc((start.z - bounds.Min.z) / unit.z);
                const float z1 = std::trunc(std::min((start.z + t - bounds.Min.z) / unit.z, 0.f));
                if (inside && z0 <= z1) cell = 1;
                inside = !inside;
                const float hitZ = start.z + t;
                float next = hitZ + step;
                if (!(next > hitZ))
                    next = std::nextafter(hitZ, std::numeric_limits<float>::infinity());
                start.z = next;
            }
        }
    return rays;
}

struct Embree {
    RTCDevice device = nullptr;
    RTCScene scene = nullptr;

    explicit Embree(const Mesh& m) {
        back = m.bounds.Size().z * 1e-5f;
        window = m.bounds.Size().z * 0.5e-7f;
        device = rtcNewDevice("threads=1");
        scene = rtcNewScene(device);
        RTCGeometry geom = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto* vb = static_cast<float*>(rtcSetNewGeometryBuffer(geom, RTC_BUFFER_TYPE_VERTEX, 0,
                                                               RTC_FORMAT_FLOAT3, 3 * sizeof(float),
                                                               m.vertices.size()));
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            vb[3 * i] = m.vertices[i].x;
            vb[3 * i + 1] = m.vertices[i].y;
            vb[3 * i + 2] = m.vertices[i].z;
        }
        auto* ib = static_cast<unsigned*>(
            rtcSetNewGeometryBuffer(geom, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                    3 * sizeof(unsigned), m.indices.size() / 3));
        for (size_t i = 0; i < m.indices.size(); ++i)
            ib[i] = static_cast<unsigned>(m.indices[i]);
        rtcCommitGeometry(geom);
        rtcAttachGeometry(scene, geom);
        rtcReleaseGeometry(geom);
        rtcCommitScene(scene);
    }
    ~Embree() {
        rtcReleaseScene(scene);
        rtcReleaseDevice(device);
    }
    Embree(const Embree&) = delete;
    Embree& operator=(const Embree&) = delete;

    // Embree only takes hits strictly beyond tnear, and tnear must not be
    // negative, while the walk counts hits at distance 0 (every column starts
    // on the bottom face). So the ray starts `back` below the start and
    // accepts hits from half a walk step below it: the hit at distance 0 is
    // kept, the previous hit (one step below) is not.
    float back = 0.f;
    float window = 0.f;

    bool Trace(const Vec3& start, float& t) const {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        RTCRayHit rh;
        rh.ray.org_x = start.x;
        rh.ray.org_y = start.y;
        rh.ray.org_z = start.z - back;
        rh.ray.dir_x = 0.f;
        rh.ray.dir_y = 0.f;
        rh.ray.dir_z = 1.f;
        rh.ray.tnear = back - window;
        rh.ray.tfar = std::numeric_limits<float>::infinity();
        rh.ray.time = 0.f;
        rh.ray.mask = 0xFFFFFFFFu;
        rh.ray.id = 0;
        rh.ray.flags = 0;
        rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(scene, &context, &rh);
        if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID) return false;
        t = std::max(rh.ray.tfar - back, 0.f);
        return true;
    }
};

struct Results {
    std::vector<int32_t> ours, embree;
    int64_t oursRays = 0, embreeRays = 0;
};
std::map<int, Results> results;  // by size

void BM_VoxelizeOurs(benchmark::State& state) {
    const Mesh& m = Ring();
    const int kCells = static_cast<int>(state.range(0));
    MeshVoxelizer v(kCells, kCells, 1);
    for (auto _ : state) {
        v.Voxelize(m.vertices, m.indices, m.bounds);
        benchmark::DoNotOptimize(v.Voxels().data());
    }
    results[kCells].ours.assign(v.Voxels().begin(), v.Voxels().end());
    state.counters["cells"] = static_cast<double>(v.Count() / state.iterations());
}
BENCHMARK(BM_VoxelizeOurs)
    ->Name("Voxelize/ours")
    ->Arg(64)
    ->Arg(128)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond);

void BM_VoxelizeOursNew(benchmark::State& state) {
    const Mesh& m = Ring();
    const int kCells = static_cast<int>(state.range(0));
    for (auto _ : state) {
        MeshVoxelizer v(kCells, kCells, 1);
        v.Voxelize(m.vertices, m.indices, m.bounds);
        benchmark::DoNotOptimize(v.Voxels().data());
    }
}
BENCHMARK(BM_VoxelizeOursNew)
    ->Name("Voxelize/ours-new")
    ->Arg(64)
    ->Arg(128)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond);

void BM_VoxelizeOursBounds(benchmark::State& state) {
    const Mesh& m = Ring();
    const int kCells = static_cast<int>(state.range(0));
    MeshVoxelizer v(kCells, kCells, 1);
    for (auto _ : state) {
        v.Voxelize(m.vertices, m.indices, m.bounds);
        benchmark::DoNotOptimize(v.Bounds().data());
    }
}
BENCHMARK(BM_VoxelizeOursBounds)
    ->Name("Voxelize+Bounds/ours")
    ->Arg(64)
    ->Arg(128)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond);

void BM_WalkOurs(benchmark::State& state) {
    const Mesh& m = Ring();
    const MeshRayTracer tracer(m.vertices, m.indices);
    const int kCells = static_cast<int>(state.range(0));
    std::vector<int32_t> cells(static_cast<size_t>(kCells * kCells));
    int64_t rays = 0;
    for (auto _ : state) {
        rays = Walk(m.bounds, kCells, cells, [&](const Vec3& s, float& t) {
            const MeshRay r = tracer.TraceRay(s, Vec3(0, 0, 1));
            t = r.distance;
            return r.hit;
        });
        benchmark::DoNotOptimize(cells.data());
    }
    results[kCells].oursRays = rays;
    state.counters["rays"] = static_cast<double>(rays);
    state.counters["ns/ray"] =
        benchmark::Counter(static_cast<double>(rays) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WalkOurs)
    ->Name("ColumnWalk/ours")
    ->Arg(64)
    ->Arg(128)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond);

void BM_WalkEmbree(benchmark::State& state) {
    const Mesh& m = Ring();
    const Embree embree(m);
    const int kCells = static_cast<int>(state.range(0));
    std::vector<int32_t> cells(static_cast<size_t>(kCells * kCells));
    int64_t rays = 0;
    for (auto _ : state) {
        rays = Walk(m.bounds, kCells, cells,
                    [&](const Vec3& s, float& t) { return embree.Trace(s, t); });
        benchmark::DoNotOptimize(cells.data());
    }
    results[kCells].embree = cells;
    results[kCells].embreeRays = rays;
    state.counters["rays"] = static_cast<double>(rays);
    state.counters["ns/ray"] =
        benchmark::Counter(static_cast<double>(rays) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WalkEmbree)
    ->Name("ColumnWalk/embree")
    ->Arg(64)
    ->Arg(128)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond);

void BM_VoxelizeEmbree(benchmark::State& state) {
    const Mesh& m = Ring();
    const int kCells = static_cast<int>(state.range(0));
    std::vector<int32_t> cells(static_cast<size_t>(kCells * kCells));
    for (auto _ : state) {
        const Embree embree(m);
        Walk(m.bounds, kCells, cells, [&](const Vec3& s, float& t) { return embree.Trace(s, t); });
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BM_VoxelizeEmbree)
    ->Name("Voxelize/embree")
    ->Arg(64)
    ->Arg(128)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond);

void BM_TreeBuild(benchmark::State& state) {
    const Mesh& m = Ring();
    for (auto _ : state) {
        const MeshRayTracer tracer(m.vertices, m.indices);
        benchmark::DoNotOptimize(tracer.Nodes().data());
    }
    const MeshRayTracer tracer(m.vertices, m.indices);
    state.counters["faces"] = tracer.NumFaces();
    state.counters["nodes"] = static_cast<double>(tracer.Nodes().size());
    state.counters["depth"] = tracer.MaxDepth();
}
BENCHMARK(BM_TreeBuild)->Name("TreeBuild")->Unit(benchmark::kMicrosecond);

// Keeps the fastest time per iteration (in ns) of each benchmark over its
// repetitions, for the ratios; the machine may be shared.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nanos;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name.append("/").append(run.run_name.args);
            const double ns = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
            const auto it = nanos.find(name);
            if (it == nanos.end() || ns < it->second) nanos[name] = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto time = [&](const char* name) {
        const auto it = reporter.nanos.find(name);
        return it == reporter.nanos.end() ? 0.0 : it->second;
    };
    bool met = true;
    for (int n : kSizes) {
        std::string at = std::to_string(n);
        at.insert(at.begin(), '/');
        const double voxOurs = time(("Voxelize/ours" + at).c_str());
        const double walkOurs = time(("ColumnWalk/ours" + at).c_str());
        const double walkEmbree = time(("ColumnWalk/embree" + at).c_str());
        const double voxEmbree = time(("Voxelize/embree" + at).c_str());
        std::printf("%d x %d:\n", n, n);
        if (voxOurs > 0 && walkEmbree > 0) {
            const double r = voxOurs / walkEmbree;
            met &= r <= 1.0;
            std::printf("  ratio Voxelize/ours / ColumnWalk/embree: %.2f (target <= 1.0)\n", r);
        }
        if (const double fresh = time(("Voxelize/ours-new" + at).c_str());
            fresh > 0 && walkEmbree > 0)
            std::printf("  ratio Voxelize/ours-new / ColumnWalk/embree: %.2f\n",
                        fresh / walkEmbree);
        if (const double withBounds = time(("Voxelize+Bounds/ours" + at).c_str());
            withBounds > 0 && walkEmbree > 0)
            std::printf("  ratio Voxelize+Bounds/ours / ColumnWalk/embree: %.2f\n",
                        withBounds / walkEmbree);
        if (voxOurs > 0 && voxEmbree > 0)
            std::printf("  ratio Voxelize/ours / Voxelize/embree:   %.2f\n", voxOurs / voxEmbree);
        if (walkOurs > 0 && walkEmbree > 0)
            std::printf("  ratio ColumnWalk/ours / ColumnWalk/embree: %.2f\n",
                        walkOurs / walkEmbree);
        const auto it = results.find(n);
        if (it != results.end() && !it->second.ours.empty() && !it->second.embree.empty()) {
            const Results& r = it->second;
            int differ = 0, filled = 0;
            for (size_t i = 0; i < r.ours.size(); ++i) {
                differ += r.ours[i] != r.embree[i];
                filled += r.ours[i];
            }
            std::printf(
                "  cells filled: %d of %d; cells that differ from the Embree walk: %d; rays "
                "per walk: TraceRay %lld, Embree %lld\n",
                filled, n * n, differ, static_cast<long long>(r.oursRays),
                static_cast<long long>(r.embreeRays));
        }
    }
    if (const double build = time("TreeBuild"); build > 0)
        std::printf("tree build: %.3f ms (target <= 1)\n", build / 1e6);
    std::printf("voxelize targets %s\n", met ? "met" : "NOT met");
    return 0;
}
