/*
 * Measures and tests axis-aligned boxes: area, corners, overlap, containment, snapping to a corner
 * and a segment test. No method keeps state or puts the bounds in order, so apart from the empty
 * box the answers make sense only while Min <= Max on every axis.
 */
#include "cutting/Box3.h"

#include <cmath>
#include <limits>

namespace Gameplay::CuttingSystem {

Box3 Box3::Empty() {
    // Until something is added, Size is -inf and Center is NaN, so neither may be used yet.
    constexpr float inf = std::numeric_limits<float>::infinity();
    return Box3(Vec3(inf), Vec3(-inf));
}

float Box3::SurfaceArea() const {
    const float w = Width();
    const float h = Height();
    const float d = Depth();
    return 2.f * (w * d + w * h + h * d);
}

void Box3::GetCorners(std::vector<Vec3>& corners) const {
    if (corners.size() < 8) corners.resize(8);
    corners[0] = Vec3(Min.x, Min.y, Min.z);
    corners[1] = Vec3(Min.x, Min.y, Max.z);
    corners[2] = Vec3(Max.x, Min.y, Max.z);
    corners[3] = Vec3(Max.x, Min.y, Min.z);
    corners[4] = Vec3(Min.x, Max.y, Min.z);
    corners[5] = Vec3(Min.x, Max.y, Max.z);
    corners[6] = Vec3(Max.x, Max.y, Max.z);
    corners[7] = Vec3(Max.x, Max.y, Min.z);
}

void Box3::GetCorners(std::vector<Vec4>& corners) const {
    if (corners.size() < 8) corners.resize(8);
    corners[0] = Vec4(Min.x, Min.y, Min.z, 1.f);
    corners[1] = Vec4(Min.x, Min.y, Max.z, 1.f);
    corners[2] = Vec4(Max.x, Min.y, Max.z, 1.f);
    corners[3] = Vec4(Max.x, Min.y, Min.z, 1.f);
    corners[4] = Vec4(Min.x, Max.y, Min.z, 1.f);
    corners[5] = Vec4(Min.x, Max.y, Max.z, 1.f);
    corners[6] = Vec4(Max.x, Max.y, Max.z, 1.f);
    corners[7] = Vec4(Max.x, Max.y, Min.z, 1.f);
}

bool Box3::Intersects(const Box3& a) const {
    // One axis with a gap is enough to part the boxes. The comparisons are strict, so a shared
    // face at x = 1 still counts as overlap.
    if (Max.x < a.Min.x || a.Max.x < Min.x) return false;
    if (Max.y < a.Min.y || a.Max.y < Min.y) return false;
    if (Max.z < a.Min.z || a.Max.z < Min.z) return false;
    return true;
}

bool Box3::Contains(const Vec3& p) const {
    return Min.x <= p.x && p.x <= Max.x && Min.y <= p.y && p.y <= Max.y && Min.z <= p.z &&
           p.z <= Max.z;
}

namespace {

float ClosestOnAxis(float p, float min, float max) {
    if (p < min) return min;
    if (p > max) return max;
    // With bounds 0 and 4, p = 1 gives 0, p = 2 gives 4, and p = 9 has already been cut to 4
    // above.
    return (p - min < (max - min) / 2.f) ? min : max;
}

}  // namespace

Vec3 Box3::Closest(const Vec3& p) const {
    return Vec3(ClosestOnAxis(p.x, Min.x, Max.x), ClosestOnAxis(p.y, Min.y, Max.y),
                ClosestOnAxis(p.z, Min.z, Max.z));
}

bool Box3::Intersects(const Vec3& p1, const Vec3& p2) const {
    // Slack for the cross-axis tests only, where a segment parallel to an
    // axis makes both sides zero.
    constexpr float eps = 1e-12f;
    // The test runs relative to the box centre with half sizes. For a box from 0 to 2 and a
    // segment from 3 to 5 on x, c = 1, e = 1, m = 3 and ad = 1; 3 > 2, so they are apart.
    const Vec3 c = Center();
    const Vec3 e = Size() / 2.f;
    const Vec3 m = (p1 + p2) / 2.f - c;
    const Vec3 d = (p2 - p1) / 2.f;
    const Vec3 ad(std::fabs(d.x), std::fabs(d.y), std::fabs(d.z));

    if (std::fabs(m.x) > ad.x + e.x) return false;
    if (std::fabs(m.y) > ad.y + e.y) return false;
    if (std::fabs(m.z) > ad.z + e.z) return false;
    // These three axes are the cross products of the segment with x, y and z; they catch a segment
    // that slants past an edge although all three ranges overlap. For a box from -1 to 1 and a
    // segment from (3, 0) to (0, 3), the z test compares 4.5 with 3 and reports a miss.
    if (std::fabs(d.y * m.z - d.z * m.y) > e.y * ad.z + e.z * ad.y + eps) return false;
    if (std::fabs(d.z * m.x - d.x * m.z) > e.x * ad.z + e.z * ad.x + eps) return false;
    if (std::fabs(d.x * m.y - d.y * m.x) > e.x * ad.y + e.y * ad.x + eps) return false;
    return true;
}

}  // namespace Gameplay::CuttingSystem
