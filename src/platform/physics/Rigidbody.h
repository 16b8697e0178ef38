#pragma once
// A rigid body. Every enabled solid collider on its object and below it
// (down to the next Rigidbody) makes one compound body; trigger colliders
// below it move with it and report as part of it. A dynamic body moves its
// object after every physics step; a kinematic body follows its object.
//
// Mass is shared among the solid colliders by volume, so the centre of mass
// is their volume-weighted centre (the plain mean for equal cubes) unless it
// is set. A body without solid colliders has its centre of mass at its
// object's origin and the inertia of a unit cube of its mass.
//
// Forces and impulses are in world space. A body at rest for 2 s sleeps; an
// impulse, a force, a velocity change, a move by code or a hit wakes it.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class btRigidBody;

namespace platform {

class PhysicsWorld;

enum class ForceMode {
    Force,           // mass × distance / time², over the next physics step
    Acceleration,    // distance / time², over the next physics step, mass ignored
    Impulse,         // mass × distance / time, at once
    VelocityChange,  // distance / time, at once, mass ignored
};

// Bits of Rigidbody constraints (world axes).
enum RigidbodyConstraints : int {
    kConstraintsNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

class Rigidbody : public Component {
    BREAKIN_COMPONENT(Rigidbody)
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float m);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool gravity);
    // Linear and angular damping per second, as a share of 1 / (1 + drag · dt).
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    int constraints() const { return constraints_; }
    void SetConstraints(int c);

    // World space; angular velocity in radians per second. Setting either
    // on a kinematic body does nothing (it follows its transform).
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    // Centre of mass in the object's local space, and in world space.
    Vec3 centerOfMass() const;
    void SetCenterOfMass(const Vec3& local);
    void ResetCenterOfMass();  // back to the one the colliders give
    Vec3 worldCenterOfMass() const;
    // Diagonal of the inertia tensor in its principal frame.
    Vec3 inertiaTensor() const;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // Kinematic bodies: where the object goes; the move counts as motion
    // (bodies it pushes get its velocity). Dynamic bodies are placed there.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    void Sleep();  // stops it where it is until something wakes it
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Fields(FieldTable<Rigidbody>& t) {
        t.Add("mass", &Rigidbody::mass_);
        t.Add("drag", &Rigidbody::drag_);
        t.Add("angularDrag", &Rigidbody::angularDrag_);
        t.Add("useGravity", &Rigidbody::useGravity_);
        t.Add("isKinematic", &Rigidbody::isKinematic_);
        t.Add("constraints", &Rigidbody::constraints_);
    }

private:
    friend class PhysicsWorld;
    bool InWorld() const { return body_ != nullptr; }

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = 0;
    bool customCenterOfMass_ = false;
    Vec3 centerOfMass_{0};  // local; kept when set, else what the colliders give
    Vec3 inertia_{1.f / 6};

    PhysicsWorld* world_ = nullptr;
    uint32_t slot_ = 0;
    btRigidBody* body_ = nullptr;
};

}  // namespace platform
