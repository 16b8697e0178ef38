#include "platform/physics/MeshCollider.h"

BREAKIN_REGISTER_COMPONENT(platform::MeshCollider)

namespace platform {

void MeshCollider::SetPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    ShapeChanged();
}

ShapeSpec MeshCollider::BuildShape(const Vec3& lossyScale) const {
    ShapeSpec spec;
    spec.kind = ShapeKind::Hull;
    spec.points.reserve(points_.size());
    for (const Vec3& p : points_)
        spec.points.push_back(p * lossyScale);
    return spec;
}

}  // namespace platform
