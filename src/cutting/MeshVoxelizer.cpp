#include "cutting/MeshVoxelizer.h"

#include "cutting/MeshRayTracer.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace Gameplay::CuttingSystem {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The ray direction and its negation as MeshRayTracer spreads them over
// lanes. The zeros are kept as operands, not folded away: 0 * n and -0 * x
// are what the tracer computes (NaN for a non-finite n, the sign of a zero).
constexpr float kDirX = 0.f, kDirY = 0.f, kDirZ = 1.f;
constexpr float kNegX = -kDirX, kNegY = -kDirY, kNegZ = -kDirZ;

// Beyond this, differences and products of coordinates could overflow and
// the triangle's inside test would start to depend on the ray's height.
constexpr float kLargest = 1073741824.f;  // 2^30

// A triangle whose box holds at most this many column centres has them all
// tested; a larger one is cut into rows first, which costs more per row but
// keeps a long thin triangle across the grid from testing its whole box.
constexpr int32_t kBoxTests = 48;

// Per triangle, the parts of the +z hit test that do not depend on the
// column, computed as MeshRayTracer computes them.
struct Face {
    Vec3 a, e1, e2;  // first vertex, b - a, c - a
    Vec3 n;          // e1 x e2
    float ood;       // 1 / -(dir . n)
};
// One triangle under one column: t = (pxy + (start.z - az) * nz) * ood.
struct Crossing {
    float pxy;  // (start - a).x * n.x + (start - a).y * n.y
    float az, nz, ood;
};

// The scatter's working lists. One set per thread, reused by every
// voxelizer on it: allocating them per call cost as much as the scatter at
// small grids, and keeping a set in every voxelizer would hold its memory
// for each grid's life. It keeps the capacity of the largest grid so far.
struct Scratch {
    std::vector<Face> faces;
    std::vector<float> centreX, centreY;
    std::vector<int32_t> pendingColumn;
    std::vector<Crossing> pending;
    std::vector<int32_t> columnStart;
    std::vector<Crossing> crossings;
};

int32_t NonNegative(int32_t value, const char* name) {
    if (value >= 0) return value;
    platform::Log::Errorf("MeshVoxelizer: {} {} is negative; using 0", name, value);
    return 0;
}

bool Small(const Vec3& p) {
    return std::fabs(p.x) < kLargest && std::fabs(p.y) < kLargest && std::fabs(p.z) < kLargest;
}

// The inside half of MeshRayTracer's hit test for +z rays from (x, y[k],
// z), k = 0..3, with the tracer's operations in its order, lane by lane;
// bit k of the result is set when centre k is inside the triangle. For
// finite coordinates the height z only changes the signs of zeros here,
// never the answer, so a column's triangles can be found once for all its
// steps.
typedef float F4 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));

inline F4 Splat(float x) {
    return F4{x, x, x, x};
}

template <class Face>
int CoversFour(const Face& f, float x, const float* y, float z) {
    F4 sy;
    std::memcpy(&sy, y, sizeof sy);
    const float apx = x - f.a.x, apz = z - f.a.z;
    const F4 apy = sy - Splat(f.a.y);
    const F4 ex = Splat(kNegY * apz) - Splat(kNegZ) * apy;
    const float ey = kNegZ * apx - kNegX * apz;
    const F4 ez = Splat(kNegX) * apy - Splat(kNegY * apx);
    const F4 v = (Splat(f.e2.x) * ex + Splat(f.e2.y * ey) + Splat(f.e2.z) * ez) * Splat(f.ood);
    const F4 w = -(Splat(f.e1.x) * ex + Splat(f.e1.y * ey) + Splat(f.e1.z) * ez) * Splat(f.ood);
    const F4 zero = Splat(0.f), one = Splat(1.f);
    const I4 ok = ~(v < zero) & ~(v > one) & ~(w < zero) & ~(v + w > one);
#if defined(__SSE__)
    return _mm_movemask_ps(reinterpret_cast<__m128>(ok));
#else
    return (ok[0] & 1) | (ok[1] & 2) | (ok[2] & 4) | (ok[3] & 8);
#endif
}

// The column centres along one axis, a non-decreasing list, and the index
// range [first, last] of the centres within [lo, hi] (first > last when
// none is). The centres are nearly evenly spaced, so the range is guessed
// from the spacing and then corrected against the list itself.
struct Centres {
    std::span<const float> at;
    double origin, perUnit;  // the first centre, 1 / the spacing

    int32_t Guess(double v) const {
        const double g = std::ceil((v - origin) * perUnit);
        const double n = static_cast<double>(at.size());
        return static_cast<int32_t>(g > 0.0 ? (g < n ? g : n) : 0.0);  // NaN gives 0
    }
    // First index whose centre is >= v (or > v when `strictly`).
    int32_t First(double v, bool strictly) const {
        const int32_t n = static_cast<int32_t>(at.size());
        auto before = [&](int32_t i) {
            const double c = at[static_cast<size_t>(i)];
            return strictly ? c <= v : c < v;
        };
        int32_t i = Guess(v);
        while (i > 0 && !before(i - 1))
            --i;
        while (i < n && before(i))
            ++i;
        return i;
    }
    void Within(double lo, double hi, int32_t& first, int32_t& last) const {
        first = First(lo, false);
        last = First(hi, true) - 1;
    }
};

// A superset of the column centres where CoversFour holds for one triangle, as
// three half-planes in x-y. With X, Y the centre minus vertex a (in double)
// and s the sign of d = -(dir . n), the inside test needs, up to rounding,
//   s * Nv >= 0, s * Nw >= 0 and s * (Nv + Nw) <= |d|,
//   Nv = e2.x * Y - e2.y * X, Nw = e1.y * X - e1.x * Y
// (v = Nv / d, w = Nw / d). Each half-plane is widened by `slack`, far more
// than the test's float rounding (a few units of 2^-24 of the terms), so
// no covered centre is left out; CoversFour then decides each one exactly.
struct Footprint {
    double ax, ay, acx, acy, abx, aby, s, d, slack;
    // The three half-planes as alpha * Y >= beta = p * X + q, with 1 / alpha
    // (0 for alpha = 0).
    double alpha[3], inv[3], p[3], q[3];

    void Prepare() {
        alpha[0] = s * acx;
        p[0] = s * acy;
        q[0] = -slack;
        alpha[1] = -s * abx;
        p[1] = -s * aby;
        q[1] = -slack;
        // s * (Nv + Nw) <= d + slack, turned round.
        alpha[2] = -s * (acx - abx);
        p[2] = -s * (acy - aby);
        q[2] = -(d + slack);
        for (int k = 0; k < 3; ++k)
            inv[k] = alpha[k] != 0.0 ? 1.0 / alpha[k] : 0.0;
    }

    // The centres' Y range on the row at X, as [lo, hi] around vertex a.
    bool RowSpan(double X, double& lo, double& hi) const {
        lo = -std::numeric_limits<double>::infinity();
        hi = std::numeric_limits<double>::infinity();
        for (int k = 0; k < 3; ++k) {
            const double beta = p[k] * X + q[k];
            if (alpha[k] > 0.0)
                lo = std::max(lo, beta * inv[k]);
            else if (alpha[k] < 0.0)
                hi = std::min(hi, beta * inv[k]);
            else if (beta > 0.0)
                return false;
        }
        return lo <= hi;
    }

    // The box of the widened triangle (its corners mapped back from
    // (s * Nv, s * Nw)) around vertex a; false when it is unbounded
    // (collinear in x-y).
    bool Box(double& x0, double& x1, double& y0, double& y1) const {
        const double det = acy * abx - acx * aby;
        if (det == 0.0 || !std::isfinite(det)) return false;
        const double perDet = 1.0 / det;
        const double corners[3][2] = {
            {-slack, -slack}, {-slack, d + 2 * slack}, {d + 2 * slack, -slack}};
        x0 = y0 = std::numeric_limits<double>::infinity();
        x1 = y1 = -x0;
        for (const auto& c : corners) {
            const double nv = s * c[0], nw = s * c[1];
            const double X = (-abx * nv - acx * nw) * perDet;
            const double Y = (-aby * nv - acy * nw) * perDet;
            x0 = std::min(x0, X);
            x1 = std::max(x1, X);
            y0 = std::min(y0, Y);
            y1 = std::max(y1, Y);
        }
        // The corners' own rounding.
        const double padX = 1e-9 * (std::fabs(x0) + std::fabs(x1)) + 1e-30;
        const double padY = 1e-9 * (std::fabs(y0) + std::fabs(y1)) + 1e-30;
        x0 -= padX;
        x1 += padX;
        y0 -= padY;
        y1 += padY;
        return std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1);
    }
};

}  // namespace

MeshVoxelizer::MeshVoxelizer(int32_t width, int32_t height, int32_t depth)
    : width_(NonNegative(width, "width")),
      height_(NonNegative(height, "height")),
      depth_(NonNegative(depth, "depth")),
      voxels_(
          static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(depth_),
          0) {}

int32_t MeshVoxelizer::Voxel(int32_t x, int32_t y, int32_t z) const {
    if (x < 0 || y < 0 || z < 0 || x >= width_ || y >= height_ || z >= depth_) return 0;
    return voxels_[(static_cast<size_t>(x) * static_cast<size_t>(height_) +
                    static_cast<size_t>(y)) *
                       static_cast<size_t>(depth_) +
                   static_cast<size_t>(z)];
}

const std::vector<Box3>& MeshVoxelizer::Bounds() const {
    if (!boundsBuilt_) {
        bounds_ = MeshRayTracer(meshVertices_, meshIndices_).GetBounds(-1);
        boundsBuilt_ = true;
    }
    return bounds_;
}

void MeshVoxelizer::Voxelize(const std::vector<Vec3>& vertices, const std::vector<int32_t>& indices,
                             const Box3& bounds) {
    std::fill(voxels_.begin(), voxels_.end(), 0);
    meshVertices_.assign(vertices.begin(), vertices.end());
    meshIndices_.assign(indices.begin(), indices.end());
    boundsBuilt_ = false;

    const Vec3 size = bounds.Size();
    const Vec3 unit(size.x / static_cast<float>(width_), size.y / static_cast<float>(height_),
                    size.z / static_cast<float>(depth_));
    if (width_ < 1) return;
    // Without depth there is nothing to walk (see the header).
    if (depth_ < 1 || !(size.z > 0.f) || !(unit.z > 0.f)) return;

    writes_ = static_cast<uint32_t>(count_);
    if (!ScatterAndWalk(vertices, indices, bounds, unit))
        WalkWithTracer(vertices, indices, bounds, unit);
    count_ = static_cast<int32_t>(writes_);
}

template <class Trace>
void MeshVoxelizer::WalkColumn(int32_t* column, const Box3& bounds, const Vec3& unit,
                               Trace&& trace) {
    const float step = bounds.Size().z * 1e-7f;
    const float lastLayer = static_cast<float>(depth_ - 1);
    float z = bounds.Min.z;
    bool inside = false;
    float t;
    while (trace(z, t)) {
        if (inside) {
            // Truncated in float: a stretch far above the box must not wrap
            // around an int conversion.
            const float z0 = std::trunc((z - bounds.Min.z) / unit.z);
            const float z1 = std::trunc(std::min((z + t - bounds.Min.z) / unit.z, lastLayer));
            if (z0 <= z1 && z1 >= 0.f) {
                const int32_t from = static_cast<int32_t>(std::max(z0, 0.f));
                const int32_t to = static_cast<int32_t>(z1);
                for (int32_t k = from; k <= to; ++k)
                    column[k] = 1;
                writes_ += static_cast<uint32_t>(to - from + 1);
            }
        }
        inside = !inside;
        const float hitZ = z + t;
        float next = hitZ + step;
        if (!(next > hitZ)) next = std::nextafter(hitZ, kInf);
        z = next;
    }
}

void MeshVoxelizer::WalkWithTracer(const std::vector<Vec3>& vertices,
                                   const std::vector<int32_t>& indices, const Box3& bounds,
                                   const Vec3& unit) {
    const MeshRayTracer tracer(vertices, indices);
    const Vec3 dir(0.f, 0.f, 1.f);
    for (int32_t x = 0; x < width_; ++x)
        for (int32_t y = 0; y < height_; ++y) {
            const float sx = bounds.Min.x + static_cast<float>(x) * unit.x + unit.x / 2.f;
            const float sy = bounds.Min.y + static_cast<float>(y) * unit.y + unit.y / 2.f;
            int32_t* column =
                voxels_.data() +
                (static_cast<size_t>(x) * static_cast<size_t>(height_) + static_cast<size_t>(y)) *
                    static_cast<size_t>(depth_);
            WalkColumn(column, bounds, unit, [&](float z, float& t) {
                const MeshRay ray = tracer.TraceRay(Vec3(sx, sy, z), dir);
                t = ray.distance;
                return ray.hit;
            });
        }
}

bool MeshVoxelizer::ScatterAndWalk(const std::vector<Vec3>& vertices,
                                   const std::vector<int32_t>& indices, const Box3& bounds,
                                   const Vec3& unit) {
    if (!(unit.x > 0.f) || !(unit.y > 0.f) || !Small(bounds.Min) || !Small(bounds.Max) ||
        !std::isfinite(unit.x) || !std::isfinite(unit.y) || !std::isfinite(unit.z))
        return false;
    if (height_ < 1) return true;

    // The triangles that can be hit at all. One with d = 0 (edge-on to the
    // ray) or d NaN (a non-finite corner) never is: its t is never a finite
    // number >= 0.
    static thread_local Scratch scratch;
    std::vector<Face>& faces = scratch.faces;
    faces.clear();
    const size_t faceCount = indices.size() / 3;
    const int64_t vertexCount = static_cast<int64_t>(vertices.size());
    int32_t invalid = 0, firstInvalid = -1;
    for (size_t f = 0; f < faceCount; ++f) {
        const int32_t i0 = indices[3 * f], i1 = indices[3 * f + 1], i2 = indices[3 * f + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount ||
            i2 >= vertexCount) {
            if (invalid++ == 0) firstInvalid = static_cast<int32_t>(f);
            continue;
        }
        const Vec3& a = vertices[static_cast<size_t>(i0)];
        const Vec3& b = vertices[static_cast<size_t>(i1)];
        const Vec3& c = vertices[static_cast<size_t>(i2)];
        Face face;
        face.a = a;
        face.e1 = Vec3(b.x - a.x, b.y - a.y, b.z - a.z);
        face.e2 = Vec3(c.x - a.x, c.y - a.y, c.z - a.z);
        const Vec3& e1 = face.e1;
        const Vec3& e2 = face.e2;
        face.n =
            Vec3(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
        const float d = -(kDirX * face.n.x + kDirY * face.n.y + kDirZ * face.n.z);
        if (d == 0.f || std::isnan(d)) continue;
        if (!Small(a) || !Small(b) || !Small(c)) return false;
        face.ood = 1.f / d;
        // A projected area this small (below 2^-126) makes 1 / d infinite,
        // and the inside test then also passes on lines through the corner.
        if (!std::isfinite(face.ood)) return false;
        faces.push_back(face);
    }
    if (invalid > 0)
        platform::Log::Errorf(
            "MeshVoxelizer: {} of {} triangles use a vertex index outside 0..{} (first: triangle "
            "{}); they cannot be hit",
            invalid, faceCount, vertexCount - 1, firstInvalid);

    // Column centres, as the walk computes them.
    std::vector<float>& centreX = scratch.centreX;
    centreX.resize(static_cast<size_t>(width_));
    // Three more for the last group of four (never counted as covered).
    std::vector<float>& centreY = scratch.centreY;
    centreY.resize(static_cast<size_t>(height_) + 3);
    for (int32_t x = 0; x < width_; ++x)
        centreX[static_cast<size_t>(x)] =
            bounds.Min.x + static_cast<float>(x) * unit.x + unit.x / 2.f;
    for (int32_t y = 0; y < height_; ++y)
        centreY[static_cast<size_t>(y)] =
            bounds.Min.y + static_cast<float>(y) * unit.y + unit.y / 2.f;
    std::fill(centreY.end() - 3, centreY.end(), centreY[static_cast<size_t>(height_) - 1]);

    const Centres columnsX{centreX, centreX.front(), 1.0 / static_cast<double>(unit.x)};
    const Centres columnsY{std::span<const float>(centreY).first(static_cast<size_t>(height_)),
                           centreY.front(), 1.0 / static_cast<double>(unit.y)};

    // Scatter: every triangle onto the columns it covers.
    // Filled up to `used`, grown in steps; a closed mesh crosses most
    // columns twice. Entries past `used` are left from earlier calls.
    const size_t columns = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    std::vector<int32_t>& pendingColumn = scratch.pendingColumn;
    std::vector<Crossing>& pending = scratch.pending;
    if (pending.size() < 2 * columns + 64) pending.resize(2 * columns + 64);
    pendingColumn.resize(pending.size());
    size_t used = 0;
    const float startZ = bounds.Min.z;
    for (const Face& f : faces) {
        Footprint fp;
        fp.ax = f.a.x;
        fp.ay = f.a.y;
        fp.acx = f.e2.x;
        fp.acy = f.e2.y;
        fp.abx = f.e1.x;
        fp.aby = f.e1.y;
        const double d = -static_cast<double>(f.n.z);
        fp.s = d > 0.0 ? 1.0 : -1.0;
        fp.d = std::fabs(d);
        const double rx =
            std::max(std::fabs(centreX.front() - fp.ax), std::fabs(centreX.back() - fp.ax));
        const double ry = std::max(std::fabs(centreY.front() - fp.ay),
                                   std::fabs(centreY.back() - fp.ay));  // the last centre
        const double edges =
            std::fabs(fp.acx) + std::fabs(fp.acy) + std::fabs(fp.abx) + std::fabs(fp.aby);
        fp.slack = 0x1p-16 * ((std::fabs(fp.acx) + std::fabs(fp.abx)) * ry +
                              (std::fabs(fp.acy) + std::fabs(fp.aby)) * rx + fp.d) +
                   0x1p-40 * edges * (std::fabs(fp.ax) + std::fabs(fp.ay)) +
                   0x1p-120 * (1.0 + fp.d);

        int32_t x0 = 0, x1 = width_ - 1, y0 = 0, y1 = height_ - 1;
        if (double bx0, bx1, by0, by1; fp.Box(bx0, bx1, by0, by1)) {
            columnsX.Within(fp.ax + bx0, fp.ax + bx1, x0, x1);
            columnsY.Within(fp.ay + by0, fp.ay + by1, y0, y1);
        }
        if (x0 > x1 || y0 > y1) continue;
        // Tests the centres y0..y1 of row x, four at a time.
        auto row = [&](int32_t x, int32_t y0, int32_t y1) {
            const float sx = centreX[static_cast<size_t>(x)];
            const float apx = sx - f.a.x;
            for (int32_t y = y0; y <= y1; y += 4) {
                int bits = CoversFour(f, sx, centreY.data() + y, startZ);
                if (y1 - y < 3) bits &= (1 << (y1 - y + 1)) - 1;
                if (bits == 0) continue;
                if (pending.size() < used + 4) {
                    pending.resize(2 * pending.size());
                    pendingColumn.resize(pending.size());
                }
                for (; bits != 0; bits &= bits - 1) {
                    const int32_t at = y + __builtin_ctz(static_cast<unsigned>(bits));
                    const float apy = centreY[static_cast<size_t>(at)] - f.a.y;
                    pendingColumn[used] = x * height_ + at;
                    pending[used++] = {apx * f.n.x + apy * f.n.y, f.a.z, f.n.z, f.ood};
                }
            }
        };
        if ((x1 - x0 + 1) * (y1 - y0 + 1) <= kBoxTests) {
            // Small: every centre of the box.
            for (int32_t x = x0; x <= x1; ++x)
                row(x, y0, y1);
            continue;
        }
        // Large (or a sliver across the grid): row by row.
        fp.Prepare();
        for (int32_t x = x0; x <= x1; ++x) {
            double lo, hi;
            if (!fp.RowSpan(static_cast<double>(centreX[static_cast<size_t>(x)]) - fp.ax, lo, hi))
                continue;
            int32_t r0, r1;
            columnsY.Within(fp.ay + lo, fp.ay + hi, r0, r1);
            row(x, std::max(r0, y0), std::min(r1, y1));
        }
    }

    // Group by column (counting sort, stable).
    std::vector<int32_t>& columnStart = scratch.columnStart;  // column c: [start[c], start[c + 1])
    columnStart.assign(columns + 1, 0);
    for (size_t k = 0; k < used; ++k)
        ++columnStart[static_cast<size_t>(pendingColumn[k]) + 1];
    for (size_t c = 0; c < columns; ++c)
        columnStart[c + 1] += columnStart[c];
    std::vector<Crossing>& crossings = scratch.crossings;
    if (crossings.size() < used) crossings.resize(used);
    {
        // columnStart[c] runs up to its column's end while filling, then
        // the shift below puts the starts back.
        for (size_t k = 0; k < used; ++k)
            crossings[static_cast<size_t>(columnStart[static_cast<size_t>(pendingColumn[k])]++)] =
                pending[k];
        for (size_t c = columns; c > 0; --c)
            columnStart[c] = columnStart[c - 1];
        columnStart[0] = 0;
    }

    // Walk: each step takes the closest hit at or above the start among the
    // column's triangles. Columns with none miss at once and stay 0.
    for (size_t c = 0; c < columns; ++c) {
        const Crossing* first = crossings.data() + columnStart[c];
        const Crossing* last = crossings.data() + columnStart[c + 1];
        if (first == last) continue;
        WalkColumn(voxels_.data() + c * static_cast<size_t>(depth_), bounds, unit,
                   [first, last](float z, float& t) {
                       float best = kInf;
                       for (const Crossing* k = first; k != last; ++k) {
                           const float apz = z - k->az;
                           const float tk = (k->pxy + apz * k->nz) * k->ood;
                           if (tk < best && !(tk < 0.f)) best = tk;
                       }
                       t = best;
                       return best != kInf;
                   });
    }
    return true;
}

}  // namespace Gameplay::CuttingSystem
