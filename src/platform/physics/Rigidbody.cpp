/*
 * Keeps a body's settings and passes motion requests on to Bullet. Setters store the value first
 * and then tell the world, if there is one, so settings made outside a world are kept. Forces and
 * velocity changes go straight to body_ and are dropped when it is null or the body is kinematic.
 * Calls that depend on the centre of mass or the inertia first have the world bring the body up to
 * date through EnsureBodyBuilt.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

BREAKIN_REGISTER_COMPONENT(platform::Rigidbody)

namespace platform {
namespace {
btVector3 Bt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
Vec3 ToVec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
// An exact test without tolerance: even a tiny force counts and wakes the body.
bool IsZero(const Vec3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}
}  // namespace

// Covers a body destroyed while still registered, so the world isn't left with a dangling pointer.
Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Current().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::SetMass(float m) {
    // Bullet treats zero mass as static, so the value is kept above zero. Clamping before the
    // comparison means SetMass(0) followed by SetMass(-1) tells the world at most once.
    m = std::max(m, 1e-7f);
    if (m == mass_) return;
    mass_ = m;
    if (world_) world_->BodyMassChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (world_) world_->BodyKinematicChanged(*this);
}

void Rigidbody::SetUseGravity(bool gravity) {
    if (gravity == useGravity_) return;
    useGravity_ = gravity;
    if (world_) world_->BodySettingsChanged(*this);
}

void Rigidbody::SetDrag(float d) {
    drag_ = std::max(d, 0.f);
    if (world_) world_->BodySettingsChanged(*this);
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.f);
    if (world_) world_->BodySettingsChanged(*this);
}

// Replaces the whole set of bits: 2 | 64 = 66 holds X position and Z rotation and drops what was
// set before.
void Rigidbody::SetConstraints(int c) {
    constraints_ = c;
    if (world_) world_->BodySettingsChanged(*this);
}

Vec3 Rigidbody::velocity() const {
    return body_ ? ToVec(body_->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!body_ || isKinematic_) return;
    body_->setLinearVelocity(Bt(v));
    // A zero velocity doesn't wake a sleeping body. Activating also restarts Bullet's countdown to
    // sleep.
    if (!IsZero(v)) body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ ? ToVec(body_->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!body_ || isKinematic_) return;
    body_->setAngularVelocity(Bt(w));
    if (!IsZero(w)) body_->activate(true);
}

// Linear velocity plus angular velocity × offset from the centre of mass. Spinning at (0, 0, 2)
// with no linear motion, a point at offset (1, 0, 0) moves at (0, 2, 0). The cast is needed
// because bringing the body up to date takes a non-const reference.
Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    if (!body_) return Vec3(0);
    world_->EnsureBodyBuilt(const_cast<Rigidbody&>(*this));
    return ToVec(body_->getVelocityInLocalPoint(Bt(worldPoint) - body_->getCenterOfMassPosition()));
}

// Outside a world this is simply the last stored value.
Vec3 Rigidbody::centerOfMass() const {
    if (world_) world_->EnsureBodyBuilt(const_cast<Rigidbody&>(*this));
    return centerOfMass_;
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    if (world_) world_->BodyCenterChanged(*this);
}

// Only the flag changes here; centerOfMass_ keeps its old value until the world works out a new
// one.
void Rigidbody::ResetCenterOfMass() {
    if (!customCenterOfMass_) return;
    customCenterOfMass_ = false;
    if (world_) world_->BodyCenterChanged(*this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (!world_) return transform().TransformPoint(centerOfMass_);
    world_->EnsureBodyBuilt(const_cast<Rigidbody&>(*this));
    return ToVec(body_->getCenterOfMassPosition());
}

Vec3 Rigidbody::inertiaTensor() const {
    if (world_) world_->EnsureBodyBuilt(const_cast<Rigidbody&>(*this));
    return inertia_;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!body_ || isKinematic_ || IsZero(force)) return;
    btVector3 f = Bt(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass, so multiplying first cancels it: acceleration 3 on mass 4 is
            // force 12, which gives 3 again.
            body_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Setting the velocity directly bypasses the linear factor that Bullet's force and
            // impulse calls apply, so it is applied here; an axis with factor 0 stays unaffected.
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
    AddForce(transform().TransformDirection(localForce), mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (!body_ || isKinematic_ || IsZero(force)) return;
    // The lever arm below is measured from the centre of mass, so that must be current. A push off
    // the centre also turns the body by rel × f; at the centre rel is zero and it only moves.
    world_->EnsureBodyBuilt(*this);
    btVector3 f = Bt(force);
    btVector3 rel = Bt(worldPoint) - body_->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(f * mass_, rel);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            // The impulse that makes that velocity change at the centre.
            body_->applyImpulse(f * mass_, rel);
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!body_ || isKinematic_ || IsZero(torque)) return;
    world_->EnsureBodyBuilt(*this);
    btVector3 t = Bt(torque);
    const btMatrix3x3& axes = body_->getWorldTransform().getBasis();
    // Turns an angular acceleration into the torque that causes it: rotate into the body's
    // principal axes, scale by the diagonal inertia (btVector3 multiplies per component), rotate
    // back. With unrotated axes and inertia (2, 4, 4), acceleration (3, 0, 0) needs torque (6, 0,
    // 0).
    auto inertiaTimes = [&](const btVector3& v) {
        return axes * (Bt(inertia_) * (axes.transpose() * v));
    };
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            body_->applyTorque(inertiaTimes(t));
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // As with linear velocity, the factor has to be applied by hand here.
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    body_->activate(true);
}

// Goes through the transform rather than body_, so it also works outside a world.
void Rigidbody::MovePosition(const Vec3& p) {
    transform().SetPosition(p);
}
void Rigidbody::MoveRotation(const Quat& q) {
    transform().SetRotation(q);
}

void Rigidbody::Sleep() {
    if (!body_ || isKinematic_) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // Forces already queued for the next step are dropped too, or they would act once the body
    // wakes.
    body_->clearForces();
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (body_ && !isKinematic_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // A body Bullet has only marked as ready to sleep still counts as awake, and one without body_
    // is never asleep.
    return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace platform
