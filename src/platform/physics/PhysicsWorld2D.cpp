/*
 * Finds overlapping trigger pairs among the registered 2D colliders and turns changes in that set
 * into callbacks. Step snapshots the colliders, tests them pair by pair, updates pairs_ and only
 * then delivers the events, since callbacks may add, remove or free colliders. pairs_ holds raw
 * pointers, so a collider has to go through Remove before it is freed. Queued events hold handles
 * and a generation number instead, which lets delivery drop those overtaken by an earlier
 * callback.
 */
#include "platform/physics/PhysicsWorld2D.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {
namespace {

// The smaller index goes in the high half, so both orders of a pair share one entry: indices 7 and
// 3 give (3 << 32) | 7 either way.
uint64_t Key(const Collider2D& a, const Collider2D& b) {
    uint32_t x = a.Id().index, y = b.Id().index;
    if (x > y) std::swap(x, y);
    return (static_cast<uint64_t>(x) << 32) | y;
}

bool InMask(const Collider2D& c, uint32_t mask) {
    int l = c.gameObject().layer();
    // The range test comes first because shifting by a negative or too large count is undefined.
    // Layer 3 passes mask 8, as (8 >> 3) & 1 is 1.
    return l >= 0 && l < Layers::kCount && ((mask >> l) & 1u);
}

}  // namespace

void PhysicsWorld2D::Add(Collider2D& c) {
    if (c.world_ == this) return;
    c.world_ = this;
    colliders_.push_back(&c);
}

void PhysicsWorld2D::Remove(Collider2D& c, bool notify) {
    if (c.world_ != this) return;
    std::erase(colliders_, &c);
    c.world_ = nullptr;
    std::vector<std::pair<uint64_t, Pair>> gone;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.a == &c || it->second.b == &c) {
            gone.emplace_back(*it);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    // Without notify the pairs still go, but silently. The map edits are finished by here because
    // the callbacks below may re-enter this world.
    if (!notify) return;
    // The map's order is unspecified; sorting by key gives exits a repeatable order.
    std::sort(gone.begin(), gone.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    // Handles replace the raw pointers before the first callback, which may free colliders of
    // later pairs.
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> exits;
    for (auto& [key, p] : gone)
        exits.emplace_back(p.a, p.b);
    for (auto& [a, b] : exits) {
        if (a && b) Deliver(Kind::kExit, *a, *b, 0, 0);
        if (a && b) Deliver(Kind::kExit, *b, *a, 0, 0);
    }
}

// A contact that ends and starts again gets a new generation, so an event of generation 5 is stale
// once its key holds 6.
bool PhysicsWorld2D::Live(uint64_t key, uint32_t gen) const {
    if (gen == 0) return true;  // exits
    auto it = pairs_.find(key);
    return it != pairs_.end() && it->second.gen == gen;
}

void PhysicsWorld2D::Deliver(Kind kind, Collider2D& self, Collider2D& other, uint64_t key,
                             uint32_t gen) {
    Ref<Collider2D> otherRef = &other;
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    // A body on another object is told too, after the collider's own object. If both are the same
    // object the second target stays null, so its components aren't called twice.
    if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0])
        targets[1] = &rb->gameObject();
    Ref<GameObject> refs[2] = {targets[0], targets[1]};
    for (int t = 0; t < 2; ++t) {
        if (!targets[t]) continue;
        // Callbacks may free either object: look both up before each call.
        for (size_t i = 0;; ++i) {
            GameObject* go = refs[t].Get();
            if (!go || !otherRef || !Live(key, gen)) return;
            // The size is read anew each round, as a callback can change the component list. This
            // break moves on to the second target, while the return above ends the whole delivery.
            if (i >= go->components().size()) break;
            Component* c = go->components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            switch (kind) {
                case Kind::kEnter:
                    c->OnTriggerEnter2D(other);
                    break;
                case Kind::kStay:
                    c->OnTriggerStay2D(other);
                    break;
                case Kind::kExit:
                    c->OnTriggerExit2D(other);
                    break;
            }
        }
    }
}

void PhysicsWorld2D::Step() {
    ++step_;
    struct Info {
        Collider2D* c;
        Shape2D shape;
        Rigidbody2D* body;
        int layer;
        bool trigger;
    };
    std::vector<Info> infos;
    infos.reserve(colliders_.size());
    // Shapes are worked out once per collider, not once per pair: 10 colliders make 45 pairs.
    for (Collider2D* c : colliders_)
        infos.push_back(
            {c, c->WorldShape(), c->attachedRigidbody(), c->gameObject().layer(), c->isTrigger()});
    struct Event {
        Kind kind;
        uint64_t key;
        uint32_t gen;
        Ref<Collider2D> a, b;
    };
    std::vector<Event> events;
    for (size_t i = 0; i < infos.size(); ++i)
        for (size_t j = i + 1; j < infos.size(); ++j) {
            const Info& x = infos[i];
            const Info& y = infos[j];
            if (!x.trigger && !y.trigger) continue;
            if (!x.body && !y.body) continue;
            if (x.body && x.body == y.body) continue;
            if (!Layers::Collides(x.layer, y.layer)) continue;
            if (!x.shape.Overlaps(y.shape)) continue;
            uint64_t key = Key(*x.c, *y.c);
            auto [it, fresh] = pairs_.try_emplace(key);
            Pair& p = it->second;
            if (fresh) {
                p.a = x.c;
                p.b = y.c;
                // The first generation is 1, since Live takes 0 for an exit.
                p.gen = ++gen_;
            }
            p.seen = step_;
            events.push_back({fresh ? Kind::kEnter : Kind::kStay, key, p.gen, p.a, p.b});
        }
    std::vector<std::pair<uint64_t, Pair>> gone;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        // Overlaps found above carry the current step_, so an older stamp means the pair has
        // parted or no longer passes the filters.
        if (it->second.seen != step_) {
            gone.emplace_back(*it);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(gone.begin(), gone.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    // These pairs have already left pairs_; generation 0 keeps Live from rejecting them for that.
    for (auto& [key, p] : gone)
        events.push_back({Kind::kExit, key, 0, p.a, p.b});
    for (const Event& e : events) {
        if (!e.a || !e.b || !Live(e.key, e.gen)) continue;
        Deliver(e.kind, *e.a, *e.b, e.key, e.gen);
        // The first side's callback may have freed a collider or ended the contact, so check again
        // before telling the second.
        if (e.a && e.b && Live(e.key, e.gen)) Deliver(e.kind, *e.b, *e.a, e.key, e.gen);
    }
}

// Triggers and solid colliders both count, listed in the order of colliders_.
std::vector<Collider2D*> PhysicsWorld2D::OverlapPoint(const Vec2& p, uint32_t layerMask) const {
    std::vector<Collider2D*> out;
    for (Collider2D* c : colliders_)
        if (InMask(*c, layerMask) && c->WorldShape().Contains(p)) out.push_back(c);
    return out;
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapCircle(const Vec2& center, float radius,
                                                       uint32_t layerMask) const {
    Shape2D probe;
    probe.circle = true;
    probe.center = center;
    probe.radius = radius;
    std::vector<Collider2D*> out;
    for (Collider2D* c : colliders_)
        if (InMask(*c, layerMask) && c->WorldShape().Overlaps(probe)) out.push_back(c);
    return out;
}

}  // namespace platform
