/*
 * Answers ray casts, sphere casts and overlap queries in two stages. Bullet's broadphase proposes
 * colliders whose bounds lie near the query, then ShapeTests decides on each one in double
 * precision. Passing sits between the stages: it drops colliders by layer and trigger flag and
 * hands on the placed shape. The scene is synced before the broadphase is walked, so pending
 * changes are seen. Visiting order is up to the broadphase, so results are put in order by
 * distance, slot or both before they are returned.
 */
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>

#include "platform/physics/RaycastHit.h"

namespace platform {

// ---- queries ------------------------------------------------------------------

bool PhysicsWorld::Impl::Placed(const ColliderRec& r, const btTransform& pose,
                                PlacedShape& out) const {
    // A collider without a shape has nothing to test. Here out is left unfilled, so callers must
    // look at the result before using it.
    if (!r.shape) return false;
    // The description and hull are borrowed from the record, so a PlacedShape is good only while
    // that record stays unchanged.
    out.desc = &r.desc;
    out.position = ToD(pose.getOrigin());
    out.rotation = ToD(pose.getBasis());
    out.hull = r.hull.get();
    out.convex = static_cast<const btConvexShape*>(r.shape);  // every collider solid is convex
    return true;
}

// One broadphase entry: a static or kinematic collider, or every part of a
// compound body with its world placement.
template <class F>
void PhysicsWorld::Impl::VisitCandidate(const btBroadphaseProxy* p, F& f) {
    // Bullet keeps the owning collision object in the broadphase proxy. Our own Proxy on that
    // object then tells whether the slot names a collider or a body.
    auto* obj = static_cast<const btCollisionObject*>(p->m_clientObject);
    const Proxy* px = ProxyOf(obj);
    if (!px) return;
    if (px->kind == Proxy::kCollider) {
        f(Rec(px->slot), obj->getWorldTransform());
        return;
    }
    const BodyRec& b = Body(px->slot);
    // Child transforms are relative to the compound, so the body's pose is applied on the left.
    // compoundSlots must run parallel to the compound's children: a mismatch would test one
    // collider's shape under another's record.
    const btTransform& bw = b.body->getWorldTransform();
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
        f(Rec(b.compoundSlots[static_cast<size_t>(i)]), bw * b.compound->getChildTransform(i));
}

template <class F>
void PhysicsWorld::Impl::ForEachCandidateOnRay(const DVec3& o, const DVec3& d, double maxT,
                                               double pad, F&& f) {
    // Clip the ray to the space that holds anything, so an endless ray stays
    // a short segment for the broadphase.
    btVector3 wmin, wmax;
    broadphase.getBroadphaseAabb(wmin, wmax);
    // The direction is of unit length, so t is a distance from the origin. maxT may be infinite;
    // at least one axis of d is not zero, and that axis brings t1 down to a finite value.
    double t0 = 0, t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        double lo = wmin[i] - pad - 1, hi = wmax[i] + pad + 1;
        // A ray parallel to this pair of planes stays inside or outside for its whole length, and
        // dividing by zero would give no usable bounds.
        if (d[i] == 0) {
            if (o[i] < lo || o[i] > hi) return;
            continue;
        }
        // Entry and exit distances for this axis, swapped when the ray runs towards the negative
        // side. With lo = -11, hi = 11, o = -20 and d = 1 they are 9 and 31, so an endless ray
        // ends at 31 or sooner.
        double a = (lo - o[i]) / d[i], b = (hi - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        // Entry after exit means the ray misses the occupied space. t0 serves this test alone: the
        // segment still starts at the origin, so distances need no correction.
        if (t0 > t1) return;
    }
    struct Callback : btBroadphaseRayCallback {
        Impl* w;
        // A pointer to the caller's functor, valid because the walk ends before the call returns.
        // Pass a temporary: for a named functor F would be a reference type, and a pointer to a
        // reference does not compile.
        F* f;
        bool process(const btBroadphaseProxy* p) override {
            w->VisitCandidate(p, *f);
            return true;
        }
    } cb;
    cb.w = this;
    cb.f = &f;
    for (int i = 0; i < 3; ++i) {
        // Bullet's ray against box test multiplies by these inverses. An axis without movement
        // gets a huge finite number in place of a division by zero, and the signs select the
        // nearer face of each box.
        cb.m_rayDirectionInverse[i] =
            d[i] == 0 ? BT_LARGE_FLOAT : static_cast<btScalar>(1.0 / d[i]);
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
    }
    cb.m_lambda_max = static_cast<btScalar>(t1);
    btVector3 from(static_cast<btScalar>(o.x), static_cast<btScalar>(o.y),
                   static_cast<btScalar>(o.z));
    DVec3 end = o + d * t1;
    btVector3 to(static_cast<btScalar>(end.x), static_cast<btScalar>(end.y),
                 static_cast<btScalar>(end.z));
    btScalar p = static_cast<btScalar>(pad);
    // The last two arguments widen the boxes met by the ray, so a sphere of radius pad swept along
    // it also finds objects that its centre line misses.
    broadphase.rayTest(from, to, cb, btVector3(-p, -p, -p), btVector3(p, p, p));
}

template <class F>
void PhysicsWorld::Impl::ForEachCandidateInBox(const Vec3& mn, const Vec3& mx, F&& f) {
    struct Callback : btBroadphaseAabbCallback {
        Impl* w;
        F* f;
        bool process(const btBroadphaseProxy* p) override {
            w->VisitCandidate(p, *f);
            return true;
        }
    } cb;
    cb.w = this;
    cb.f = &f;
    // Bounds may touch where solids do not, so this can report colliders that the caller's shape
    // test must still reject.
    broadphase.aabbTest(Bt(mn), Bt(mx), cb);
}

namespace {

bool Passes(const ColliderRec& r, uint32_t layerMask, bool includeTriggers) {
    if (!r.c || (r.trigger && !includeTriggers)) return false;
    // The range check comes before the shift, because shifting by a negative count is undefined.
    // Layer 3, for example, passes when the mask has the bit of value 8.
    return r.layer >= 0 && r.layer < Layers::kCount && ((layerMask >> r.layer) & 1u);
}

RaycastHit MakeHit(const CastResult& c, Collider* collider) {
    RaycastHit h;
    h.point = Vec3(c.point);
    h.normal = Vec3(c.normal);
    h.distance = static_cast<float>(c.distance);
    h.collider_ = collider;
    return h;
}

bool Direction(const Vec3& direction, DVec3& d) {
    DVec3 v(direction);
    double len = glm::length(v);
    // Written as a negation so that NaN fails too. A zero or infinite length has no usable
    // direction; (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
    if (!(len > 0) || !std::isfinite(len)) return false;
    d = v / len;
    return true;
}

double Reach(float maxDistance) {
    // -1 marks a reach the callers refuse. Zero and infinity are both accepted.
    if (std::isnan(maxDistance) || maxDistance < 0) return -1;
    return static_cast<double>(maxDistance);
}

// Hits nearest first; equally near ones in the order their colliders were made.
std::vector<RaycastHit> SortedHits(std::vector<std::pair<RaycastHit, uint32_t>>& hits) {
    // The comparison uses the distance already narrowed to float, so hits that differ by less than
    // float can show count as equal and fall back to the slot.
    std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
        if (x.first.distance != y.first.distance) return x.first.distance < y.first.distance;
        return x.second < y.second;
    });
    std::vector<RaycastHit> out;
    out.reserve(hits.size());
    for (auto& h : hits)
        out.push_back(h.first);
    return out;
}

// Overlaps in the order their colliders were made.
std::vector<Collider*> InSlotOrder(std::vector<std::pair<uint32_t, Collider*>>& found) {
    // Pairs compare by slot first, which makes the result independent of the order in which the
    // broadphase found them.
    std::sort(found.begin(), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (auto& f : found)
        out.push_back(f.second);
    return out;
}

}  // namespace

// Every query's candidate filter: the layer mask and the trigger switch,
// then the collider placed for a shape test; f(record, placed shape).
template <class F>
auto PhysicsWorld::Impl::Passing(uint32_t layerMask, bool includeTriggers, F&& f) {
    // f is held by reference, so the returned filter must be used within the full expression that
    // created f. Keeping it in a variable for later would leave a dangling reference.
    return [this, layerMask, includeTriggers, &f](const ColliderRec& r, const btTransform& pose) {
        PlacedShape ps;
        if (Passes(r, layerMask, includeTriggers) && Placed(r, pose, ps)) f(r, ps);
    };
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask, bool includeTriggers) {
    DVec3 d;
    double reach = Reach(maxDistance);
    // Bad input is turned away before the sync, and hit keeps its old contents.
    if (!Direction(direction, d) || reach < 0) return false;
    impl_->Sync();
    DVec3 o(origin);
    bool found = false;
    CastResult best;
    uint32_t bestSlot = kNone;
    // The small pad widens the broadphase search only, where the ray is rounded to float. The
    // shape test gets the exact ray and reach.
    impl_->ForEachCandidateOnRay(
        o, d, reach, 1e-3,
        impl_->Passing(layerMask, includeTriggers,
                       [&](const ColliderRec& r, const PlacedShape& ps) {
                           CastResult c;
                           if (!ShapeTests::Ray(ps, o, d, reach, c)) return;
                           uint32_t slot = r.c->slot_;
                           // The slot settles ties, so the winner does not depend on visiting
                           // order: if slots 7 and 3 are both hit at 2.0, slot 3 wins either way.
                           if (!found || c.distance < best.distance ||
                               (c.distance == best.distance && slot < bestSlot)) {
                               best = c;
                               bestSlot = slot;
                               found = true;
                           }
                       }));
    if (found) hit = MakeHit(best, impl_->Rec(bestSlot).c);
    return found;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 bool includeTriggers) {
    std::vector<RaycastHit> out;
    DVec3 d;
    double reach = Reach(maxDistance);
    if (!Direction(direction, d) || reach < 0) return out;
    impl_->Sync();
    DVec3 o(origin);
    std::vector<std::pair<RaycastHit, uint32_t>> hits;
    impl_->ForEachCandidateOnRay(o, d, reach, 1e-3,
                                 impl_->Passing(layerMask, includeTriggers,
                                                [&](const ColliderRec& r, const PlacedShape& ps) {
                                                    CastResult c;
                                                    // A collider adds at most one hit, and the slot
                                                    // travels along as the tie-breaker for SortedHits.
                                                    if (ShapeTests::Ray(ps, o, d, reach, c))
                                                        hits.emplace_back(MakeHit(c, r.c),
                                                                          r.c->slot_);
                                                }));
    return SortedHits(hits);
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                              RaycastHit& hit, float maxDistance, uint32_t layerMask,
                              bool includeTriggers) {
    // Takes the first of the sorted hits, so both sphere casts agree on the nearest. It costs as
    // much as the full query.
    auto all = SphereCastAll(origin, radius, direction, maxDistance, layerMask, includeTriggers);
    if (all.empty()) return false;
    hit = all.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vec3& origin, float radius,
                                                    const Vec3& direction, float maxDistance,
                                                    uint32_t layerMask, bool includeTriggers) {
    std::vector<RaycastHit> out;
    DVec3 d;
    double reach = Reach(maxDistance);
    // The negated test also refuses a NaN radius; a radius of zero is allowed.
    if (!Direction(direction, d) || reach < 0 || !(radius >= 0)) return out;
    impl_->Sync();
    DVec3 o(origin);
    double r = radius;
    std::vector<std::pair<RaycastHit, uint32_t>> hits;
    // The ray follows the sphere's centre, so the search is widened by the radius: 0.5 gives a pad
    // of 0.501.
    impl_->ForEachCandidateOnRay(
        o, d, reach, r + 1e-3,
        impl_->Passing(layerMask, includeTriggers,
                       [&](const ColliderRec& rec, const PlacedShape& ps) {
                           CastResult c;
                           if (ShapeTests::SphereCast(ps, o, r, d, reach, c))
                               hits.emplace_back(MakeHit(c, rec.c), rec.c->slot_);
                       }));
    return SortedHits(hits);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                   uint32_t layerMask, bool includeTriggers) {
    std::vector<std::pair<uint32_t, Collider*>> found;
    if (!(radius >= 0)) return {};
    impl_->Sync();
    // The padded box only gathers candidates. The exact test below uses the plain radius.
    Vec3 pad(radius + 1e-3f);
    DVec3 c(center);
    impl_->ForEachCandidateInBox(center - pad, center + pad,
                                 impl_->Passing(layerMask, includeTriggers,
                                                [&](const ColliderRec& r, const PlacedShape& ps) {
                                                    if (ShapeTests::OverlapsSphere(ps, c, radius))
                                                        found.emplace_back(r.c->slot_, r.c);
                                                }));
    return InSlotOrder(found);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& rotation, uint32_t layerMask,
                                                bool includeTriggers) {
    std::vector<std::pair<uint32_t, Collider*>> found;
    impl_->Sync();
    // Normalizing keeps a quaternion that is not of unit length from scaling or skewing the box.
    glm::mat3 rot = glm::mat3_cast(glm::normalize(rotation));
    Vec3 half = glm::abs(halfExtents);
    // Half size of the upright box around the turned one: the columns of rot are the box's axes,
    // and their absolute parts add up. Half extents (2, 1, 1) turned 90 degrees about z give (1,
    // 2, 1).
    Vec3 ext = glm::abs(rot[0]) * half.x + glm::abs(rot[1]) * half.y + glm::abs(rot[2]) * half.z;
    Vec3 pad = ext + Vec3(1e-3f);
    DVec3 c(center);
    DMat3 drot(rot);
    impl_->ForEachCandidateInBox(
        center - pad, center + pad,
        impl_->Passing(layerMask, includeTriggers,
                       [&](const ColliderRec& r, const PlacedShape& ps) {
                           if (ShapeTests::OverlapsBox(ps, c, DVec3(half), drot))
                               found.emplace_back(r.c->slot_, r.c);
                       }));
    return InSlotOrder(found);
}

}  // namespace platform
