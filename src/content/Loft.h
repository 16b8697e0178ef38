#pragma once
// A closed solid swept along an axis through a list of rings: every ring is a
// closed polygon with the same number of corners, corner i of one ring joins
// corner i of the next, and the first and last rings are closed by flat caps.
// Two rings at the same place along the axis make a flat step (a lid's
// overhang); a ring shrunk to one point ends the solid in a tip.
#include <vector>

#include "content/MeshData.h"

namespace Content {

class Loft {
public:
    // `axis` points from the first ring towards the last.
    explicit Loft(const Vec3& axis) : axis_(glm::normalize(axis)) {}

    // Corners in either order round the axis (all rings the same way).
    // `smooth`: the band from the previous ring to this one gets normals
    // averaged round the axis (curved sides); else every face is flat.
    Loft& Ring(std::vector<Vec3> corners, bool smooth = false);

    MeshData Build() const;

    // Rings for the common cases: the corners centre ± u ± v, and a circle
    // centre + u cos t + v sin t of `segments` corners (u, v: half sizes).
    static std::vector<Vec3> Rectangle(const Vec3& centre, const Vec3& u, const Vec3& v);
    static std::vector<Vec3> Circle(const Vec3& centre, const Vec3& u, const Vec3& v, int segments);

private:
    struct Band {
        std::vector<Vec3> corners;
        bool smooth;
    };
    Vec3 axis_;
    std::vector<Band> rings_;
};

}  // namespace Content
