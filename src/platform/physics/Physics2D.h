#pragma once
// Queries over the 2D colliders of the current engine's world (triggers
// included), in the order the colliders were enabled.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Layers.h"

namespace platform {

class Collider2D;

class Physics2D {
public:
    // The first collider whose area holds the point, or null.
    static Collider2D* OverlapPoint(const Vec2& point, uint32_t layerMask = LayerMask::kEverything);
    static std::vector<Collider2D*> OverlapPointAll(const Vec2& point,
                                                    uint32_t layerMask = LayerMask::kEverything);
    static std::vector<Collider2D*> OverlapCircleAll(const Vec2& center, float radius,
                                                     uint32_t layerMask = LayerMask::kEverything);
};

}  // namespace platform
