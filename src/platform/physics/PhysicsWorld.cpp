/*
 * Runs the physics step and keeps the records that tie colliders and rigidbodies to Bullet. A step
 * syncs the scene, lists the moving objects, advances Bullet and writes dynamic poses back before
 * contacts are gathered and delivered. Colliders and bodies live in slot tables with free lists,
 * and a component remembers its world and slot, which the entry points check before touching a
 * record. Many changes only mark or queue a record, and the next sync does the work. A registry
 * finds the world of an engine, while the engine's step hook owns it.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace platform {

// ---- step ---------------------------------------------------------------------

void PhysicsWorld::Impl::Step(float dt) {
    if (dt <= 0) return;
    // Comes before the lists below, because syncing can change which bodies and objects are in the
    // world.
    Sync();
    WakeSleepers();
    // Contacts report the speeds bodies met with, not what the solver left.
    for (uint32_t bs : liveBodies) {
        BodyRec& b = Body(bs);
        b.preLinear = b.body->getLinearVelocity();
        b.preAngular = b.body->getAngularVelocity();
        b.preCentre = b.body->getCenterOfMassPosition();
    }
    MovingObjects& moving = world.moving;
    moving.dynamic.clear();
    moving.kinematic.clear();
    moving.kinematicBodies.clear();
    for (uint32_t bs : liveBodies) {
        BodyRec& b = Body(bs);
        if (b.inWorld) {
            // A kinematic body goes into two lists, while the followers below go into the general
            // kinematic one only. Followers have objects of their own, so they are listed even
            // when their body is not in the world.
            if (b.rb->isKinematic()) {
                moving.kinematic.push_back(b.body.get());
                moving.kinematicBodies.push_back(b.body.get());
            } else {
                moving.dynamic.push_back(b.body.get());
            }
        }
        for (uint32_t slot : b.followers)
            if (Rec(slot).objInWorld) moving.kinematic.push_back(Rec(slot).obj);
    }
    // With zero allowed substeps Bullet advances once by exactly dt, with no leftover time carried
    // over or interpolated.
    world.stepSimulation(dt, 0, dt);
    // Runs before WriteBack, so that any change it makes to the bodies' poses reaches the
    // transforms in this same step.
    if (!joints.empty()) ProjectJoints();
    // Bodies may go before the next step; the lists are made afresh then.
    moving.dynamic.clear();
    moving.kinematic.clear();
    moving.kinematicBodies.clear();
    // Transforms are written before Dispatch, so contact callbacks see the poses this step
    // produced.
    WriteBack();
    Gather();
    Dispatch();
    if (world2D) world2D->Step();
    // Asked afresh, since the callbacks sent above may have added or removed joints.
    if (!joints.empty()) CheckJointBreaks();
}

void PhysicsWorld::Impl::WriteBack() {
    for (uint32_t bs : liveBodies) {
        BodyRec& b = Body(bs);
        // Kinematic bodies are led by their transforms, so writing them back would turn that
        // around.
        if (!b.inWorld || b.rb->isKinematic()) continue;
        // Both conditions matter: a body that fell asleep before its pose was written still has to
        // be written once.
        if (!b.body->isActive() && b.synced) continue;  // asleep where it was written
        // The body's frame sits at the centre of mass, so the inverse offset leads back to the
        // object's own frame. With the centre 1 above the object and no rotation, a body at y = 5
        // puts the object at y = 4.
        btTransform obj = b.body->getWorldTransform() * b.principalInv;
        b.xf->SetPositionAndRotation(ToVec(obj.getOrigin()),
                                     glm::normalize(ToQuat(obj.getRotation())));
        // Remembering the stamp left by our own write keeps the next sync from taking it for a
        // move made by the scene.
        b.stamp = b.xf->changeStamp();
        b.xf->localToWorldMatrix();
        b.synced = true;
    }
}

// ---- the public face ------------------------------------------------------------

namespace {
// Both pointers are plain and own nothing. The world's destructor removes its entry.
struct Registration {
    Engine* engine;
    PhysicsWorld* world;
};
std::vector<Registration>& Registry() {
    // Built on the first call, so it does not depend on the order in which static objects are
    // initialized.
    static std::vector<Registration> r;
    return r;
}
void (*gPreviousLayerHook)(GameObject&) = nullptr;
void LayerHook(GameObject& go) {
    // Existing is used rather than Current, so changing a layer does not create a physics world.
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->OnLayerChanged(go);
    if (gPreviousLayerHook) gPreviousLayerHook(go);
}
}  // namespace

PhysicsWorld& PhysicsWorld::For(Engine& engine) {
    for (const Registration& r : Registry())
        if (r.engine == &engine) return *r.world;
    // The step hook owns the world, so it goes with the engine's hooks: after
    // every object (and so every collider) is gone.
    std::shared_ptr<PhysicsWorld> world(new PhysicsWorld(engine));
    // The registry needs the plain pointer; a shared one there would keep the world alive after
    // the hook is gone.
    PhysicsWorld* raw = world.get();
    Registry().push_back({&engine, raw});
    Engine* e = &engine;
    // The hook's copy of the shared pointer is what keeps the world alive. The step length is read
    // on each run, so a changed fixedDeltaTime takes effect at the next step.
    engine.AddHook(Phase::PhysicsStep, [world, e]() { world->Step(e->time().fixedDeltaTime); });
    // Installed once even with several engines. A second pass would store LayerHook as its own
    // predecessor, and it would then call itself without end.
    if (GameObject::onLayerChanged != &LayerHook) {
        gPreviousLayerHook = GameObject::onLayerChanged;
        GameObject::onLayerChanged = &LayerHook;
    }
    return *raw;
}

PhysicsWorld& PhysicsWorld::Current() {
    return For(Engine::Get());
}

PhysicsWorld* PhysicsWorld::Existing() {
    if (!Engine::Exists()) return nullptr;
    Engine* e = &Engine::Get();
    for (const Registration& r : Registry())
        if (r.engine == e) return r.world;
    return nullptr;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>()) {
    impl_->engine = &engine;
}

PhysicsWorld::~PhysicsWorld() {
    // Without this, an engine later created at the same address would be given a freed world.
    std::erase_if(Registry(), [this](const Registration& r) { return r.world == this; });
}

void PhysicsWorld::Step(float dt) {
    impl_->Step(dt);
}
void PhysicsWorld::Sync() {
    impl_->Sync();
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    impl_->gravity = g;
    impl_->world.setGravity(Bt(g));
    // Bullet bodies carry their own gravity, so those that use it are updated one by one. Waking
    // the non-kinematic ones lets a body at rest respond to the change.
    for (uint32_t bs : impl_->liveBodies) {
        BodyRec& b = impl_->Body(bs);
        if (b.rb->useGravity()) b.body->setGravity(Bt(g));
        if (!b.rb->isKinematic()) b.body->activate(true);
    }
}

PhysicsWorld2D& PhysicsWorld::world2D() {
    if (!impl_->world2D) impl_->world2D = std::make_unique<PhysicsWorld2D>();
    return *impl_->world2D;
}

// ---- from the components --------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    Impl& w = *impl_;
    // Adding a collider twice is harmless: the second call finds it registered and leaves its slot
    // alone.
    if (w.Owns(c)) return;
    uint32_t slot;
    if (!w.freeColliders.empty()) {
        slot = w.freeColliders.back();
        w.freeColliders.pop_back();
    } else {
        slot = static_cast<uint32_t>(w.colliders.size());
        w.colliders.emplace_back();
    }
    // Records are kept for reuse: building and clearing grids of thousands
    // of cubes then costs no allocations here.
    if (!w.colliders[slot]) w.colliders[slot] = std::make_unique<ColliderRec>();
    ColliderRec& rec = *w.colliders[slot];
    rec.c = &c;
    rec.xf = &c.transform();
    c.world_ = this;
    c.slot_ = slot;
    ++w.colliderLive;
    // The collider is only queued here. It gets its place in Bullet when the pending list is
    // processed.
    w.PushPending(slot);
}

void PhysicsWorld::RemoveCollider(Collider& c, bool notify) {
    Impl& w = *impl_;
    if (!w.Owns(c)) return;
    uint32_t slot = c.slot_;
    // Exits are collected while the record is still whole and delivered as the last act, so
    // callbacks run when the tables are consistent again. With notify false they are still taken,
    // just not delivered.
    std::vector<ContactEvent> exits = w.TakeExits(slot);
    w.Detach(slot);
    w.DropPending(slot);
    // Must come before Clear, as the record holds the pointer being given back.
    if (w.Rec(slot).obj) w.objectPool.Give(w.Rec(slot).obj);
    w.Rec(slot).Clear();
    w.freeColliders.push_back(slot);
    --w.colliderLive;
    c.world_ = nullptr;
    if (notify) w.DeliverExits(exits);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    Impl& w = *impl_;
    if (w.Owns(c)) w.Rehome(c.slot_);
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& c) {
    Impl& w = *impl_;
    if (!w.Owns(c)) return nullptr;
    // A collider just added has no home yet, so its body would not be found. Only the pending list
    // is worked off, not a full sync.
    if (!w.pending.empty()) w.ProcessPending();
    return w.BodyOf(c.slot_);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    Impl& w = *impl_;
    if (w.Owns(rb) && rb.world_ == this) return;
    uint32_t slot;
    if (!w.freeBodies.empty()) {
        slot = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        slot = static_cast<uint32_t>(w.bodies.size());
        w.bodies.emplace_back();
    }
    auto b = std::make_unique<BodyRec>();
    b->rb = &rb;
    b->go = &rb.gameObject();
    b->xf = &b->go->transform();
    b->compound = std::make_unique<btCompoundShape>(true, 0);
    // The floor keeps the mass above zero, which Bullet reads as immovable and which would break
    // the division in BodyMassChanged.
    float mass = std::max(rb.mass(), 1e-7f);
    // The inertia of a solid cube of side 1: a mass of 3 gives 0.5 on each axis. The body is
    // marked dirty at the end, so the sync can work from its real colliders.
    btVector3 inertia(mass / 6, mass / 6, mass / 6);
    b->mass = mass;
    b->inertia = ToVec(inertia);
    // A kinematic body enters Bullet with mass 0, while the record keeps the real mass.
    btRigidBody::btRigidBodyConstructionInfo info(rb.isKinematic() ? 0 : mass, nullptr,
                                                  b->compound.get(), inertia);
    info.m_friction = kFriction;
    info.m_linearSleepingThreshold = kSleepThreshold;
    info.m_angularSleepingThreshold = kSleepThreshold;
    b->body = std::make_unique<btRigidBody>(info);
    // Points into the record itself. That stays valid because the record is on the heap and moving
    // its unique_ptr does not move it.
    b->body->setUserPointer(&b->proxy);
    b->proxy.kind = Proxy::kBody;
    b->proxy.slot = slot;
    b->proxy.solid = false;
    b->proxy.dynamic = !rb.isKinematic();
    b->body->setWorldTransform(BtPose(b->xf->position(), b->xf->rotation()));
    // Otherwise Bullet's interpolation pose would remain at the identity it was constructed with.
    b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
    b->liveIndex = static_cast<uint32_t>(w.liveBodies.size());
    w.liveBodies.push_back(slot);
    rb.world_ = this;
    rb.slot_ = slot;
    rb.body_ = b->body.get();
    // Copied out first, because b is empty after the move on the next line.
    GameObject* go = b->go;
    w.bodies[slot] = std::move(b);
    w.bodyOfObject.emplace(go, slot);
    // Colliders on and below it now belong to it (the nearest body wins).
    std::vector<const Transform*> stack{&go->transform()};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        // Skips the whole subtree, since children are pushed only after this test. The walk does
        // go on below other rigidbodies.
        if (!t->gameObject().activeInHierarchy()) continue;  // no colliders registered there
        for (auto& comp : t->gameObject().components())
            if (auto* c = ComponentAs<Collider>(comp.get()); c && w.Owns(*c)) w.Rehome(c->slot_);
        for (const Transform* ch : t->children())
            stack.push_back(ch);
    }
    w.MarkDirty(slot);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    Impl& w = *impl_;
    if (!w.Owns(rb) || rb.world_ != this) return;
    uint32_t slot = rb.slot_;
    BodyRec& b = w.Body(slot);
    // Joints go first, while the body still exists, because Bullet constraints refer to their
    // bodies directly.
    w.DropJointsOf(slot);
    if (b.inWorld) {
        w.NoteSupportGone(b.body.get());
        w.world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    // The entry is erased only if it names this slot, so another body's entry for the same object
    // survives.
    auto it = w.bodyOfObject.find(b.go);
    if (it != w.bodyOfObject.end() && it->second == slot) w.bodyOfObject.erase(it);
    // Its colliders find a new home (static, or a body further up) when the
    // world next syncs, unless they go away first.
    std::vector<uint32_t> members = b.solids;
    // One separate list, so the loop does not rely on the body's own lists staying unchanged while
    // Rehome runs.
    members.insert(members.end(), b.followers.begin(), b.followers.end());
    for (uint32_t s : members)
        w.Rehome(s);
    // Removes in constant time by moving the last entry into the gap: from {4, 9, 2}, removing 4
    // leaves {2, 9}, and body 2 takes index 0. Removing the last entry just overwrites it with
    // itself.
    uint32_t last = w.liveBodies.back();
    w.liveBodies[b.liveIndex] = last;
    w.Body(last).liveIndex = b.liveIndex;
    w.liveBodies.pop_back();
    for (btCollisionShape* shape : b.retired)
        w.shapes.Release(shape);
    rb.world_ = nullptr;
    // body_ points to an object the record owns, so it is cleared before the record is freed.
    rb.body_ = nullptr;
    w.bodies[slot].reset();
    w.freeBodies.push_back(slot);
    // Worked out again from the bodies that remain: one negative proxy layer is enough to keep the
    // flag set.
    bool mixed = false;
    for (uint32_t bs : w.liveBodies)
        mixed |= w.Body(bs).proxy.layer < 0;
    w.mixedBodies = mixed;
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& rb) {
    Impl& w = *impl_;
    if (w.Owns(rb) && rb.world_ == this) w.ApplyBodySettings(w.Body(rb.slot_));
}

void PhysicsWorld::BodyMassChanged(Rigidbody& rb) {
    Impl& w = *impl_;
    if (!w.Owns(rb) || rb.world_ != this) return;
    // Density stays even, so the centre stays and inertia scales with mass.
    BodyRec& b = w.Body(rb.slot_);
    float mass = std::max(rb.mass(), 1e-7f);
    // Needs the old mass, so it runs before b.mass is replaced. Going from 2 to 6 triples the
    // inertia.
    b.inertia *= mass / b.mass;
    b.mass = mass;
    rb.inertia_ = b.inertia;
    // The record is already updated, but Bullet must keep seeing mass 0 while the body is
    // kinematic.
    if (rb.isKinematic()) return;
    b.body->setMassProps(mass, Bt(b.inertia));
    // setMassProps changes the local inertia only; the world-space tensor has to be refreshed
    // separately.
    b.body->updateInertiaTensor();
}

void PhysicsWorld::BodyCenterChanged(Rigidbody& rb) {
    Impl& w = *impl_;
    if (w.Owns(rb) && rb.world_ == this) w.MarkDirty(rb.slot_);
}

void PhysicsWorld::BodyKinematicChanged(Rigidbody& rb) {
    // Takes the same route as a moved centre: the body is marked dirty and handled at the next
    // sync.
    BodyCenterChanged(rb);
}

void PhysicsWorld::EnsureBodyBuilt(Rigidbody& rb) {
    Impl& w = *impl_;
    // Brings the entire world up to date, not just this body.
    if (w.Owns(rb) && rb.world_ == this) w.Sync();
}

void PhysicsWorld::OnLayerChanged(GameObject& go) {
    Impl& w = *impl_;
    for (auto& comp : go.components()) {
        auto* c = ComponentAs<Collider>(comp.get());
        if (!c || !w.Owns(*c)) continue;
        ColliderRec& r = w.Rec(c->slot_);
        r.layer = go.layer();
        // A loose collider has a proxy of its own to update. A child shares its body's proxy, so
        // the body is marked to have its layers worked out again. In other states the stored layer
        // is enough for now.
        if (r.home == ColliderRec::kLoose) {
            w.UpdateProxyLayer(r);
            w.filtersDirty = true;
        } else if (r.home == ColliderRec::kChild) {
            w.Body(r.body).layersDirty = true;
            w.filtersDirty = true;
        }
    }
}

size_t PhysicsWorld::colliderCount() const {
    // Counted separately, because freed records stay in the table and its size would include them.
    return impl_->colliderLive;
}
size_t PhysicsWorld::bodyCount() const {
    return impl_->liveBodies.size();
}
size_t PhysicsWorld::touchingPairCount() const {
    return impl_->pairs.size();
}
size_t PhysicsWorld::sharedShapeCount() const {
    return impl_->shapes.sharedCount();
}

void PhysicsWorld::ForEachContactPoint(
    const std::function<void(const Vec3& point, bool trigger)>& f) const {
    auto& d = impl_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const Proxy* p0 = ProxyOf(m->getBody0());
        const Proxy* p1 = ProxyOf(m->getBody1());
        const bool trigger = (p0 && p0->trigger) || (p1 && p1->trigger);
        // A manifold can exist with no contacts, when two bounds are near but the solids do not
        // touch; nothing is reported for it.
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btVector3& p = m->getContactPoint(j).getPositionWorldOnB();
            f(Vec3(p.x(), p.y(), p.z()), trigger);
        }
    }
}

}  // namespace platform
