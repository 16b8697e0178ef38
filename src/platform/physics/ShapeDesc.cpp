/*
 * Answers questions about a solid's size, volume and sameness, each by a switch on kind that reads
 * only the fields belonging to that kind. Left-over values in the other fields therefore have no
 * effect.
 */
#include "platform/physics/ShapeDesc.h"

#include <algorithm>
#include <cmath>

namespace platform {

Vec3 ShapeDesc::LocalExtents() const {
    switch (kind) {
        case ShapeKind::Box:
            return halfExtents;
        case ShapeKind::Sphere:
            return Vec3(radius);
        case ShapeKind::Capsule: {
            Vec3 e(radius);
            // Only the capsule's own axis gets the straight part: radius 0.5, half height 1 and
            // axis 1 give (0.5, 1.5, 0.5).
            e[axis] += halfHeight;
            return e;
        }
        case ShapeKind::Hull: {
            // Measured from the origin, not from the middle of the points: x from 0 to 2 gives 2,
            // not 1.
            Vec3 e(0);
            for (const Vec3& p : points)
                e = glm::max(e, glm::abs(p));
            return e;
        }
    }
    return Vec3(0);
}

float ShapeDesc::Volume() const {
    constexpr float kPi = 3.14159265358979f;
    switch (kind) {
        case ShapeKind::Box:
            return 8 * halfExtents.x * halfExtents.y * halfExtents.z;
        case ShapeKind::Sphere:
            return 4.f / 3.f * kPi * radius * radius * radius;
        case ShapeKind::Capsule:
            return kPi * radius * radius * (2 * halfHeight) +
                   4.f / 3.f * kPi * radius * radius * radius;
        case ShapeKind::Hull: {
            // The box around the points stands in: good enough to share mass.
            Vec3 mn(0), mx(0);
            // Starting from a real point keeps the origin out of the box; without points the
            // volume is 0.
            if (!points.empty()) mn = mx = points[0];
            for (const Vec3& p : points) {
                mn = glm::min(mn, p);
                mx = glm::max(mx, p);
            }
            Vec3 s = mx - mn;
            return s.x * s.y * s.z;
        }
    }
    return 0;
}

bool ShapeDesc::SameAs(const ShapeDesc& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
        case ShapeKind::Box:
            return halfExtents == o.halfExtents;
        case ShapeKind::Sphere:
            return radius == o.radius;
        case ShapeKind::Capsule:
            return radius == o.radius && halfHeight == o.halfHeight && axis == o.axis;
        case ShapeKind::Hull:
            // Order counts: the same points in another order compare as different.
            return points == o.points;
    }
    return false;
}

}  // namespace platform
