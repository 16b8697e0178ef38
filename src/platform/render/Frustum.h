#pragma once
// A view volume as six planes, for culling boxes on the CPU (the same test in
// the GL and the null renderer).
#include "platform/core/Math.h"

namespace platform {

struct Frustum {
    Vec4 planes[6];  // (normal, d): dot(normal, p) + d >= 0 inside

    // From a projection * view matrix with depth -1..1.
    static Frustum FromMatrix(const Mat4& viewProjection);

    enum class Result { Outside, Intersects, Inside };
    Result Classify(const Bounds& b) const;
    bool Intersects(const Bounds& b) const { return Classify(b) != Result::Outside; }
    bool Contains(const Vec3& p) const;
};

// World-space box of a local box under a transform matrix.
Bounds TransformBounds(const Mat4& m, const Bounds& local);

}  // namespace platform
