/*
 * Connects 2D colliders to the 2D world and holds the plane geometry behind their contacts.
 * Derived classes build a Shape2D, using Frame for the placement, and its Contains and Overlaps do
 * the tests. Enabling adds the collider to the current world's 2D part; removal goes through
 * world_ when that is set.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"

BREAKIN_REGISTER_COMPONENT(platform::Collider2D)

namespace platform {
namespace {

float Dot(const Vec2& a, const Vec2& b) {
    return a.x * b.x + a.y * b.y;
}

// Half the shape's extent along a unit axis.
float Reach(const Shape2D& s, const Vec2& axis) {
    if (s.circle) return s.radius;
    return s.halfExtents.x * std::abs(Dot(s.axisX, axis)) +
           s.halfExtents.y * std::abs(Dot(s.axisY, axis));
}

// Clamping the circle's centre to the box, in box axes, gives the box's nearest point. For half
// extents (2, 1) at the origin and a circle of radius 2 at (4, 0), that is (2, 0): the squared gap
// 4 equals 2 * 2, so they touch. A centre inside the box gives gap zero.
bool CircleBox(const Shape2D& c, const Shape2D& box) {
    Vec2 d = c.center - box.center;
    Vec2 local(std::clamp(Dot(d, box.axisX), -box.halfExtents.x, box.halfExtents.x),
               std::clamp(Dot(d, box.axisY), -box.halfExtents.y, box.halfExtents.y));
    Vec2 closest = box.center + box.axisX * local.x + box.axisY * local.y;
    Vec2 gap = c.center - closest;
    return Dot(gap, gap) <= c.radius * c.radius;
}

}  // namespace

bool Shape2D::Contains(const Vec2& p) const {
    Vec2 d = p - center;
    if (circle) return Dot(d, d) <= radius * radius;
    return std::abs(Dot(d, axisX)) <= halfExtents.x && std::abs(Dot(d, axisY)) <= halfExtents.y;
}

bool Shape2D::Overlaps(const Shape2D& o) const {
    if (circle && o.circle) {
        Vec2 d = o.center - center;
        float r = radius + o.radius;
        return Dot(d, d) <= r * r;
    }
    if (circle) return CircleBox(*this, o);
    if (o.circle) return CircleBox(o, *this);
    Vec2 d = o.center - center;
    // Separating axis test: two boxes are apart exactly when some side direction shows a gap.
    // Centres 3 apart with reaches 1 and 1.5 give 3 > 2.5, so no overlap. Reach assumes unit axes.
    for (const Vec2& axis : {axisX, axisY, o.axisX, o.axisY})
        if (std::abs(Dot(d, axis)) > Reach(*this, axis) + Reach(o, axis)) return false;
    return true;
}

Collider2D::~Collider2D() {
    if (world_) world_->Remove(*this, false);
}

void Collider2D::OnEnable() {
    PhysicsWorld::Current().world2D().Add(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->Remove(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Starts at the collider's own object and climbs; a disabled body is passed over, so one
    // higher up can be found.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto* rb : t->gameObject().GetComponents<Rigidbody2D>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

bool Collider2D::OverlapPoint(const Vec2& worldPoint) const {
    return WorldShape().Contains(worldPoint);
}

void Collider2D::Frame(Vec2& center, Vec2& axisX, Vec2& axisY) const {
    // The matrix's first two columns are the object's x and y axes in world space with scale
    // included, so callers must normalise them where unit axes are needed.
    const Mat4& m = transform().localToWorldMatrix();
    Vec4 c = m * Vec4(offset_.x, offset_.y, 0, 1);
    center = Vec2(c.x, c.y);
    axisX = Vec2(m[0].x, m[0].y);
    axisY = Vec2(m[1].x, m[1].y);
}

}  // namespace platform
