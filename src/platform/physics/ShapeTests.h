#pragma once
// Exact ray, swept-sphere and overlap tests against one collider solid, in
// double precision so that long rays (a million units) and far origins still
// land on the surface. Only boxes against capsules and hulls use Bullet's
// GJK, for a yes-or-no overlap.
#include <glm/glm.hpp>

#include <vector>

#include "platform/physics/ShapeDesc.h"

class btConvexShape;

namespace platform {

using DVec3 = glm::dvec3;
using DMat3 = glm::dmat3;

// A hull as planes (n · x <= d inside), its corner points and its edges
// (pairs of corner indices), in its frame.
struct HullPlanes {
    std::vector<DVec3> normals;
    std::vector<double> offsets;
    std::vector<DVec3> vertices;
    std::vector<std::pair<int, int>> edges;
    bool solid() const { return normals.size() >= 4; }
};

// A solid placed in the world.
struct PlacedShape {
    const ShapeDesc* desc = nullptr;
    DVec3 position{0};
    DMat3 rotation{1};                      // columns: the frame's axes in world space
    const HullPlanes* hull = nullptr;       // for hulls
    const btConvexShape* convex = nullptr;  // Bullet's shape, for GJK fallbacks
};

struct CastResult {
    double distance = 0;
    DVec3 point{0};
    DVec3 normal{0};
};

class ShapeTests {
public:
    // First entry of the ray (unit direction) within maxDistance. A ray that
    // starts inside the solid does not hit it.
    static bool Ray(const PlacedShape& s, const DVec3& origin, const DVec3& dir, double maxDistance,
                    CastResult& out);
    // First touch of a sphere of the given radius moving along dir. A sphere
    // that overlaps the solid where it starts does not hit it.
    static bool SphereCast(const PlacedShape& s, const DVec3& origin, double radius,
                           const DVec3& dir, double maxDistance, CastResult& out);
    static bool OverlapsSphere(const PlacedShape& s, const DVec3& center, double radius);
    // Box given by centre, half extents and rotation (columns = axes).
    static bool OverlapsBox(const PlacedShape& s, const DVec3& center, const DVec3& half,
                            const DMat3& rotation);

    // Planes of the convex hull of the points; empty when they span no solid.
    static HullPlanes BuildHull(const std::vector<Vec3>& points);
};

}  // namespace platform
