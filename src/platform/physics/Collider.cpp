/*
 * Connects a 3D collider to its PhysicsWorld and answers bounds and ray queries for it alone.
 * Enabling adds it to the current world; later changes and removal go through world_, which is
 * null while it belongs to none. The queries rebuild the shape from the transform on each call, so
 * they need no world.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/ShapeTests.h"

BREAKIN_REGISTER_COMPONENT(platform::Collider)

namespace platform {

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this, false);
}

void Collider::OnEnable() {
    PhysicsWorld::Current().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_) world_->ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return world_ ? world_->AttachedBody(*this) : nullptr;
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    Vec3 center = t.TransformPoint(FrameCenter());
    glm::mat3 rot = glm::mat3_cast(t.rotation());
    ShapeDesc desc = BuildShape(t.lossyScale());
    if (desc.kind == ShapeKind::Hull) {
        if (desc.points.empty()) return {center, Vec3(0)};
        // Starting from a real point avoids a made-up initial range that could leak into the
        // result.
        Vec3 mn = center + rot * desc.points[0], mx = mn;
        for (const Vec3& p : desc.points) {
            Vec3 w = center + rot * p;
            mn = glm::min(mn, w);
            mx = glm::max(mx, w);
        }
        return Bounds::FromMinMax(mn, mx);
    }
    Vec3 e = desc.LocalExtents();
    // Each rotated axis adds its absolute share. Extents (2, 1, 1) turned 45 degrees about z reach
    // 0.707 * 2 + 0.707 * 1, about 2.12, along x.
    Vec3 ext = glm::abs(rot[0]) * e.x + glm::abs(rot[1]) * e.y + glm::abs(rot[2]) * e.z;
    return {center, ext};
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    DVec3 d(ray.direction);
    double len = glm::length(d);
    // Written as !(len > 0) so that a NaN length is rejected along with zero.
    if (!(len > 0) || std::isnan(maxDistance) || maxDistance < 0) return false;
    d /= len;
    const Transform& t = transform();
    ShapeDesc desc = BuildShape(t.lossyScale());
    HullPlanes hull;
    if (desc.kind == ShapeKind::Hull) hull = ShapeTests::BuildHull(desc.points);
    PlacedShape placed;
    // placed only points at desc and hull, so both locals must outlive the Ray call.
    placed.desc = &desc;
    placed.position = DVec3(t.TransformPoint(FrameCenter()));
    placed.rotation = DMat3(glm::mat3_cast(t.rotation()));
    placed.hull = &hull;
    CastResult r;
    // On a miss, hit is left untouched.
    if (!ShapeTests::Ray(placed, DVec3(ray.origin), d, maxDistance, r)) return false;
    hit.point = Vec3(r.point);
    hit.normal = Vec3(r.normal);
    hit.distance = static_cast<float>(r.distance);
    hit.collider_ = this;
    return true;
}

}  // namespace platform
