#include "cutting/MeshRayTracer.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace Gameplay::CuttingSystem {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int32_t kMaxLeafFaces = 6;

// Spelled out so the fast path, the slow path and the build all round alike.
inline Vec3 Sub(const Vec3& a, const Vec3& b) {
    return Vec3(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float MinF(float a, float b) {
    return b < a ? b : a;
}
inline float MaxF(float a, float b) {
    return b > a ? b : a;
}
inline Vec3 MinV(const Vec3& a, const Vec3& b) {
    return Vec3(MinF(a.x, b.x), MinF(a.y, b.y), MinF(a.z, b.z));
}
inline Vec3 MaxV(const Vec3& a, const Vec3& b) {
    return Vec3(MaxF(a.x, b.x), MaxF(a.y, b.y), MaxF(a.z, b.z));
}

// The slab test on one axis of one box; returns the candidate distance and
// whether the start lies outside the slab.
inline float SlabCandidate(float s, float d, float min, float max, bool& outside) {
    if (s < min) {
        outside = true;
        return d != 0.f ? (min - s) / d : -1.f;
    }
    if (s > max) {
        outside = true;
        return d != 0.f ? (max - s) / d : -1.f;
    }
    return -1.f;
}

// IntersectRayAABB on raw floats.
inline bool SlabTest(const Vec3& s, const Vec3& d, const float* min, const float* max, float& t) {
    bool outside = false;
    const float cx = SlabCandidate(s.x, d.x, min[0], max[0], outside);
    const float cy = SlabCandidate(s.y, d.y, min[1], max[1], outside);
    const float cz = SlabCandidate(s.z, d.z, min[2], max[2], outside);
    if (!outside) {
        t = 0.f;
        return true;
    }
    int axis = 0;
    float tmax = cx;
    if (cy > tmax) {
        tmax = cy;
        axis = 1;
    }
    if (cz > tmax) {
        tmax = cz;
        axis = 2;
    }
    if (tmax < 0.f) return false;
    if (axis != 0) {
        const float h = s.x + d.x * tmax;
        if (h < min[0] || h > max[0]) return false;
    }
    if (axis != 1) {
        const float h = s.y + d.y * tmax;
        if (h < min[1] || h > max[1]) return false;
    }
    if (axis != 2) {
        const float h = s.z + d.z * tmax;
        if (h < min[2] || h > max[2]) return false;
    }
    t = tmax;
    return true;
}

// Four-lane versions of the box and triangle tests for the traversal. Each
// lane does exactly the operations of the scalar tests, in the same order,
// so the results are bit for bit the same.
typedef float F4 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));

inline F4 Splat(float x) {
    return F4{x, x, x, x};
}
inline F4 Load(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline int Bits(I4 m) {
#if defined(__SSE__)
    return _mm_movemask_ps(reinterpret_cast<__m128>(m));
#else
    return (m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8);
#endif
}

// One ray, spread over lanes.
struct RayLanes {
    F4 S, D;  // start and dir as (x, y, z, 0) and (x, y, z, 1)
    I4 dirNonZero;
    I4 dirZero;                             // lanes x, y, z where dir is 0
    F4 sx, sy, sz, dx, dy, dz, nx, ny, nz;  // start, dir and -dir, each broadcast

    RayLanes(const Vec3& s, const Vec3& d)
        : S{s.x, s.y, s.z, 0.f},
          D{d.x, d.y, d.z, 1.f},
          dirNonZero(D != Splat(0.f)),
          dirZero(~dirNonZero & I4{-1, -1, -1, 0}),
          sx(Splat(s.x)),
          sy(Splat(s.y)),
          sz(Splat(s.z)),
          dx(Splat(d.x)),
          dy(Splat(d.y)),
          dz(Splat(d.z)),
          nx(Splat(-d.x)),
          ny(Splat(-d.y)),
          nz(Splat(-d.z)) {}
};

// SlabTest on lanes x, y, z: entry distance, +inf when not entered.
inline float EntryLanes(const RayLanes& r, const float* minp, const float* maxp) {
    const F4 min = Load(minp), max = Load(maxp);
    const I4 below = r.S < min;
    const I4 above = r.S > max;
    const I4 outside = below | above;
    if ((Bits(outside) & 7) == 0) return 0.f;
    // Outside a slab the ray runs parallel to: that candidate is -1, the
    // plane axis is another one, and the hit point keeps the start's
    // coordinate there, so the box is missed (or met at +inf, the same to
    // the traversal).
    if (Bits(outside & r.dirZero) != 0) return kInf;
    const F4 plane = below ? min : max;
    const F4 q = (plane - r.S) / r.D;
    const F4 cand = (outside & r.dirNonZero) ? q : Splat(-1.f);
    float tmax = cand[0];
    int axis = 0;
    if (cand[1] > tmax) {
        tmax = cand[1];
        axis = 1;
    }
    if (cand[2] > tmax) {
        tmax = cand[2];
        axis = 2;
    }
    if (tmax < 0.f) return kInf;
    const F4 h = r.S + r.D * Splat(tmax);
    const int off = Bits((h < min) | (h > max)) & 7 & ~(1 << axis);
    return off ? kInf : tmax;
}

// IntersectRayTriTwoSided on four triangles; keeps a hit closer than the
// best so far, lanes in order.
template <class Batch>
inline void TestBatchLanes(const Batch& b, const RayLanes& r, MeshRay& ray) {
    const F4 nx = Load(b.n[0]), ny = Load(b.n[1]), nz = Load(b.n[2]);
    const F4 d = -(r.dx * nx + r.dy * ny + r.dz * nz);
    const F4 ood = Splat(1.f) / d;
    const F4 apx = r.sx - Load(b.a[0]), apy = r.sy - Load(b.a[1]), apz = r.sz - Load(b.a[2]);
    const F4 t = (apx * nx + apy * ny + apz * nz) * ood;
    // NaN fails t < distance, as it fails the strict comparison.
    const I4 closer = (t < Splat(ray.distance)) & ~(t < Splat(0.f));
    if (Bits(closer) == 0) return;
    const F4 ex = r.ny * apz - r.nz * apy;
    const F4 ey = r.nz * apx - r.nx * apz;
    const F4 ez = r.nx * apy - r.ny * apx;
    const F4 v = (Load(b.e2[0]) * ex + Load(b.e2[1]) * ey + Load(b.e2[2]) * ez) * ood;
    const F4 w = -(Load(b.e1[0]) * ex + Load(b.e1[1]) * ey + Load(b.e1[2]) * ez) * ood;
    const F4 zero = Splat(0.f), one = Splat(1.f);
    const I4 ok = closer & ~(v < zero) & ~(v > one) & ~(w < zero) & ~(v + w > one);
    for (int bits = Bits(ok); bits != 0; bits &= bits - 1) {
        const int lane = __builtin_ctz(static_cast<unsigned>(bits));
        if (!(t[lane] < ray.distance)) continue;
        ray.distance = t[lane];
        ray.u = 1.f - v[lane] - w[lane];
        ray.v = v[lane];
        ray.w = w[lane];
        ray.faceSign = d[lane];
        ray.faceIndex = b.face[lane];
    }
}

// A box as two lane vectors for the build's sweeps; starts empty. Grow is
// Min/Max above, lane by lane.
struct BoxLanes {
    F4 min = Splat(kInf);
    F4 max = Splat(-kInf);

    BoxLanes() = default;
    explicit BoxLanes(const Box3& b)
        : min{b.Min.x, b.Min.y, b.Min.z, 0.f}, max{b.Max.x, b.Max.y, b.Max.z, 0.f} {}

    void Grow(const BoxLanes& by) {
#if defined(__SSE__)
        // _mm_min_ps(a, b) is a < b ? a : b, so the grown-by box goes first.
        min = reinterpret_cast<F4>(
            _mm_min_ps(reinterpret_cast<__m128>(by.min), reinterpret_cast<__m128>(min)));
        max = reinterpret_cast<F4>(
            _mm_max_ps(reinterpret_cast<__m128>(by.max), reinterpret_cast<__m128>(max)));
#else
        min = by.min < min ? by.min : min;
        max = by.max > max ? by.max : max;
#endif
    }
    // Box3::SurfaceArea, same operations.
    float SurfaceArea() const {
        const F4 size = max - min;                                          // w, h, d
        const F4 turned = __builtin_shufflevector(size, size, 2, 0, 1, 3);  // d, w, h
        const F4 p = size * turned;                                         // w*d, h*w, d*h
        return 2.f * (p[0] + p[1] + p[2]);
    }
    Box3 ToBox() const {
        return Box3(Vec3(min[0], min[1], min[2]), Vec3(max[0], max[1], max[2]));
    }
};

// Maps a centroid key to unsigned bits in FaceSorter's order: NaN first,
// -0 equal to +0, then ascending.
inline uint32_t OrderedBits(float key) {
    if (std::isnan(key)) return 0;
    if (key == 0.f) key = 0.f;
    uint32_t bits;
    std::memcpy(&bits, &key, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

}  // namespace

// ---------------------------------------------------------------- FaceSorter

float FaceSorter::Key(int32_t face) const {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    if (face < 0) return nan;
    const size_t base = static_cast<size_t>(face) * 3;
    if (base + 2 >= Indices.size()) return nan;
    const int64_t n = static_cast<int64_t>(Vertices.size());
    const int32_t i0 = Indices[base], i1 = Indices[base + 1], i2 = Indices[base + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) return nan;
    return (Vertices[static_cast<size_t>(i0)][Axis] + Vertices[static_cast<size_t>(i1)][Axis] +
            Vertices[static_cast<size_t>(i2)][Axis]) /
           3.f;
}

bool FaceSorter::KeyLess(float a, float b) {
    if (std::isnan(a)) return !std::isnan(b);
    return a < b;
}

int FaceSorter::Compare(int32_t i0, int32_t i1) const {
    const float a = Key(i0);
    const float b = Key(i1);
    if (KeyLess(a, b)) return -1;
    if (KeyLess(b, a)) return 1;
    return 0;
}

// ------------------------------------------------------------- MeshRayTracer

MeshRayTracer::MeshRayTracer(const std::vector<Vec3>& vertices, const std::vector<int32_t>& indices)
    : vertices_(&vertices), indices_(&indices) {
    const size_t faces = indices.size() / 3;
    numFaces_ = static_cast<int32_t>(
        std::min<size_t>(faces, static_cast<size_t>(std::numeric_limits<int32_t>::max())));
    nodes_.reserve(static_cast<size_t>(numFaces_) * 3 / 2);
    faces_.resize(static_cast<size_t>(numFaces_));
    faceBounds_.reserve(static_cast<size_t>(numFaces_));
    Build();
}

bool MeshRayTracer::FaceValid(int32_t face) const {
    const std::vector<int32_t>& idx = *indices_;
    const int64_t n = static_cast<int64_t>(vertices_->size());
    const size_t base = static_cast<size_t>(face) * 3;
    for (size_t k = 0; k < 3; ++k) {
        const int32_t i = idx[base + k];
        if (i < 0 || i >= n) return false;
    }
    return true;
}

Box3 MeshRayTracer::CalculateFaceBounds(int32_t face) const {
    if (!faceValid_[static_cast<size_t>(face)]) return Box3::Empty();
    const std::vector<int32_t>& idx = *indices_;
    const std::vector<Vec3>& vtx = *vertices_;
    const size_t base = static_cast<size_t>(face) * 3;
    const Vec3& a = vtx[static_cast<size_t>(idx[base])];
    const Vec3& b = vtx[static_cast<size_t>(idx[base + 1])];
    const Vec3& c = vtx[static_cast<size_t>(idx[base + 2])];
    return Box3(MinV(MinV(a, b), c), MaxV(MaxV(a, b), c));
}

void MeshRayTracer::Build() {
    const int32_t n = numFaces_;
    const size_t un = static_cast<size_t>(n);
    maxDepth_ = 0;
    leafNodes_ = 0;
    innerNodes_ = 0;
    invalidFaces_ = 0;
    faceBounds_.clear();
    faceValid_.assign(un, 1);
    int32_t firstInvalid = -1;
    for (int32_t f = 0; f < n; ++f) {
        faces_[static_cast<size_t>(f)] = f;
        if (!FaceValid(f)) {
            faceValid_[static_cast<size_t>(f)] = 0;
            if (invalidFaces_++ == 0) firstInvalid = f;
        }
        faceBounds_.push_back(CalculateFaceBounds(f));
    }
    if (invalidFaces_ > 0) {
        platform::Log::Errorf(
            "MeshRayTracer: {} of {} triangles use a vertex index outside 0..{} (first: triangle "
            "{}); they cannot be hit",
            invalidFaces_, n, static_cast<int64_t>(vertices_->size()) - 1, firstInvalid);
    }

    // Face boxes as lanes (x, y, z, 0) for the sweeps.
    std::vector<BoxLanes> boxes(un);
    for (size_t f = 0; f < un; ++f)
        boxes[f] = BoxLanes(faceBounds_[f]);

    // Each axis keeps the faces of every node sorted by centroid; a split
    // partitions the other two lists stably, so no node sorts again.
    // Two sets of sorted orders: a node at level L reads set L % 2 and
    // writes its children's ranges into the other set.
    std::vector<int32_t> order[2][3];
    {
        // Stable radix sort on the ordered key bits, starting from index
        // order, so equal keys stay in index order.
        std::vector<uint32_t> keys(un), keysTmp(un);
        std::vector<int32_t> tmp(un);
        for (int axis = 0; axis < 3; ++axis) {
            const FaceSorter sorter(axis, *indices_, *vertices_);
            std::vector<int32_t>& ord = order[0][axis];
            ord.resize(un);
            for (size_t f = 0; f < un; ++f) {
                ord[f] = static_cast<int32_t>(f);
                keys[f] = OrderedBits(sorter.Key(static_cast<int32_t>(f)));
            }
            for (int shift = 0; shift < 32 && un > 1; shift += 8) {
                size_t histogram[257] = {};
                for (size_t k = 0; k < un; ++k)
                    ++histogram[((keys[k] >> shift) & 0xff) + 1];
                if (histogram[((keys[0] >> shift) & 0xff) + 1] == un) continue;  // one digit only
                for (int d = 0; d < 256; ++d)
                    histogram[d + 1] += histogram[d];
                for (size_t k = 0; k < un; ++k) {
                    const size_t at = histogram[(keys[k] >> shift) & 0xff]++;
                    keysTmp[at] = keys[k];
                    tmp[at] = ord[k];
                }
                keys.swap(keysTmp);
                ord.swap(tmp);
            }
            order[1][axis].resize(un);
        }
    }

    std::vector<float> upper(un);
    std::vector<uint8_t> inFirst(un);

    struct Work {
        int32_t node, start, count, level, parentAxis;
    };
    std::vector<Work> stack;
    stack.push_back({0, 0, n, 0, -1});
    int32_t freeNode = 1;

    while (!stack.empty()) {
        const Work work = stack.back();
        stack.pop_back();
        if (nodes_.size() <= static_cast<size_t>(work.node))
            nodes_.resize(static_cast<size_t>(work.node) + 1);
        maxDepth_ = std::max(maxDepth_, work.level + 1);

        const size_t start = static_cast<size_t>(work.start);
        const size_t count = static_cast<size_t>(work.count);
        std::vector<int32_t>* const read = order[work.level & 1];
        std::vector<int32_t>* const write = order[(work.level & 1) ^ 1];

        AABBNode& node = nodes_[static_cast<size_t>(work.node)];
        node.Level = work.level;
        if (work.count <= kMaxLeafFaces) {
            // A leaf keeps its parent's order (the root leaf index order).
            if (work.parentAxis >= 0) {
                const int32_t* from = read[work.parentAxis].data() + start;
                std::copy(from, from + count, faces_.begin() + static_cast<std::ptrdiff_t>(start));
            }
            BoxLanes bounds;
            for (size_t k = 0; k < count; ++k)
                bounds.Grow(boxes[static_cast<size_t>(faces_[start + k])]);
            node.Bounds = bounds.ToBox();
            node.FaceStart = work.start;
            node.FaceCount = work.count;
            ++leafNodes_;
            continue;
        }
        ++innerNodes_;

        // Surface-area heuristic over the three sorted orders. The lower box
        // of candidate i covers faces 0..i, upper[i] faces i..n-1; ties go to
        // the later candidate and the later axis.
        float bestCost = kInf;
        int bestAxis = 0;
        size_t bestIndex = 0;
        const float fn = static_cast<float>(work.count);
        for (int axis = 0; axis < 3; ++axis) {
            const int32_t* ord = read[axis].data() + start;
            BoxLanes hi;
            for (size_t k = count; k-- > 0;) {
                hi.Grow(boxes[static_cast<size_t>(ord[k])]);
                upper[k] = hi.SurfaceArea();
            }
            if (axis == 0) node.Bounds = hi.ToBox();  // every face of the node
            const float inv = 1.f / upper[0];
            BoxLanes lo;
            for (size_t i = 0; i + 1 < count; ++i) {
                lo.Grow(boxes[static_cast<size_t>(ord[i])]);
                const float fi = static_cast<float>(i);
                const float cost =
                    0.125f + lo.SurfaceArea() * inv * fi + upper[i] * inv * (fn - fi);
                if (cost <= bestCost) {
                    bestCost = cost;
                    bestAxis = axis;
                    bestIndex = i;
                }
            }
        }
        const size_t split = bestIndex + 1;

        // The children's ranges of the best order are its two halves; the
        // other orders are partitioned stably to match.
        const int32_t* best = read[bestAxis].data() + start;
        std::copy(best, best + count, write[bestAxis].begin() + static_cast<std::ptrdiff_t>(start));
        for (size_t k = 0; k < count; ++k)
            inFirst[static_cast<size_t>(best[k])] = k < split;
        for (int axis = 0; axis < 3; ++axis) {
            if (axis == bestAxis) continue;
            const int32_t* from = read[axis].data() + start;
            int32_t* to = write[axis].data() + start;
            size_t a = 0, b = split;
            for (size_t k = 0; k < count; ++k) {
                const int32_t f = from[k];
                to[inFirst[static_cast<size_t>(f)] ? a++ : b++] = f;
            }
        }

        const int32_t children = freeNode;
        freeNode += 2;
        node.Children = children;
        node.FaceCount = -1;
        const int32_t isplit = static_cast<int32_t>(split);
        // The first child's subtree is built (and numbered) before the second's.
        stack.push_back(
            {children + 1, work.start + isplit, work.count - isplit, work.level + 1, bestAxis});
        stack.push_back({children, work.start, isplit, work.level + 1, bestAxis});
    }

    // Traversal data: inner nodes in node order, leaves as batch ranges.
    batches_.clear();
    std::vector<int32_t> refs(nodes_.size());
    int32_t inner = 0;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const AABBNode& node = nodes_[i];
        if (!node.IsLeaf()) {
            refs[i] = inner++;
            continue;
        }
        const int32_t first = static_cast<int32_t>(batches_.size());
        const int32_t count = (node.FaceCount + 3) / 4;
        refs[i] = -1 - (2 * first + std::max(count, 1) - 1);
        for (int32_t k = 0; k < node.FaceCount; k += 4) {
            TriBatch& batch = batches_.emplace_back();
            for (int lane = 0; lane < 4; ++lane) {
                // NaN makes every test fail, so padding and bad triangles
                // need no branch.
                Vec3 a(nan), e1(nan), e2(nan), n(nan);
                int32_t f = 0;
                if (k + lane < node.FaceCount) {
                    f = faces_[static_cast<size_t>(node.FaceStart + k + lane)];
                    if (faceValid_[static_cast<size_t>(f)]) {
                        const size_t base = static_cast<size_t>(f) * 3;
                        a = (*vertices_)[static_cast<size_t>((*indices_)[base])];
                        e1 = Sub((*vertices_)[static_cast<size_t>((*indices_)[base + 1])], a);
                        e2 = Sub((*vertices_)[static_cast<size_t>((*indices_)[base + 2])], a);
                        n = Cross(e1, e2);
                    }
                }
                for (int axis = 0; axis < 3; ++axis) {
                    batch.a[axis][lane] = a[axis];
                    batch.e1[axis][lane] = e1[axis];
                    batch.e2[axis][lane] = e2[axis];
                    batch.n[axis][lane] = n[axis];
                }
                batch.face[lane] = f;
            }
        }
    }
    // The empty mesh's root leaf has no batch; give it one that never hits.
    if (batches_.empty()) {
        TriBatch& batch = batches_.emplace_back();
        for (int axis = 0; axis < 3; ++axis)
            for (int lane = 0; lane < 4; ++lane)
                batch.a[axis][lane] = batch.e1[axis][lane] = batch.e2[axis][lane] =
                    batch.n[axis][lane] = nan;
        for (int lane = 0; lane < 4; ++lane)
            batch.face[lane] = 0;
    }
    rootRef_ = refs[0];
    traceNodes_.assign(static_cast<size_t>(inner), TraceNode{});
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const AABBNode& node = nodes_[i];
        if (node.IsLeaf()) continue;
        TraceNode& tn = traceNodes_[static_cast<size_t>(refs[i])];
        for (int c = 0; c < 2; ++c) {
            const size_t child = static_cast<size_t>(node.Children + c);
            const Box3& b = nodes_[child].Bounds;
            for (int a = 0; a < 3; ++a) {
                tn.box[3 * c + a] = b.Min[a];
                tn.box[6 + 3 * c + a] = b.Max[a];
            }
            tn.child[c] = refs[child];
        }
    }
}

std::span<const int32_t> MeshRayTracer::FacesOf(const AABBNode& node) const {
    if (!node.IsLeaf()) return {};
    return std::span<const int32_t>(faces_).subspan(static_cast<size_t>(node.FaceStart),
                                                    static_cast<size_t>(node.FaceCount));
}

std::vector<Box3> MeshRayTracer::GetBounds(int32_t level) const {
    std::vector<Box3> result;
    for (const AABBNode& node : nodes_)
        if (level == -1 || node.Level == level) result.push_back(node.Bounds);
    return result;
}

bool MeshRayTracer::IntersectRayTriTwoSided(const Vec3& p, const Vec3& dir, const Vec3& a,
                                            const Vec3& b, const Vec3& c, float& t, float& u,
                                            float& v, float& w, float& sign) {
    const Vec3 ab = Sub(b, a);
    const Vec3 ac = Sub(c, a);
    const Vec3 n = Cross(ab, ac);
    const float d = -Dot(dir, n);
    const float ood = 1.f / d;
    const Vec3 ap = Sub(p, a);
    t = Dot(ap, n) * ood;
    if (t < 0.f) return false;
    const Vec3 e = Cross(-dir, ap);
    v = Dot(ac, e) * ood;
    if (v < 0.f || v > 1.f) return false;
    w = -Dot(ab, e) * ood;
    if (w < 0.f) return false;
    if (v + w > 1.f) return false;
    u = 1.f - v - w;
    sign = d;
    return true;
}

bool MeshRayTracer::IntersectRayAABB(const Vec3& start, const Vec3& dir, const Vec3& min,
                                     const Vec3& max, float& t) {
    const float mn[3] = {min.x, min.y, min.z};
    const float mx[3] = {max.x, max.y, max.z};
    return SlabTest(start, dir, mn, mx, t);
}

MeshRay MeshRayTracer::TraceRay(const Vec3& start, const Vec3& dir) const {
    const RayLanes r(start, dir);
    MeshRay ray;
    ray.distance = kInf;

    // Far children wait here with their entry distance; depth-first order
    // matches visiting the nearer subtree completely before the farther one.
    struct Pending {
        int32_t node;
        float entry;
    };
    constexpr int kInline = 64;
    Pending inlineStack[kInline];
    std::vector<Pending> heapStack;
    Pending* stack = inlineStack;
    if (maxDepth_ > kInline) {
        heapStack.resize(static_cast<size_t>(maxDepth_));
        stack = heapStack.data();
    }
    int top = 0;

    int32_t ref = rootRef_;
    for (;;) {
        if (ref < 0) {
            const int32_t code = -1 - ref;
            const TriBatch* batch = batches_.data() + (code >> 1);
            TestBatchLanes(batch[0], r, ray);
            if (code & 1) TestBatchLanes(batch[1], r, ray);
        } else {
            const TraceNode& node = traceNodes_[static_cast<size_t>(ref)];
            const float d0 = EntryLanes(r, node.box, node.box + 6);
            const float d1 = EntryLanes(r, node.box + 3, node.box + 9);
            int32_t nearRef = node.child[0], farRef = node.child[1];
            float nearEntry = d0, farEntry = d1;
            if (d1 < d0) {
                std::swap(nearRef, farRef);
                std::swap(nearEntry, farEntry);
            }
            if (farEntry < ray.distance) stack[top++] = {farRef, farEntry};
            if (nearEntry < ray.distance) {
                ref = nearRef;
                continue;
            }
        }
        // Next pending child still closer than the best hit.
        bool found = false;
        while (top > 0) {
            const Pending p = stack[--top];
            if (p.entry < ray.distance) {
                ref = p.node;
                found = true;
                break;
            }
        }
        if (!found) break;
    }
    ray.hit = ray.distance != kInf;
    return ray;
}

MeshRay MeshRayTracer::TraceRaySlow(const Vec3& start, const Vec3& dir) const {
    MeshRay ray;
    ray.u = ray.v = ray.w = ray.faceSign = ray.distance = kInf;
    ray.faceIndex = 0;
    float best = kInf;
    const std::vector<int32_t>& idx = *indices_;
    const std::vector<Vec3>& vtx = *vertices_;
    for (int32_t f = 0; f < numFaces_; ++f) {
        if (!faceValid_[static_cast<size_t>(f)]) continue;
        const size_t base = static_cast<size_t>(f) * 3;
        float t, u, v, w, sign;
        if (!IntersectRayTriTwoSided(start, dir, vtx[static_cast<size_t>(idx[base])],
                                     vtx[static_cast<size_t>(idx[base + 1])],
                                     vtx[static_cast<size_t>(idx[base + 2])], t, u, v, w, sign))
            continue;
        if (t < best) {
            best = t;
            ray.hit = true;
            ray.distance = t;
            ray.u = u;
            ray.v = v;
            ray.w = w;
            ray.faceSign = sign;
            ray.faceIndex = f;
        }
    }
    return ray;
}

}  // namespace Gameplay::CuttingSystem
