/*
 * Stores a point set and describes it as a hull with the object's scale already multiplied into
 * each point.
 */
#include "platform/physics/MeshCollider.h"

BREAKIN_REGISTER_COMPONENT(platform::MeshCollider)

namespace platform {

void MeshCollider::SetPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    ShapeChanged();
}

ShapeDesc MeshCollider::BuildShape(const Vec3& lossyScale) const {
    ShapeDesc desc;
    desc.kind = ShapeKind::Hull;
    desc.points.reserve(points_.size());
    // With scale (2, 1, 1), point (1, 3, 0) becomes (2, 3, 0).
    for (const Vec3& p : points_)
        desc.points.push_back(p * lossyScale);
    return desc;
}

}  // namespace platform
