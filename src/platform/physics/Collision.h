#pragma once
// What a collision callback receives: the other side of the contact and the
// contact points of this physics step, seen from the receiving object.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0};         // midway between the two surfaces
    Vec3 normal{0};        // unit, from the other collider towards the receiver
    float separation = 0;  // negative while the two overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    // The other collider and its rigid body (null when it has none).
    Collider* collider() const { return collider_.Get(); }
    Rigidbody* rigidbody() const { return rigidbody_.Get(); }
    // The other side's body object when it has a body, else its collider's.
    GameObject* gameObject() const;
    Transform* transform() const;

    std::vector<ContactPoint> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
    // Velocity of the other side minus that of the receiver, at the first
    // contact point (zero on exit).
    Vec3 relativeVelocity{0};
    // Total impulse the solver applied at the contacts this step, pushing the
    // receiver away from the other side (zero for exits).
    Vec3 impulse{0};

    Ref<Collider> collider_;
    Ref<Rigidbody> rigidbody_;
};

}  // namespace platform
