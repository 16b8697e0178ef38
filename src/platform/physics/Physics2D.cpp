/*
 * Passes 2D overlap queries to the 2D world owned by the current physics world, which does the
 * actual testing.
 */
#include "platform/physics/Physics2D.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorld2D.h"

namespace platform {

Collider2D* Physics2D::OverlapPoint(const Vec2& point, uint32_t layerMask) {
    // Gathers every match and keeps the first, so it costs as much as the full query; with
    // overlapping colliders the earliest enabled one wins.
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(const Vec2& point, uint32_t layerMask) {
    return PhysicsWorld::Current().world2D().OverlapPoint(point, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(const Vec2& center, float radius,
                                                     uint32_t layerMask) {
    return PhysicsWorld::Current().world2D().OverlapCircle(center, radius, layerMask);
}

}  // namespace platform
