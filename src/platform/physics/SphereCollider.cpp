/*
 * Builds a sphere shape from the radius and the world scale. The setters call ShapeChanged only
 * when the value really differs.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

BREAKIN_REGISTER_COMPONENT(platform::SphereCollider)

namespace platform {

void SphereCollider::SetCenter(const Vec3& c) {
    if (c == center_) return;
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

ShapeDesc SphereCollider::BuildShape(const Vec3& lossyScale) const {
    Vec3 s = glm::abs(lossyScale);
    ShapeDesc desc;
    desc.kind = ShapeKind::Sphere;
    // Absolute values keep the radius positive on mirrored objects: radius 0.5 with scale (1, -3,
    // 2) gives 1.5.
    desc.radius = std::abs(radius_) * std::max({s.x, s.y, s.z});
    return desc;
}

}  // namespace platform
