/*
 * Adds a joint to the physics world while enabled and removes it on disable or destruction.
 */
#include "platform/physics/Joint.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

BREAKIN_REGISTER_COMPONENT(platform::HingeJoint)
BREAKIN_REGISTER_COMPONENT(platform::FixedJoint)

namespace platform {

Joint::~Joint() {
    if (world_) world_->RemoveJoint(*this);
}

void Joint::OnEnable() {
    PhysicsWorld::Current().AddJoint(*this);
}

void Joint::OnDisable() {
    if (world_) world_->RemoveJoint(*this);
}

void Joint::Rebuild() {
    // Cleared even outside a world; only a joint already in one is rebuilt there.
    broken_ = false;
    if (world_) world_->RebuildJoint(*this);
}

Vec3 Joint::worldAnchor() const {
    return transform().TransformPoint(anchor);
}

}  // namespace platform
