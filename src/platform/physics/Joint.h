#pragma once
// Joints between a rigid body and another one (or the world), on Bullet's
// constraints. A joint sits on an object that has a Rigidbody; the anchor and
// the axis are in that object's local space. It is built at the first physics
// sync where both bodies are in the world, with the anchor placed where the
// objects stand then.
//
// It goes away cleanly with either body: the constraint is taken out of
// Bullet before a body is freed. A joint whose connected body was destroyed
// is broken for good (it does not fall back to holding on to the world); a
// joint whose own body is only disabled is built again when it comes back.
//
// A joint breaks when the force (or the torque about its own body's centre of
// mass) it needed in the last step exceeds breakForce (breakTorque); it then
// frees both bodies, wakes them and calls onBreak once.
#include <cstdint>
#include <functional>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct JointAccess;
}

class Joint : public Component {
public:
    enum class Kind : uint8_t { Hinge, Fixed };

    ~Joint() override;

    Ref<Rigidbody> connectedBody;  // none: the world
    Vec3 anchor{0};                // own object's local space
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
    std::function<void(Joint&, float force)> onBreak;

    virtual Kind kind() const = 0;
    bool broken() const { return broken_; }
    bool built() const { return built_; }
    // The anchor in world space, as the own body carries it.
    Vec3 worldAnchor() const;
    // The force and torque the joint applied on its own body in the last step.
    Vec3 currentForce() const { return force_; }
    Vec3 currentTorque() const { return torque_; }
    // Takes the fields again: the joint is built anew at the next sync, from
    // where the objects stand then (a broken joint is mended).
    void Rebuild();

    void OnEnable() override;
    void OnDisable() override;

protected:
    static void BaseFields(auto& t) {
        t.Add("connectedBody", &Joint::connectedBody);
        t.Add("anchor", &Joint::anchor);
        t.Add("breakForce", &Joint::breakForce);
        t.Add("breakTorque", &Joint::breakTorque);
    }

private:
    friend class PhysicsWorld;
    friend struct physics_detail::JointAccess;
    PhysicsWorld* world_ = nullptr;
    uint32_t slot_ = 0;
    bool built_ = false;
    bool broken_ = false;
    Vec3 force_{0}, torque_{0};
};

// Turns about one axis through the anchor (own object's local space).
class HingeJoint : public Joint {
    BREAKIN_COMPONENT(HingeJoint)
public:
    Vec3 axis{0, 0, 1};
    Kind kind() const override { return Kind::Hinge; }
    static void Fields(FieldTable<HingeJoint>& t) {
        BaseFields(t);
        t.Add("axis", &HingeJoint::axis);
    }
};

// Holds the two bodies in the pose they had when it was built.
class FixedJoint : public Joint {
    BREAKIN_COMPONENT(FixedJoint)
public:
    Kind kind() const override { return Kind::Fixed; }
    static void Fields(FieldTable<FixedJoint>& t) { BaseFields(t); }
};

}  // namespace platform
