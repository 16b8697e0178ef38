/*
 * Implements the box's setters, which report only real changes, and builds its scaled shape.
 */
#include "platform/physics/BoxCollider.h"

BREAKIN_REGISTER_COMPONENT(platform::BoxCollider)

namespace platform {

void BoxCollider::SetCenter(const Vec3& c) {
    if (c == center_) return;
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& s) {
    if (s == size_) return;
    size_ = s;
    ShapeChanged();
}

ShapeDesc BoxCollider::BuildShape(const Vec3& lossyScale) const {
    ShapeDesc s;
    s.kind = ShapeKind::Box;
    // abs keeps mirrored scales positive: size 2 at scale -3 gives half extent 3.
    s.halfExtents = glm::abs(size_ * lossyScale) * 0.5f;
    return s;
}

}  // namespace platform
