

// Joints (Joint.h) on Bullet's constraints, and the waking of bodies whose
// support went away.
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace platform {

namespace {

// The share of a joint's position error that Bullet tries to correct in one step; 1 asks for all
// of it.
constexpr btScalar kJointErp = 1.0f;
constexpr int kJointIterations = 30;
constexpr int kProjectionPasses = 4;
constexpr btScalar kStretchDamping = 0.3f;

// A frame whose z axis is the given direction (Bullet turns hinges about z).
btMatrix3x3 BasisAlong(const Vec3& axis) {
    btVector3 a = Bt(axis);
    // An axis of almost no length cannot be normalized, so z is used instead.
    if (a.length2() < 1e-12f) a = btVector3(0, 0, 1);
    a.normalize();
    btVector3 p, q;
    btPlaneSpace1(a, p, q);
    // Bullet takes the numbers row by row, which makes p, q and a the columns, and so the frame's
    // x, y and z axes.
    return btMatrix3x3(p.x(), q.x(), a.x(), p.y(), q.y(), a.y(), p.z(), q.z(), a.z());
}

// Pose of the game object without its scale. Bullet's body has its own frame, reached through
// principalInv.
btTransform ObjectPose(const BodyRec& b) {
    return BtPose(b.xf->position(), b.xf->rotation());
}

}  // namespace

// Takes the constraint out of the world before freeing it, as Bullet keeps a plain pointer to it.
// The bodies are woken because they may have been resting on the joint. The record and its frames
// stay, so BuildJoints can make the joint again.
void PhysicsWorld::Impl::TearDown(JointRec& r) {
    if (!r.c) return;
    world.removeConstraint(r.c.get());
    r.c.reset();
    for (uint32_t s : {r.bodyA, r.bodyB})
        if (s != kNone && s < bodies.size() && bodies[s] && !bodies[s]->rb->isKinematic())
            bodies[s]->body->activate(true);
    r.bodyA = r.bodyB = kNone;
    JointAccess::Built(*r.j) = false;
}

void PhysicsWorld::Impl::DropJointsOf(uint32_t bodySlot) {
    for (auto& r : joints)
        if (r && r->c && (r->bodyA == bodySlot || r->bodyB == bodySlot)) TearDown(*r);
}

// Makes the Bullet constraint if everything it needs is present. False leaves the record waiting
// for a later BuildJoints, unless the joint is marked as broken.
bool PhysicsWorld::Impl::BuildJoint(JointRec& r) {
    Joint& j = *r.j;
    if (JointAccess::Broken(j) || !j.isActiveAndEnabled()) return false;
    Rigidbody* own = j.gameObject().GetComponent<Rigidbody>();
    if (!own || !Owns(*own) || !Body(own->slot_).inWorld) return false;
    Rigidbody* other = j.connectedBody.Get();
    if (r.framesKnown && r.wantsConnected && !other) {
        // The body it held on to is gone: so is the joint.
        JointAccess::Broken(j) = true;
        return false;
    }
    // A joint connected to its own body is treated as one fixed to the world.
    if (other == own) other = nullptr;
    if (other && (!Owns(*other) || !Body(other->slot_).inWorld)) return false;  // back later

    BodyRec& a = Body(own->slot_);
    // Frames are taken once, from the poses at the first build, so a joint rebuilt after a body
    // left and came back keeps its original fit. With no rotation and scale 1, a body at x=2 with
    // anchor x=1 puts the joint at x=3; a partner at x=5 then stores -2.
    if (!r.framesKnown) {
        btMatrix3x3 basis = btMatrix3x3::getIdentity();
        if (auto* h = dynamic_cast<HingeJoint*>(&j)) basis = BasisAlong(h->axis);
        r.frameAObj = btTransform(basis, Bt(a.xf->lossyScale() * j.anchor));
        btTransform w = ObjectPose(a) * r.frameAObj;
        r.frameBObj = other ? ObjectPose(Body(other->slot_)).inverse() * w : w;
        r.wantsConnected = other != nullptr;
        r.framesKnown = true;
    }
    btRigidBody& ba = *a.body;
    btTransform frameA = a.principalInv * r.frameAObj;
    btRigidBody* bb = &btTypedConstraint::getFixedBody();
    // Without a partner the frame is already in world space, which suits Bullet's fixed body.
    btTransform frameB = r.frameBObj;
    if (other) {
        BodyRec& b = Body(other->slot_);
        bb = b.body.get();
        frameB = b.principalInv * r.frameBObj;
    }
    if (j.kind() == Joint::Kind::Hinge) {
        auto hinge = std::make_unique<btHingeConstraint>(ba, *bb, frameA, frameB);
        // Bullet's default correction lets a fast swing pull the pivot apart
        // by centimetres; joints here hold to a millimetre.
        hinge->setParam(BT_CONSTRAINT_ERP, kJointErp);
        r.c = std::move(hinge);
    } else {
        auto fixed = std::make_unique<btFixedConstraint>(ba, *bb, frameA, frameB);
        for (int axis = 0; axis < 6; ++axis)
            fixed->setParam(BT_CONSTRAINT_STOP_ERP, kJointErp, axis);
        r.c = std::move(fixed);
    }
    r.c->setOverrideNumSolverIterations(kJointIterations);
    r.feedback = btJointFeedback();
    // Bullet writes the loads through this pointer, so the record must not move while the
    // constraint exists; joints holds it by unique_ptr for that.
    r.c->setJointFeedback(&r.feedback);
    r.c->enableFeedback(true);
    // True switches off collisions between the two joined bodies, which often overlap at the
    // joint.
    world.addConstraint(r.c.get(), true);
    r.bodyA = own->slot_;
    r.bodyB = other ? other->slot_ : kNone;
    if (!own->isKinematic()) ba.activate(true);
    if (other && !other->isKinematic()) bb->activate(true);
    return true;
}

void PhysicsWorld::Impl::BuildJoints() {
    for (auto& r : joints)
        if (r && !r->c && BuildJoint(*r)) JointAccess::Built(*r->j) = true;
}

void PhysicsWorld::Impl::ProjectJoints() {
    // The solver works on speeds, so a fast swing ends each step a few
    // millimetres off its pivot; moving the bodies back onto their anchors
    // (shared by inverse mass, a few passes for chains) keeps them there.
    for (int pass = 0; pass < kProjectionPasses; ++pass) {
        for (auto& r : joints) {
            if (!r || !r->c || !r->c->isEnabled()) continue;
            btRigidBody& a = r->c->getRigidBodyA();
            btRigidBody& b = r->c->getRigidBodyB();
            if (!a.isActive() && !b.isActive()) continue;
            // Shares follow inverse mass: with masses 1 and 3 the first body covers 0.75 of the
            // gap and the second 0.25. A static or kinematic body has share 0 and is not moved.
            btScalar wa = a.isStaticOrKinematicObject() ? 0 : a.getInvMass();
            btScalar wb = b.isStaticOrKinematicObject() ? 0 : b.getInvMass();
            if (wa + wb <= 0) continue;
            btVector3 pa, pb;
            if (auto* h = dynamic_cast<btHingeConstraint*>(r->c.get())) {
                pa = a.getWorldTransform() * h->getAFrame().getOrigin();
                pb = b.getWorldTransform() * h->getBFrame().getOrigin();
            } else {
                // Holds because BuildJoint makes just two types, and btFixedConstraint derives
                // from this one. A third joint type would need its own branch.
                auto* f = static_cast<btGeneric6DofSpring2Constraint*>(r->c.get());
                pa = a.getWorldTransform() * f->getFrameOffsetA().getOrigin();
                pb = b.getWorldTransform() * f->getFrameOffsetB().getOrigin();
            }
            btVector3 d = pb - pa;
            // Compares squared length, so gaps under 0.00001 are left alone and the direction
            // below is never taken from a zero vector.
            if (d.length2() < btScalar(1e-10)) continue;
            const btVector3 n = d.normalized();
            for (auto [body, share] : {std::pair{&a, wa / (wa + wb)}, {&b, -wb / (wa + wb)}}) {
                if (share == 0) continue;
                btTransform t = body->getWorldTransform();
                t.setOrigin(t.getOrigin() + d * share);
                body->setWorldTransform(t);
                body->setInterpolationWorldTransform(t);
                // Part of what still carries it off the anchor goes too, or
                // the next step pulls it off again and a chain bounces on its
                // links.
                const btVector3 dir = share > 0 ? n : -n;
                // Negative means moving away from the anchor. At -2, a share of 0.3 is taken off
                // and -1.4 remains; motion towards the anchor is untouched.
                const btScalar away = body->getLinearVelocity().dot(dir);
                if (away < 0)
                    body->setLinearVelocity(body->getLinearVelocity() -
                                            dir * (away * kStretchDamping));
            }
        }
    }
}

// Reads the loads Bullet left in the feedback and breaks a joint when either limit is exceeded; a
// load equal to the limit holds.
void PhysicsWorld::Impl::CheckJointBreaks() {
    std::vector<std::pair<Ref<Joint>, float>> brokenNow;
    for (auto& r : joints) {
        if (!r || !r->c) continue;
        Joint& j = *r->j;
        Vec3 f = ToVec(r->feedback.m_appliedForceBodyA);
        Vec3 t = ToVec(r->feedback.m_appliedTorqueBodyA);
        JointAccess::SetLoad(j, f, t);
        float fl = glm::length(f), tl = glm::length(t);
        if (fl > j.breakForce || tl > j.breakTorque) {
            TearDown(*r);
            JointAccess::Broken(j) = true;
            brokenNow.emplace_back(&j, fl);
        }
    }
    // Handlers run after the loop because they may add or remove joints, which would upsetting the
    // iteration; the Ref skips a joint that an earlier handler freed.
    for (auto& [ref, force] : brokenNow)
        if (Joint* j = ref.Get(); j && j->onBreak) j->onBreak(*j, force);
}

void PhysicsWorld::Impl::NoteSupportGone(const btVector3& mn, const btVector3& mx) {
    // A grid losing thousands of cubes at once: one box around them all.
    if (wakeBoxes.size() >= 256) {
        auto& [umn, umx] = wakeBoxes.front();
        for (const auto& [bmn, bmx] : wakeBoxes) {
            umn.setMin(bmn);
            umx.setMax(bmx);
        }
        umn.setMin(mn);
        umx.setMax(mx);
        wakeBoxes.resize(1);
        return;
    }
    wakeBoxes.emplace_back(mn, mx);
}

// The box comes from the broadphase handle, which Bullet clears on removal, so this must be called
// while the object is still in the world.
void PhysicsWorld::Impl::NoteSupportGone(const btCollisionObject* o) {
    if (const btBroadphaseProxy* p = o ? o->getBroadphaseHandle() : nullptr)
        NoteSupportGone(p->m_aabbMin, p->m_aabbMax);
}

void PhysicsWorld::Impl::WakeSleepers() {
    if (wakeBoxes.empty()) return;
    const btScalar pad = 0.05f;  // resting contacts sit a little apart
    for (uint32_t bs : liveBodies) {
        BodyRec& b = Body(bs);
        if (!b.inWorld || b.rb->isKinematic() || b.body->isActive()) continue;
        btVector3 mn, mx;
        b.body->getAabb(mn, mx);
        for (const auto& [bmn, bmx] : wakeBoxes) {
            if (mn.x() > bmx.x() + pad || mx.x() < bmn.x() - pad || mn.y() > bmx.y() + pad ||
                mx.y() < bmn.y() - pad || mn.z() > bmx.z() + pad || mx.z() < bmn.z() - pad)
                continue;
            b.body->activate(true);
            break;
        }
    }
    wakeBoxes.clear();
}

// ---- the public face ------------------------------------------------------------

void PhysicsWorld::AddJoint(Joint& j) {
    Impl& w = *impl_;
    if (JointAccess::World(j) == this) return;
    uint32_t slot;
    if (!w.freeJoints.empty()) {
        slot = w.freeJoints.back();
        w.freeJoints.pop_back();
    } else {
        slot = static_cast<uint32_t>(w.joints.size());
        w.joints.emplace_back();
    }
    w.joints[slot] = std::make_unique<JointRec>();
    w.joints[slot]->j = &j;
    JointAccess::World(j) = this;
    JointAccess::Slot(j) = slot;
    JointAccess::Built(j) = false;
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    Impl& w = *impl_;
    uint32_t slot = JointAccess::Slot(j);
    // Slots are reused, so the record must also point back to this joint before it is torn down.
    if (JointAccess::World(j) != this || slot >= w.joints.size() || !w.joints[slot] ||
        w.joints[slot]->j != &j)
        return;
    w.TearDown(*w.joints[slot]);
    w.joints[slot].reset();
    w.freeJoints.push_back(slot);
    JointAccess::World(j) = nullptr;
    JointAccess::Built(j) = false;
}

void PhysicsWorld::RebuildJoint(Joint& j) {
    Impl& w = *impl_;
    uint32_t slot = JointAccess::Slot(j);
    if (JointAccess::World(j) != this || slot >= w.joints.size() || !w.joints[slot]) return;
    JointRec& r = *w.joints[slot];
    w.TearDown(r);
    // Forgetting the frames makes the next build read anchor, axis and connected body afresh from
    // the current poses. A broken joint stays broken.
    r.framesKnown = false;
}

size_t PhysicsWorld::builtJointCount() const {
    size_t n = 0;
    for (auto& r : impl_->joints)
        if (r && r->c) ++n;
    return n;
}

}  // namespace platform
