#include "platform/physics/PhysicsWorldImpl.h"

#include <bit>

namespace platform {

PhysicsWorld::Impl::~Impl() {
    for (auto& r : joints)
        if (r) {
            if (r->c) world.removeConstraint(r->c.get());
            r->c.reset();
            JointAccess::World(*r->j) = nullptr;
            JointAccess::Built(*r->j) = false;
        }
    for (auto& b : bodies)
        if (b && b->inWorld) world.removeRigidBody(b->body.get());
    for (auto& r : colliders)
        if (r) RemoveFromBullet(*r);
    for (auto& r : colliders)
        if (r && r->c) r->c->world_ = nullptr;
    for (auto& b : bodies)
        if (b && b->rb) {
            b->rb->world_ = nullptr;
            b->rb->body_ = nullptr;
        }
    for (auto& r : colliders)
        if (r) ReleaseShape(*r);
    for (auto& b : bodies)
        if (b)
            for (btCollisionShape* shape : b->retired)
                shapes.Release(shape);
}

// ---- homes --------------------------------------------------------------------

void PhysicsWorld::Impl::PushPending(uint32_t slot) {
    ColliderRec& r = Rec(slot);
    if (r.pendingIndex != kNone) return;
    r.pendingIndex = static_cast<uint32_t>(pending.size());
    pending.push_back(slot);
}

void PhysicsWorld::Impl::DropPending(uint32_t slot) {
    ColliderRec& r = Rec(slot);
    if (r.pendingIndex == kNone) return;
    uint32_t last = pending.back();
    pending[r.pendingIndex] = last;
    Rec(last).pendingIndex = r.pendingIndex;
    pending.pop_back();
    r.pendingIndex = kNone;
}

void PhysicsWorld::Impl::MarkDirty(uint32_t bodySlot) {
    BodyRec& b = Body(bodySlot);
    if (b.dirty) return;
    b.dirty = true;
    dirtyBodies.push_back(bodySlot);
}

void PhysicsWorld::Impl::ReleaseShape(ColliderRec& r) {
    shapes.Release(r.shape);
    r.shape = nullptr;
    r.hull.reset();
}

void PhysicsWorld::Impl::AcquireShape(ColliderRec& r, const FramePose& frame) {
    ReleaseShape(r);
    r.scale = frame.scale;
    r.desc = r.c->BuildShape(frame.scale);
    if (r.desc.kind == ShapeKind::Hull) {
        r.hull = std::make_unique<HullPlanes>(ShapeTests::BuildHull(r.desc.points));
        if (!r.hull->solid()) return;  // no solid: it touches nothing
    }
    r.shape = shapes.Acquire(r.desc);
}

void PhysicsWorld::Impl::Detach(uint32_t slot) {
    ColliderRec& r = Rec(slot);
    if (r.home == ColliderRec::kLoose) {
        RemoveFromBullet(r);
        if (r.looseIndex != kNone) {
            // A hole, filled later in bulk: touching the last entry's record
            // here would cost a cache miss per removal.
            loose[r.looseIndex] = {nullptr, 0, kNone};
            ++looseHoles;
            r.looseIndex = kNone;
        }
        if (r.body != kNone) std::erase(Body(r.body).followers, slot);
    } else if (r.home == ColliderRec::kChild) {
        BodyRec& b = Body(r.body);
        uint32_t last = b.solids.back();
        b.solids[r.childIndex] = last;
        Rec(last).childIndex = r.childIndex;
        b.solids.pop_back();
        MarkDirty(r.body);
        // The compound holds the shape until it is rebuilt.
        b.retired.push_back(r.shape);
        r.shape = nullptr;
    }
    r.home = ColliderRec::kNowhere;
    r.body = kNone;
    r.childIndex = kNone;
    r.proxy.body = kNone;
    ReleaseShape(r);
}

uint32_t PhysicsWorld::Impl::BodyAbove(const Transform* t) const {
    if (bodyOfObject.empty()) return kNone;
    for (; t; t = t->parent()) {
        auto it = bodyOfObject.find(&t->gameObject());
        if (it != bodyOfObject.end()) return it->second;
    }
    return kNone;
}

bool PhysicsWorld::Impl::RelativePose(const ColliderRec& r, const BodyRec& b, Vec3& pos, Quat& rot,
                                      int& depth) const {
    // Composed from local placements, so equal scenes give equal numbers and a
    // body that only moved leaves its children's poses untouched.
    Vec3 p = r.c->FrameCenter();
    Quat q(1, 0, 0, 0);
    depth = 0;
    const Transform* t = r.xf;
    for (; t && t != b.xf; t = t->parent()) {
        p = t->localRotation() * (t->localScale() * p) + t->localPosition();
        q = t->localRotation() * q;
        ++depth;
    }
    if (t != b.xf) return false;
    pos = b.xf->lossyScale() * p;
    rot = glm::normalize(q);
    return true;
}

void PhysicsWorld::Impl::UpdateProxyLayer(ColliderRec& r) {
    r.proxy.layer = r.layer;
    r.proxy.layerBits = r.layer >= 0 && r.layer < Layers::kCount ? 1u << r.layer : 0u;
}

void PhysicsWorld::Impl::PlaceLoose(ColliderRec& r, const FramePose& frame) {
    r.pose = BtPose(frame.position, frame.rotation);
    if (!r.objInWorld) return;
    if (r.proxy.body == kNone) NoteSupportGone(r.obj);
    r.obj->setWorldTransform(r.pose);
    if (r.proxy.body != kNone) r.obj->setInterpolationWorldTransform(r.pose);
    world.updateSingleAabb(r.obj);
}

void PhysicsWorld::Impl::Home(uint32_t slot) {
    ColliderRec& r = Rec(slot);
    Collider& c = *r.c;
    r.layer = c.gameObject().layer();
    r.trigger = c.isTrigger();
    r.stamp = r.xf->changeStamp();
    // Both depend on the parent chain only, which does not change while a
    // batch is homed.
    const Transform* parent = r.xf->parent();
    if (!parent || parent != homeParent.parent)
        homeParent = {parent, ChainSignature(r.xf), parent ? BodyAbove(parent) : kNone};
    r.chain = homeParent.chain;
    uint32_t b = homeParent.body;
    if (!bodyOfObject.empty())
        if (auto it = bodyOfObject.find(&c.gameObject()); it != bodyOfObject.end()) b = it->second;

    if (b != kNone && !r.trigger) {
        // A part of a body needs only its scale and its place in the body.
        BodyRec& body = Body(b);
        AcquireShape(r, FramePose{Vec3(0), Quat(1, 0, 0, 0), r.xf->lossyScale()});
        r.home = ColliderRec::kChild;
        r.body = b;
        r.childIndex = static_cast<uint32_t>(body.solids.size());
        body.solids.push_back(slot);
        RelativePose(r, body, r.relPosition, r.relRotation, r.depth);
        r.localStamp = r.xf->localChangeStamp();
        if (r.depth > 1) r.xf->localToWorldMatrix();  // keeps deeper stamps moving
        MarkDirty(b);
        return;
    }
    FramePose frame = WorldFrame(c);  // also brings the parent chain's matrices up to date
    AcquireShape(r, frame);
    r.home = ColliderRec::kLoose;
    r.body = b;
    r.proxy.kind = Proxy::kCollider;
    r.proxy.slot = slot;
    r.proxy.body = b;
    r.proxy.trigger = r.trigger;
    r.proxy.dynamic = false;
    UpdateProxyLayer(r);
    r.looseIndex = static_cast<uint32_t>(loose.size());
    loose.push_back({r.xf, r.stamp, slot});
    if (b != kNone) Body(b).followers.push_back(slot);
    if (!r.shape) return;  // a hull without a solid: kept, but not in Bullet
    r.pose = BtPose(frame.position, frame.rotation);
    toAdd.push_back(slot);
}

void PhysicsWorld::Impl::AddToBullet(uint32_t slot, std::vector<FixedEntry>* batch) {
    ColliderRec& r = Rec(slot);
    if (!r.obj) {
        // Taken in the order objects enter Bullet, so its per-step walks over
        // every object go through memory in order.
        r.obj = objectPool.Take();
        r.obj->setUserPointer(&r.proxy);
        r.obj->setFriction(kFriction);
    }
    int flags = 0;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= r.proxy.body != kNone ? btCollisionObject::CF_KINEMATIC_OBJECT
                                   : btCollisionObject::CF_STATIC_OBJECT;
    r.obj->setCollisionFlags(flags);
    r.obj->setCollisionShape(r.shape);
    r.obj->setWorldTransform(r.pose);
    r.obj->setInterpolationWorldTransform(r.pose);
    r.objInWorld = true;
    if (r.proxy.body != kNone) {
        world.addCollisionObject(r.obj, 0, 0);
        r.obj->forceActivationState(DISABLE_DEACTIVATION);
        return;
    }
    // A static object goes into the broadphase only: nothing in the step
    // needs it in the world's list of objects (the world walks its moving
    // objects), and leaving is cheaper without it. It sleeps and stays out
    // of islands; moves are pushed to the broadphase explicitly.
    r.obj->forceActivationState(ISLAND_SLEEPING);
    r.obj->setIslandTag(-1);
    r.obj->setCompanionId(-2);
    r.obj->setHitFraction(1);
    btVector3 mn, mx;  // tight, as Bullet does when adding (moving objects carry the slack)
    r.shape->getAabb(r.pose, mn, mx);
    r.staticOnly = true;
    if (batch) {
        batch->push_back({r.obj, mn, mx});
        return;
    }
    r.obj->setBroadphaseHandle(CreateFixedProxy(broadphase, world, mn, mx, r.obj));
    ++homedStatics;
}

void PhysicsWorld::Impl::RemoveFromBullet(ColliderRec& r) {
    if (!r.objInWorld) return;
    r.objInWorld = false;
    if (!r.staticOnly) {
        world.removeCollisionObject(r.obj);
        return;
    }
    r.staticOnly = false;
    NoteSupportGone(r.obj);
    btBroadphaseProxy* p = r.obj->getBroadphaseHandle();
    pairCache.cleanProxyFromPairs(p, &dispatcher);
    broadphase.destroyProxy(p, &dispatcher);
    r.obj->setBroadphaseHandle(nullptr);
}

// ---- sync ---------------------------------------------------------------------

void PhysicsWorld::Impl::Sync() {
    if (syncing) return;
    syncing = true;
    probe.SetLocalPosition(Vec3(0));
    uint64_t now = probe.changeStamp();
    bool moved = now != lastProbe + 1;
    lastProbe = now;
    if (Layers::matrixVersion() != matrixVersion) {
        matrixVersion = Layers::matrixVersion();
        filtersDirty = true;
    }
    if (moved) {
        ScanLoose(now);
        CheckBodies();
    }
    scannedTo = now;
    if (!pending.empty()) ProcessPending();
    if (!dirtyBodies.empty()) RebuildDirtyBodies();
    if (filtersDirty) RefreshFilters();
    if (!joints.empty()) BuildJoints();
    syncing = false;
}

void PhysicsWorld::Impl::CompactLoose() {
    size_t w = 0;
    for (const Loose& l : loose) {
        if (l.slot == kNone) continue;
        Rec(l.slot).looseIndex = static_cast<uint32_t>(w);
        loose[w++] = l;
    }
    loose.resize(w);
    looseHoles = 0;
}

void PhysicsWorld::Impl::ScanLoose(uint64_t now) {
    if (looseHoles > 64 && looseHoles * 8 > loose.size()) CompactLoose();
    scratchSlots.clear();
    const uint64_t changes = now - scannedTo;
    if (changes < Transform::kStampJournal && changes * 2 < loose.size()) {
        // Few transforms changed since the last look: visit those, not every
        // collider. They come in stamp order; the looks below go in the order
        // a walk over every collider would take.
        for (uint64_t s = scannedTo + 1; s <= now; ++s) {
            Transform* t = Transform::WithStamp(s);
            if (!t || t == &probe) continue;
            for (auto& comp : t->gameObject().components()) {
                auto* c = ComponentAs<Collider>(comp.get());
                if (!c || !Owns(*c)) continue;
                const ColliderRec& r = Rec(c->slot_);
                if (r.home == ColliderRec::kLoose && loose[r.looseIndex].stamp != s)
                    scratchSlots.push_back(c->slot_);
            }
        }
        std::sort(scratchSlots.begin(), scratchSlots.end(),
                  [this](uint32_t a, uint32_t b) { return Rec(a).looseIndex < Rec(b).looseIndex; });
    } else {
        constexpr size_t kAhead = 16;
        const size_t n = loose.size();
        for (size_t i = 0; i < n; ++i) {
            if (i + kAhead < n)
                if (const Transform* ahead = loose[i + kAhead].xf) ahead->PrefetchStamp();
            const Loose& l = loose[i];
            if (l.xf && l.xf->changeStamp() != l.stamp) scratchSlots.push_back(l.slot);
        }
    }
    if (scratchSlots.empty()) return;
    std::vector<uint32_t> moved;
    moved.swap(scratchSlots);
    for (uint32_t slot : moved) {
        ColliderRec& r = Rec(slot);
        if (r.home != ColliderRec::kLoose) continue;
        if (ChainSignature(r.xf) != r.chain) {
            Rehome(slot);
            continue;
        }
        r.stamp = r.xf->changeStamp();
        loose[r.looseIndex].stamp = r.stamp;
        FramePose frame = WorldFrame(*r.c);
        if (frame.scale != r.scale) {
            Rehome(slot);  // a new size: a new shape
            continue;
        }
        if (r.objInWorld) PlaceLoose(r, frame);
    }
    scratchSlots.swap(moved);
}

void PhysicsWorld::Impl::CheckBodies() {
    std::vector<uint32_t> leaving;
    for (uint32_t bs : liveBodies) {
        BodyRec& b = Body(bs);
        bool sameScale = true;
        if (b.xf->changeStamp() != b.stamp) {
            b.stamp = b.xf->changeStamp();
            b.xf->localToWorldMatrix();
            sameScale = b.xf->lossyScale() == b.scale;
            if (!sameScale) MarkDirty(bs);
            PlaceBody(b, true);
        }
        for (uint32_t slot : b.solids) {
            ColliderRec& r = Rec(slot);
            uint64_t s = r.xf->changeStamp();
            if (s == r.stamp) continue;
            r.stamp = s;
            // A direct child that has not moved itself, of a body that moved
            // without scaling, keeps its place in the body.
            if (r.depth == 1 && sameScale && r.xf->localChangeStamp() == r.localStamp) continue;
            Vec3 pos;
            Quat rot;
            int depth = 0;
            if (!RelativePose(r, b, pos, rot, depth) || BodyAbove(r.xf) != bs) {
                leaving.push_back(slot);
                continue;
            }
            if (depth > 1) r.xf->localToWorldMatrix();  // keeps deeper stamps moving
            Vec3 scale = r.xf->lossyScale();
            if (scale != r.scale) {
                b.retired.push_back(r.shape);  // the compound holds it until rebuilt
                r.shape = nullptr;
                AcquireShape(r, FramePose{Vec3(0), Quat(1, 0, 0, 0), scale});
                MarkDirty(bs);
            }
            r.localStamp = r.xf->localChangeStamp();
            if (pos != r.relPosition || rot != r.relRotation) {
                r.relPosition = pos;
                r.relRotation = rot;
                MarkDirty(bs);
            }
        }
    }
    for (uint32_t slot : leaving)
        Rehome(slot);
}

void PhysicsWorld::Impl::ProcessPending() {
    // Homing can make more pending work (never for the same collider twice).
    while (!pending.empty()) {
        std::vector<uint32_t> batch;
        batch.swap(pending);
        for (uint32_t slot : batch)
            Rec(slot).pendingIndex = kNone;
        homeParent = {};
        for (uint32_t slot : batch)
            if (Rec(slot).c && Rec(slot).home == ColliderRec::kNowhere) Home(slot);
    }
    // Many at once (a grid being built): the fixed tree is made in one pass
    // over all its leaves, in creation order, which follows memory.
    if (toAdd.size() >= kFixedBatch) {
        fixedBatch.clear();
        for (uint32_t slot : toAdd)
            if (Rec(slot).home == ColliderRec::kLoose && !Rec(slot).objInWorld)
                AddToBullet(slot, &fixedBatch);
        toAdd.clear();
        AddFixedProxies(broadphase, world, fixedBatch);
        fixedBatch.clear();
        return;
    }
    // Entered in shuffled order (see Shuffle); the scan list keeps creation
    // order, which follows memory.
    if (toAdd.size() > 32) Shuffle(toAdd);
    for (uint32_t slot : toAdd)
        if (Rec(slot).home == ColliderRec::kLoose && !Rec(slot).objInWorld) AddToBullet(slot);
    toAdd.clear();
    btDbvt& fixed = broadphase.m_sets[1];
    if (homedStatics >= 1024 && homedStatics * 4 >= static_cast<size_t>(fixed.m_leaves))
        fixed.optimizeTopDown(4);
    homedStatics = 0;
}

void PhysicsWorld::Impl::RebuildDirtyBodies() {
    std::vector<uint32_t> list;
    list.swap(dirtyBodies);
    for (uint32_t bs : list) {
        if (!bodies[bs] || !bodies[bs]->rb) continue;
        BodyRec& b = Body(bs);
        if (!b.dirty) continue;
        b.dirty = false;
        Rebuild(b);
    }
    bool mixed = false;
    for (uint32_t bs : liveBodies)
        mixed |= Body(bs).proxy.layer < 0;
    mixedBodies = mixed;
}

void PhysicsWorld::Impl::PlaceBody(BodyRec& b, bool movedByCode) {
    btTransform objPose = BtPose(b.xf->position(), b.xf->rotation());
    btTransform w = objPose * b.principal;
    btRigidBody* body = b.body.get();
    if (movedByCode && b.inWorld) NoteSupportGone(body);  // what rested on it
    body->setWorldTransform(w);
    bool kinematic = b.rb->isKinematic();
    // A kinematic body moved by code keeps its old interpolation pose, so the
    // step turns the move into speed for what it pushes; a dynamic one jumps
    // there and wakes.
    if (!(kinematic && movedByCode)) body->setInterpolationWorldTransform(w);
    if (movedByCode && !kinematic) body->activate(true);
    if (b.inWorld) world.updateSingleAabb(body);
}

void PhysicsWorld::Impl::ApplyBodySettings(BodyRec& b) {
    btRigidBody* body = b.body.get();
    Rigidbody& rb = *b.rb;
    float dt = engine ? engine->time().fixedDeltaTime : 0.02f;
    body->setDamping(DampingFor(rb.drag(), dt), DampingFor(rb.angularDrag(), dt));
    int c = rb.constraints();
    body->setLinearFactor(btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1,
                                    (c & kFreezePositionZ) ? 0 : 1));
    body->setAngularFactor(btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1,
                                     (c & kFreezeRotationZ) ? 0 : 1));
    if (rb.useGravity()) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(Bt(gravity));
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::Rebuild(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody* body = b.body.get();
    b.scale = b.xf->lossyScale();
    b.stamp = b.xf->changeStamp();
    b.xf->localToWorldMatrix();

    // Children: their frames relative to the body's object, and their solids.
    struct Part {
        btTransform pose;
        btCollisionShape* shape;
        float mass;
        btVector3 centre;
        uint32_t slot;
    };
    std::vector<Part> parts;
    parts.reserve(b.solids.size());
    float totalVolume = 0;
    uint32_t layerBits = 0;
    // Placement and solid of each part are kept current by homing and by
    // CheckBodies, so they are taken as they are.
    for (uint32_t slot : b.solids) {
        ColliderRec& r = Rec(slot);
        layerBits |= r.layer >= 0 && r.layer < Layers::kCount ? 1u << r.layer : 0u;
        if (!r.shape) continue;
        btTransform pose = BtPose(r.relPosition, r.relRotation);
        btVector3 centre = pose.getOrigin();
        if (r.desc.kind == ShapeKind::Hull && r.hull && !r.hull->vertices.empty()) {
            DVec3 mean(0);
            for (const DVec3& v : r.hull->vertices)
                mean += v;
            mean /= static_cast<double>(r.hull->vertices.size());
            centre = pose * btVector3(static_cast<btScalar>(mean.x), static_cast<btScalar>(mean.y),
                                      static_cast<btScalar>(mean.z));
        }
        float v = std::max(r.desc.Volume(), 0.f);
        totalVolume += v;
        parts.push_back({pose, r.shape, v, centre, slot});
    }
    float mass = std::max(rb.mass(), 1e-7f);
    for (Part& p : parts)
        p.mass =
            totalVolume > 0 ? mass * p.mass / totalVolume : mass / static_cast<float>(parts.size());

    // Centre of mass and inertia about it, then the principal axes.
    btVector3 com(0, 0, 0);
    if (rb.customCenterOfMass_) {
        com = Bt(b.scale * rb.centerOfMass_);
    } else {
        for (const Part& p : parts)
            com += p.centre * p.mass;
        if (!parts.empty()) com /= mass;
    }
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    if (parts.empty()) {
        btScalar i = mass / 6;  // a unit cube of the body's mass
        tensor = btMatrix3x3(i, 0, 0, 0, i, 0, 0, 0, i);
    }
    for (const Part& p : parts) {
        btVector3 li;
        p.shape->calculateLocalInertia(p.mass, li);
        const btMatrix3x3& r = p.pose.getBasis();
        btMatrix3x3 local = r.scaled(li) * r.transpose();
        btVector3 d = p.centre - com;
        btScalar d2 = d.length2();
        // Parallel axes: m (|d|² E − d dᵀ).
        btMatrix3x3 shift(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                          d2 - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                          d2 - d.z() * d.z());
        for (int row = 0; row < 3; ++row)
            tensor[row] += local[row] + shift[row] * p.mass;
    }
    btMatrix3x3 axes;
    axes.setIdentity();
    tensor.diagonalize(axes, btScalar(1e-5), 20);
    btVector3 inertia(std::max(tensor[0][0], btScalar(1e-9)),
                      std::max(tensor[1][1], btScalar(1e-9)),
                      std::max(tensor[2][2], btScalar(1e-9)));
    b.principal = btTransform(axes, com);
    b.principalInv = b.principal.inverse();
    b.inertia = ToVec(inertia);
    b.mass = mass;
    rb.inertia_ = b.inertia;
    b.comLocal =
        Vec3(b.scale.x != 0 ? com.x() / b.scale.x : 0, b.scale.y != 0 ? com.y() / b.scale.y : 0,
             b.scale.z != 0 ? com.z() / b.scale.z : 0);
    if (!rb.customCenterOfMass_) rb.centerOfMass_ = b.comLocal;

    // A fresh compound; the body leaves the world meanwhile so no contact
    // algorithm keeps pointing into the old one. Its joints are built again
    // for the new centre of mass.
    DropJointsOf(b.proxy.slot);
    if (b.inWorld) {
        world.removeRigidBody(body);
        b.inWorld = false;
    }
    if (parts.size() > 32) Shuffle(parts);  // the compound keeps a tree of its parts too
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    b.compoundSlots.clear();
    for (const Part& p : parts) {
        compound->addChildShape(b.principalInv * p.pose, p.shape);
        b.compoundSlots.push_back(p.slot);
    }
    body->setCollisionShape(compound.get());
    b.compound = std::move(compound);
    for (btCollisionShape* shape : b.retired)
        shapes.Release(shape);
    b.retired.clear();

    bool kinematic = rb.isKinematic();
    b.proxy.kind = Proxy::kBody;
    b.proxy.layerBits = layerBits;
    b.proxy.layer =
        std::has_single_bit(layerBits) ? std::countr_zero(layerBits) : (layerBits ? -1 : 0);
    b.proxy.solid = !parts.empty();
    b.proxy.dynamic = !kinematic;
    b.proxy.trigger = false;
    if (kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body->setCollisionFlags(body->getCollisionFlags() &
                                ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setMassProps(mass, inertia);
        if (body->getActivationState() == DISABLE_DEACTIVATION)
            body->forceActivationState(ACTIVE_TAG);
    }
    body->updateInertiaTensor();
    PlaceBody(b, false);
    world.addRigidBody(body, 0, 0);
    b.inWorld = true;
    ApplyBodySettings(b);
    b.layersDirty = false;
}

void PhysicsWorld::Impl::RefreshFilters() {
    filtersDirty = false;
    for (uint32_t bs : liveBodies) {
        BodyRec& b = Body(bs);
        if (!b.layersDirty) continue;
        b.layersDirty = false;
        uint32_t bits = 0;
        for (uint32_t slot : b.solids) {
            int l = Rec(slot).layer;
            bits |= l >= 0 && l < Layers::kCount ? 1u << l : 0u;
        }
        b.proxy.layerBits = bits;
        b.proxy.layer = std::has_single_bit(bits) ? std::countr_zero(bits) : (bits ? -1 : 0);
    }
    bool mixed = false;
    for (uint32_t bs : liveBodies)
        mixed |= Body(bs).proxy.layer < 0;
    mixedBodies = mixed;
    // Drop pairs the filter now refuses; then let every moving object meet
    // the broadphase again so pairs it now allows appear. Static objects
    // only ever pair with moving ones, so that covers every pair.
    DisallowedPairRemover remover;
    world.getPairCache()->processAllOverlappingPairs(&remover, &dispatcher);
    // (Out and back in rather than Bullet's refresh, which would copy the
    // pair count kept in the proxy.)
    for (uint32_t bs : liveBodies) {
        BodyRec& b = Body(bs);
        if (!b.inWorld) continue;
        world.removeRigidBody(b.body.get());
        world.addRigidBody(b.body.get(), 0, 0);
        if (!b.rb->isKinematic()) b.body->activate(true);
    }
    for (const Loose& l : loose) {
        if (l.slot == kNone) continue;
        ColliderRec& r = Rec(l.slot);
        if (!r.objInWorld || r.proxy.body == kNone) continue;
        world.removeCollisionObject(r.obj);
        world.addCollisionObject(r.obj, 0, 0);
    }
}

}  // namespace platform
