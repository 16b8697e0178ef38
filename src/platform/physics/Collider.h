#pragma once
// Base of the 3D colliders. A collider is static unless its object or one of
// its parents carries an enabled Rigidbody; then it is part of that body (the
// nearest one up the tree). Colliders follow their object's transform,
// whether code, tweens or the body moves it.
//
// Contacts: callbacks go to every enabled component of the collider's object
// and, when the collider belongs to a body on another object, of the body's
// object too; they come after each physics step, once the bodies have moved.
//   - Trigger contacts (either side a trigger) need a Rigidbody on at least
//     one side; kinematic bodies count. A pair touches while the two overlap.
//     Enter, stay (every physics step) and exit, with the other collider.
//   - Collision contacts (both solid) need a non-kinematic Rigidbody on at
//     least one side. A pair touches from 0.01 apart. Enter, stay and exit,
//     with contact points; no stays while both sides sleep.
//   - Layers must collide in the collision matrix (Layers.h).
// Each pair is reported once per collider pair: a body with several parts
// touching one collider gives one pair per part. In a step the enters and
// stays come first, in contact order, then the exits.
// Disabling or destroying a touching collider sends its exits at once (for a
// deferred destroy, when the destruction runs): to every enabled component
// still active on either side, and to a side only if it had its enter.
// Components of an object being deactivated or destroyed are no longer
// active, so that side hears nothing. Callbacks may destroy, deactivate or
// disable anything; pending callbacks of pairs that ended are dropped.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/ShapeDesc.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;
struct RaycastHit;

class Collider : public Component {
    BREAKIN_COMPONENT(Collider)
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // World axis-aligned box around the collider at its object's current
    // placement (also while disabled).
    Bounds bounds() const;
    // The body this collider belongs to, or null when it is static.
    Rigidbody* attachedRigidbody() const;

    // This collider alone; false when the ray starts inside it or misses.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The solid in the collider's frame at the given world scale.
    virtual ShapeDesc BuildShape(const Vec3& lossyScale) const = 0;
    // The collider's frame origin in its object's local space.
    virtual Vec3 FrameCenter() const { return Vec3(0); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Called by derived setters: the solid changed.
    void ShapeChanged();
    template <class T>
    static void BaseFields(FieldTable<T>& t) {
        t.Add("isTrigger", &Collider::isTrigger_);
    }

    bool isTrigger_ = false;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    uint32_t slot_ = 0;
};

}  // namespace platform
