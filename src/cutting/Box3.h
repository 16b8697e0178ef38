#pragma once
// Axis-aligned box of the cutting system, given by its two corners. It is a
// plain value: nothing keeps Min <= Max, and the empty box that starts a union
// is Min = +inf, Max = -inf on every axis.
#include "platform/core/Math.h"

#include <vector>

namespace Gameplay::CuttingSystem {

using platform::Vec3;
using platform::Vec4;

struct Box3 {
    Vec3 Min{0.f};
    Vec3 Max{0.f};

    constexpr Box3() = default;
    constexpr Box3(float min, float max) : Min(min, min, min), Max(max, max, max) {}
    constexpr Box3(float minX, float maxX, float minY, float maxY, float minZ, float maxZ)
        : Min(minX, minY, minZ), Max(maxX, maxY, maxZ) {}
    constexpr Box3(const Vec3& min, const Vec3& max) : Min(min), Max(max) {}

    // The start of a union: growing it by anything gives that thing's box.
    static Box3 Empty();

    Vec3 Center() const { return (Min + Max) * 0.5f; }
    Vec3 Size() const { return Max - Min; }
    float Width() const { return Max.x - Min.x; }
    float Height() const { return Max.y - Min.y; }
    float Depth() const { return Max.z - Min.z; }
    // The volume; the name is kept from the cutting code's history.
    float Area() const { return Width() * Height() * Depth(); }
    float SurfaceArea() const;

    // Writes the eight corners to entries 0-7, in the order (Min.x, Min.y,
    // Min.z), (Min.x, Min.y, Max.z), (Max.x, Min.y, Max.z), (Max.x, Min.y,
    // Min.z), then the same four with Max.y. A list shorter than 8 is grown to
    // 8 first; entries past 8 are left alone.
    void GetCorners(std::vector<Vec3>& corners) const;
    // The same corners with w = 1.
    void GetCorners(std::vector<Vec4>& corners) const;

    // Boxes that only touch intersect.
    bool Intersects(const Box3& a) const;
    // Bounds included.
    bool Contains(const Vec3& p) const;
    // Per axis the nearer bound; a point inside still snaps to a corner, and
    // a coordinate exactly at the middle goes to Max.
    Vec3 Closest(const Vec3& p) const;
    // Whether the segment p1-p2 touches the box (separating-axis test).
    bool Intersects(const Vec3& p1, const Vec3& p2) const;

    bool operator==(const Box3&) const = default;
};

}  // namespace Gameplay::CuttingSystem
