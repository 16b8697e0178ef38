/*
 * Implements the capsule's change-reporting setters and turns its radius, total height and axis
 * into a scaled shape.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

BREAKIN_REGISTER_COMPONENT(platform::CapsuleCollider)

namespace platform {

void CapsuleCollider::SetCenter(const Vec3& c) {
    if (c == center_) return;
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (h == height_) return;
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis == direction_) return;
    direction_ = axis;
    ShapeChanged();
}

ShapeDesc CapsuleCollider::BuildShape(const Vec3& lossyScale) const {
    Vec3 s = glm::abs(lossyScale);
    // direction_ is stored unchecked, so it is clamped before indexing.
    int axis = std::clamp(direction_, 0, 2);
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    ShapeDesc desc;
    desc.kind = ShapeKind::Capsule;
    desc.axis = axis;
    desc.radius = std::abs(radius_) * across;
    // Radius 0.5, height 2, axis y, scale (1, 3, 2): radius 1, half height 3 - 1 = 2. Too short a
    // capsule becomes a sphere.
    desc.halfHeight = std::max(0.f, std::abs(height_) * s[axis] * 0.5f - desc.radius);
    return desc;
}

}  // namespace platform
