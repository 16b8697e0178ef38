/*
 * Turns Bullet's contact manifolds into enter, stay and exit callbacks on game components. The
 * dispatcher first drops contact points between layers that must not collide. Gather then folds
 * the remaining points into pairs of collider slots, compares them with the pairs known from
 * earlier steps and queues events, and Dispatch sends the queue to both sides. The pair table
 * outlives a step, while events and contactScratch are refilled by each Gather, so Dispatch has to
 * run before the next one. A collider that leaves in between takes another path: TakeExits removes
 * its pairs and DeliverExits reports them.
 */
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace platform {

// A negative proxy layer means no single layer speaks for the whole object. The base class
// therefore makes the contacts first, and each point is then judged by the layers of the two
// colliders it touches. Manifolds with a layer on both sides are left as they are.
void FilteringDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                                    const btDispatcherInfo& info, btDispatcher* d) {
    btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, d);
    if (!world_->mixedBodies) return;
    for (int i = 0; i < getNumManifolds(); ++i) {
        btPersistentManifold* m = getManifoldByIndexInternal(i);
        const Proxy* p0 = ProxyOf(m->getBody0());
        const Proxy* p1 = ProxyOf(m->getBody1());
        if (!p0 || !p1 || (p0->layer >= 0 && p1->layer >= 0)) continue;
        // Runs backwards because Bullet fills a removed point's place with the last one, which by
        // then has already been checked.
        for (int j = m->getNumContacts() - 1; j >= 0; --j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            uint32_t s0 = world_->ColliderOf(*p0, pt.m_index0);
            uint32_t s1 = world_->ColliderOf(*p1, pt.m_index1);
            if (s0 == kNone || s1 == kNone ||
                !Layers::Collides(world_->Rec(s0).layer, world_->Rec(s1).layer))
                m->removeContactPoint(j);
        }
    }
}

// Maps a contact's child index to a collider slot. A collider proxy is its own answer; for a body
// the index picks an entry of compoundSlots, and a negative or too large index gives kNone.
uint32_t PhysicsWorld::Impl::ColliderOf(const Proxy& p, int childIndex) const {
    if (p.kind == Proxy::kCollider) return p.slot;
    const BodyRec& b = *bodies[p.slot];
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= b.compoundSlots.size()) return kNone;
    uint32_t slot = b.compoundSlots[static_cast<size_t>(childIndex)];
    // The slot may have been emptied or reused since the compound was built, so it counts only
    // while its record still names this body as its parent.
    const ColliderRec* r = slot < colliders.size() ? colliders[slot].get() : nullptr;
    return r && r->home == ColliderRec::kChild && r->body == p.slot ? slot : kNone;
}

// Velocity of the body's material at a world point, linear plus angular cross offset, from the
// stored pre values and not from Bullet's current ones, which the solver has changed. With
// preAngular (0,0,2) and a point 3 along x from preCentre, the turning adds (0,6,0). Objects
// without a body count as still.
Vec3 PhysicsWorld::Impl::VelocityAt(const btCollisionObject* o, const btVector3& point) const {
    const Proxy* p = ProxyOf(o);
    if (!p) return Vec3(0);
    uint32_t bs = p->kind == Proxy::kBody ? p->slot : p->body;
    if (bs == kNone || !bodies[bs]) return Vec3(0);
    const BodyRec& b = *bodies[bs];
    return ToVec(b.preLinear + b.preAngular.cross(point - b.preCentre));
}

// Null also when the body sits on the collider's own object: Deliver calls both objects, and the
// same one listed twice would get each callback twice.
GameObject* PhysicsWorld::Impl::BodyObjectOf(uint32_t slot) const {
    const ColliderRec& r = *colliders[slot];
    uint32_t bs = r.home == ColliderRec::kChild ? r.body : r.proxy.body;
    if (bs == kNone || !bodies[bs]) return nullptr;
    GameObject* go = bodies[bs]->go;
    return go == &r.c->gameObject() ? nullptr : go;
}

Rigidbody* PhysicsWorld::Impl::BodyOf(uint32_t slot) const {
    const ColliderRec& r = *colliders[slot];
    uint32_t bs = r.home == ColliderRec::kChild
                      ? r.body
                      : (r.home == ColliderRec::kLoose ? r.proxy.body : kNone);
    return bs != kNone && bodies[bs] ? bodies[bs]->rb : nullptr;
}

void PhysicsWorld::Impl::Gather() {
    // Both the seen marks on pairs and the cached listener bits are compared with this number, so
    // raising it makes them all stale at once.
    ++stepIndex;
    events.clear();
    contactScratch.clear();
    size_t seenPairs = 0;
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const Proxy* p0 = ProxyOf(o0);
        const Proxy* p1 = ProxyOf(o1);
        if (!p0 || !p1) continue;
        bool trigger = p0->trigger || p1->trigger;
        // Contacts nobody hears are not kept: the cost follows the listeners.
        const unsigned listens = trigger ? kCbTrigger : kCbCollision;
        // The trigger side is asked first: it is the one that mostly listens
        // (a tool over grid cubes), and the other side's objects stay unread.
        const Proxy& first = p1->trigger && !p0->trigger ? *p1 : *p0;
        const Proxy& second = &first == p0 ? *p1 : *p0;
        // A pair skipped here is not marked as seen. If its last listener goes away while the two
        // still touch, it ends below just as if they had come apart.
        if (!(CallbacksOf(first) & listens) && !(CallbacksOf(second) & listens)) continue;
        float slop = trigger ? kTriggerOffset : kContactOffset;
        bool quiet = !o0->isActive() && !o1->isActive();  // asleep: no stay
        // The points of a manifold mostly share their child shapes: the
        // collider lookup is reused from the point before.
        int lastIndex0 = -1, lastIndex1 = -1;
        uint32_t s0 = kNone, s1 = kNone;
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > slop) continue;
            if (pt.m_index0 != lastIndex0 || pt.m_index1 != lastIndex1 || j == 0) {
                lastIndex0 = pt.m_index0;
                lastIndex1 = pt.m_index1;
                s0 = ColliderOf(*p0, pt.m_index0);
                s1 = ColliderOf(*p1, pt.m_index1);
            }
            if (s0 == kNone || s1 == kNone || s0 == s1) continue;
            // Slots are ordered so that a pair has one key whichever way round Bullet lists it:
            // slots 7 and 3 give a=3, b=7, and s0 == a then tells which Bullet object is side A.
            uint32_t a = std::min(s0, s1), b = std::max(s0, s1);
            uint64_t key = PairKey(a, b);
            auto [it, fresh] = pairs.try_emplace(key);
            PairState& ps = it->second;
            if (fresh) {
                ps.a = a;
                ps.b = b;
                // A pair that parts and meets again has the same key but a new gen, which lets
                // PairLive reject events queued for the earlier touch.
                ps.gen = ++pairGen;
                ps.trigger = trigger;
                ++Rec(a).touching;
                ++Rec(b).touching;
                Rec(a).pairKeys.push_back(key);
                Rec(b).pairKeys.push_back(key);
            }
            // Several points, even from different manifolds, can belong to one pair; the first of
            // them in a step makes the event and the rest add to it.
            if (ps.seen != stepIndex) {
                ++seenPairs;
                ps.seen = stepIndex;
                // Clears last step's index. It stays kNone for a sleeping pair, which is thus kept
                // alive without a stay event or contact points.
                ps.eventIndex = kNone;
                if (fresh || !quiet) {
                    ContactEvent e;
                    e.type = fresh ? ContactEvent::kEnter : ContactEvent::kStay;
                    e.trigger = trigger;
                    e.key = key;
                    e.gen = ps.gen;
                    e.a = Rec(a).c;
                    e.b = Rec(b).c;
                    e.bodyObjA = BodyObjectOf(a);
                    e.bodyObjB = BodyObjectOf(b);
                    e.rbA = BodyOf(a);
                    e.rbB = BodyOf(b);
                    e.contactBegin = static_cast<uint32_t>(contactScratch.size());
                    if (!trigger) {
                        btVector3 at = pt.getPositionWorldOnB();
                        Vec3 va = VelocityAt(s0 == a ? o0 : o1, at);
                        Vec3 vb = VelocityAt(s0 == a ? o1 : o0, at);
                        // B's velocity as seen from A, taken at the pair's first point within the
                        // slop; Deliver negates it for side B.
                        e.relativeVelocity = vb - va;
                    }
                    ps.eventIndex = static_cast<uint32_t>(events.size());
                    events.push_back(e);
                }
            }
            if (trigger || ps.eventIndex == kNone) continue;
            ContactEvent& e = events[ps.eventIndex];
            // An event owns one unbroken run of contactScratch. If it began at 0 with 2 points and
            // another pair has since added 1, then 0 + 2 is not 3 and this later point is left
            // out, along with its impulse.
            if (e.contactBegin + e.contactCount != contactScratch.size()) continue;
            // Bullet's normal on B points from B to A.
            float towardsA = s0 == a ? 1.f : -1.f;
            ContactPoint cp;
            cp.point = ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = ToVec(pt.m_normalWorldOnB) * towardsA;
            cp.separation = pt.getDistance();
            cp.thisCollider = e.a;
            cp.otherCollider = e.b;
            contactScratch.push_back(cp);
            ++e.contactCount;
            e.impulse += cp.normal * pt.getAppliedImpulse();
        }
    }
    // Pairs not seen this step have come apart (none when every pair was).
    if (seenPairs == pairs.size()) return;
    std::vector<std::pair<uint64_t, PairState>> gone;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.seen != stepIndex) {
            gone.emplace_back(it->first, it->second);
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    // Sorting by key makes the order of exits independent of how the table iterates.
    std::sort(gone.begin(), gone.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [key, ps] : gone) {
        ForgetPair(ps.a, key);
        ForgetPair(ps.b, key);
        // A side hears an exit only if it was sent the enter. A pair that parted before any enter
        // went out leaves silently.
        if (!ps.enteredA && !ps.enteredB) continue;
        ContactEvent e;
        e.toA = ps.enteredA;
        e.toB = ps.enteredB;
        e.type = ContactEvent::kExit;
        e.trigger = ps.trigger;
        e.key = key;
        e.gen = ps.gen;
        e.a = Rec(ps.a).c;
        e.b = Rec(ps.b).c;
        e.bodyObjA = BodyObjectOf(ps.a);
        e.bodyObjB = BodyObjectOf(ps.b);
        e.rbA = BodyOf(ps.a);
        e.rbB = BodyOf(ps.b);
        e.contactBegin = static_cast<uint32_t>(contactScratch.size());
        events.push_back(e);
    }
}

// Collects which callbacks the objects behind a proxy listen for, so Gather can skip a manifold
// before reading its points. A collider's answer includes the body it is attached to.
unsigned PhysicsWorld::Impl::CallbacksOf(const Proxy& p) {
    if (p.kind == Proxy::kCollider) {
        const ColliderRec& r = Rec(p.slot);
        unsigned bits = r.c ? r.c->gameObject().componentCallbacks() : 0u;
        if (p.body != kNone && bodies[p.body]) bits |= bodies[p.body]->go->componentCallbacks();
        return bits;
    }
    // A body answers for all its parts; worked out once a step.
    BodyRec& b = Body(p.slot);
    // The cached bits hold until the next Gather; a listener added after they were worked out is
    // noticed one step later.
    if (b.listenStep != stepIndex) {
        b.listenStep = stepIndex;
        b.listenBits = b.go->componentCallbacks();
        for (uint32_t slot : b.compoundSlots)
            if (const ColliderRec& r = Rec(slot); r.c)
                b.listenBits |= r.c->gameObject().componentCallbacks();
    }
    return b.listenBits;
}

// Exits always pass because their pair has already been erased. Enter and stay need the same touch
// to be still in the table, so a callback that removes a collider also cancels that collider's
// queued events.
bool PhysicsWorld::Impl::PairLive(const ContactEvent& e) const {
    if (e.type == ContactEvent::kExit) return true;
    auto it = pairs.find(e.key);
    return it != pairs.end() && it->second.gen == e.gen;
}

// Sends one event to one side, first to the collider's object and then to its body's object if
// that is a different one. Nothing happens if either collider has been freed.
void PhysicsWorld::Impl::Deliver(const ContactEvent& e, bool toA, const ContactPoint* contacts) {
    Collider* self = toA ? e.a.Get() : e.b.Get();
    Collider* other = toA ? e.b.Get() : e.a.Get();
    if (!self || !other) return;
    Ref<Collider> otherRef = other;
    GameObject* targets[2] = {&self->gameObject(), (toA ? e.bodyObjA : e.bodyObjB).Get()};
    // Most touching objects (grid cubes, floors) have no contact callback at
    // all: nothing to build or call for them.
    const unsigned listens = e.trigger ? kCbTrigger : kCbCollision;
    bool anyListener = false;
    for (GameObject* go : targets)
        anyListener |= go && (go->componentCallbacks() & listens) != 0;
    if (!anyListener) return;
    Ref<GameObject> targetRefs[2] = {targets[0], targets[1]};

    // Event data is stored from A's view. For side B the velocity, impulse and normals change
    // sign, and the two colliders of each point swap places.
    Collision col;
    if (!e.trigger) {
        col.collider_ = other;
        col.rigidbody_ = toA ? e.rbB : e.rbA;
        col.relativeVelocity = toA ? e.relativeVelocity : -e.relativeVelocity;
        col.impulse = toA ? e.impulse : -e.impulse;
        if (contacts) col.contacts.assign(contacts, contacts + e.contactCount);
        if (!toA)
            for (ContactPoint& cp : col.contacts) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
    }
    for (int t = 0; t < 2; ++t) {
        if (!targets[t]) continue;
        // Callbacks may free either object: look both up before each call.
        for (size_t k = 0;; ++k) {
            GameObject* go = targetRefs[t].Get();
            if (!go || !otherRef || !PairLive(e)) return;
            // The size is read anew each round, as a callback may add or remove components of this
            // object.
            if (k >= go->components().size()) break;
            Component* comp = go->components()[k].get();
            if (!(comp->Type().callbacks & listens) || !comp->isActiveAndEnabled()) continue;
            if (e.trigger) {
                switch (e.type) {
                    case ContactEvent::kEnter:
                        comp->OnTriggerEnter(*other);
                        break;
                    case ContactEvent::kStay:
                        comp->OnTriggerStay(*other);
                        break;
                    case ContactEvent::kExit:
                        comp->OnTriggerExit(*other);
                        break;
                }
            } else {
                switch (e.type) {
                    case ContactEvent::kEnter:
                        comp->OnCollisionEnter(col);
                        break;
                    case ContactEvent::kStay:
                        comp->OnCollisionStay(col);
                        break;
                    case ContactEvent::kExit:
                        comp->OnCollisionExit(col);
                        break;
                }
            }
        }
    }
}

void PhysicsWorld::Impl::Dispatch() {
    for (size_t i = 0; i < events.size(); ++i) {
        // A copy, so that the event being delivered does not depend on the queue's storage while
        // callbacks run.
        ContactEvent e = events[i];
        const ContactPoint* contacts = contactScratch.data() + e.contactBegin;
        for (bool toA : {true, false}) {
            if (!PairLive(e) || !(toA ? e.toA : e.toB)) continue;
            if (e.type == ContactEvent::kEnter) {
                // PairLive has just found this pair, so the lookup cannot fail. The mark is set
                // before the call: if the enter callback removes the collider, TakeExits must
                // already know that this side is owed an exit.
                PairState& ps = pairs.find(e.key)->second;
                (toA ? ps.enteredA : ps.enteredB) = true;
            }
            Deliver(e, toA, contacts);
        }
    }
    events.clear();
}

// Undoes one side of what Gather did for a new pair, keeping touching equal to the number of keys.
// The key must be in the list. The last key takes its place, so the order of keys changes.
void PhysicsWorld::Impl::ForgetPair(uint32_t slot, uint64_t key) {
    ColliderRec& r = Rec(slot);
    --r.touching;
    auto it = std::find(r.pairKeys.begin(), r.pairKeys.end(), key);
    *it = r.pairKeys.back();
    r.pairKeys.pop_back();
}

// Ends all pairs of a collider at once and returns the exits owed. The records of both colliders
// must still exist, since the events are filled from them.
std::vector<ContactEvent> PhysicsWorld::Impl::TakeExits(uint32_t slot) {
    std::vector<ContactEvent> exits;
    ColliderRec& r = Rec(slot);
    if (r.touching == 0) return exits;
    std::vector<std::pair<uint64_t, PairState>> gone;
    // The pairs are erased first and the key lists trimmed afterwards, because ForgetPair changes
    // the very list this loop walks.
    for (uint64_t key : r.pairKeys) {
        auto it = pairs.find(key);
        gone.emplace_back(key, it->second);
        pairs.erase(it);
    }
    std::sort(gone.begin(), gone.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [key, ps] : gone) {
        ForgetPair(ps.a, key);
        ForgetPair(ps.b, key);
        if (!ps.enteredA && !ps.enteredB) continue;  // no enter was sent
        ContactEvent e;
        e.toA = ps.enteredA;
        e.toB = ps.enteredB;
        e.type = ContactEvent::kExit;
        e.trigger = ps.trigger;
        e.key = key;
        e.a = Rec(ps.a).c;
        e.b = Rec(ps.b).c;
        e.bodyObjA = BodyObjectOf(ps.a);
        e.bodyObjB = BodyObjectOf(ps.b);
        e.rbA = BodyOf(ps.a);
        e.rbB = BodyOf(ps.b);
        exits.push_back(e);
    }
    return exits;
}

// Needs no pair table, as the exits carry everything themselves; null contacts leave the
// collision's contact list empty.
void PhysicsWorld::Impl::DeliverExits(const std::vector<ContactEvent>& exits) {
    for (const ContactEvent& e : exits) {
        if (e.toA) Deliver(e, true, nullptr);
        if (e.toB) Deliver(e, false, nullptr);
    }
}

}  // namespace platform
