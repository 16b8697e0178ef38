#pragma once
// One hit of a ray or sphere cast. The handles read as null once the hit
// collider is destroyed, so a hit may be kept across frames.
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

namespace platform {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{0};       // on the surface of the hit collider
    Vec3 normal{0};      // unit surface normal there, facing the caster
    float distance = 0;  // along the cast direction from its origin

    Collider* collider() const { return collider_.Get(); }
    Rigidbody* rigidbody() const;  // the body the collider belongs to, if any
    // The body's transform when the collider belongs to one, else the collider's.
    Transform* transform() const;

    Ref<Collider> collider_;
};

}  // namespace platform
