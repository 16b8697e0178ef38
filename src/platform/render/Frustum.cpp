/*
 * Turns a view-projection matrix into six inward-facing planes and tests boxes and points against
 * them using a box's centre and half sizes, without visiting its corners.
 */
#include "platform/render/Frustum.h"

#include <cmath>

namespace platform {

Frustum Frustum::FromMatrix(const Mat4& m) {
    // glm indexes columns first, so a row is gathered across all four.
    const auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Frustum f;
    // Inside means -w <= x <= w in clip space, hence row 3 plus or minus row 0.
    f.planes[0] = r3 + r0;
    f.planes[1] = r3 - r0;
    f.planes[2] = r3 + r1;
    f.planes[3] = r3 - r1;
    f.planes[4] = r3 + r2;
    f.planes[5] = r3 - r2;
    for (Vec4& p : f.planes) {
        const float l = glm::length(Vec3(p));
        if (l > 0) p /= l;
    }
    return f;
}

Frustum::Result Frustum::Classify(const Bounds& b) const {
    Result r = Result::Inside;
    for (const Vec4& p : planes) {
        const Vec3 n(p);
        const float c = glm::dot(n, b.center) + p.w;
        // The box's reach along n; centre distance -1 with reach 2 straddles the plane.
        const float e =
            std::abs(n.x) * b.extents.x + std::abs(n.y) * b.extents.y + std::abs(n.z) * b.extents.z;
        if (c + e < 0) return Result::Outside;
        if (c - e < 0) r = Result::Intersects;
    }
    return r;
}

bool Frustum::Contains(const Vec3& pt) const {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), pt) + p.w < 0) return false;
    return true;
}

Bounds TransformBounds(const Mat4& m, const Bounds& local) {
    Bounds out;
    out.center = Vec3(m * Vec4(local.center, 1.f));
    // Absolute values keep extents positive under rotation.
    for (int i = 0; i < 3; ++i)
        out.extents[i] = std::abs(m[0][i]) * local.extents.x + std::abs(m[1][i]) * local.extents.y +
                         std::abs(m[2][i]) * local.extents.z;
    return out;
}

}  // namespace platform
