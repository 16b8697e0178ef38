#pragma once
// The solid a collider stands for, in its own frame (origin at the
// collider's centre, axes along its object's world rotation) with the
// object's world scale already applied.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Hull };

struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vec3 halfExtents{0.5f};    // box
    float radius = 0.5f;       // sphere, capsule
    float halfHeight = 0;      // capsule: half the length of its straight part
    int axis = 1;              // capsule: 0 = x, 1 = y, 2 = z
    std::vector<Vec3> points;  // hull: the points it wraps

    // Half size of the axis-aligned box around the shape in its own frame.
    Vec3 LocalExtents() const;
    // Mass-free volume, for sharing a body's mass among its colliders.
    float Volume() const;
    bool SameAs(const ShapeDesc& o) const;
};

}  // namespace platform
