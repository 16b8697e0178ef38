#pragma once
// The bridge between the physics world and Bullet: what each Bullet object
// stands for (Proxy), the pair filter and pair cache, the fixed-tree entry
// of static colliders, and the Bullet world that only walks moving objects.
// Internal to the physics module.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeTests.h"

namespace platform::physics_detail {

constexpr uint32_t kNone = 0xffffffffu;
// Solid pairs count as touching a little before they meet, so resting
// contacts do not flicker; triggers count only when they overlap.
constexpr float kContactOffset = 0.01f;
constexpr float kTriggerOffset = 0.0f;
constexpr float kFriction = 0.6f;
constexpr float kSleepThreshold = 0.1f;  // linear (units/s) and angular (rad/s)

inline btVector3 Bt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToVec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion Bt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline DVec3 ToD(const btVector3& v) {
    return DVec3(v.x(), v.y(), v.z());
}
inline DMat3 ToD(const btMatrix3x3& m) {
    DMat3 r;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            r[c][row] = m[row][c];
    return r;
}

// Damping per second from a drag coefficient at the given step: the share of
// velocity kept each step is 1 / (1 + drag · dt).
inline btScalar DampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    double keptPerSecond = std::pow(1.0 + drag * dt, -1.0 / dt);
    return static_cast<btScalar>(std::clamp(1.0 - keptPerSecond, 0.0, 1.0));
}

inline uint64_t PairKey(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(a) << 32) | b;
}

// What each Bullet collision object stands for.
struct Proxy {
    enum Kind : uint8_t { kCollider, kBody };
    Kind kind = kCollider;
    uint32_t slot = kNone;  // collider slot, or body slot for kBody
    uint32_t body = kNone;  // colliders: the body they move with, if any
    uint32_t layerBits = 0;
    int layer = 0;  // -1: several (a compound of mixed layers)
    bool trigger = false;
    bool dynamic = false;  // a non-kinematic body
    bool solid = true;     // bodies: at least one solid collider
};

inline bool LayersMeet(const Proxy& a, const Proxy& b) {
    if (a.layer >= 0) return (Layers::CollisionMask(a.layer) & b.layerBits) != 0;
    if (b.layer >= 0) return (Layers::CollisionMask(b.layer) & a.layerBits) != 0;
    for (int l = 0; l < Layers::kCount; ++l)
        if ((a.layerBits >> l) & 1u && (Layers::CollisionMask(l) & b.layerBits)) return true;
    return false;
}

inline bool PairAllowed(const Proxy& a, const Proxy& b) {
    if ((a.kind == Proxy::kBody && !a.solid) || (b.kind == Proxy::kBody && !b.solid)) return false;
    uint32_t bodyA = a.kind == Proxy::kBody ? a.slot : a.body;
    uint32_t bodyB = b.kind == Proxy::kBody ? b.slot : b.body;
    if (bodyA != kNone && bodyA == bodyB) return false;  // parts of one body
    if (a.trigger || b.trigger) {
        if (bodyA == kNone && bodyB == kNone) return false;
    } else if (!a.dynamic && !b.dynamic) {
        return false;
    }
    return LayersMeet(a, b);
}

inline const Proxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<const Proxy*>(o->getUserPointer()) : nullptr;
}

inline const Proxy* ProxyOf(const btBroadphaseProxy* p) {
    return p ? ProxyOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Proxy* a = ProxyOf(p0);
        const Proxy* b = ProxyOf(p1);
        return a && b && PairAllowed(*a, *b);
    }
};

// Bullet finds a leaving object's pairs by walking every pair there is; a
// count per object lets the (many) objects without pairs leave at once. The
// count lives in the broadphase proxy's filter mask, which nothing else reads
// here (PairFilter decides instead) and which removal touches anyway; every
// proxy is made with group and mask 0.
struct PairCounter : btOverlappingPairCallback {
    static void Add(btBroadphaseProxy* p, int d) { p->m_collisionFilterMask += d; }
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
        Add(p0, 1);
        Add(p1, 1);
        return nullptr;
    }
    void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1,
                                btDispatcher*) override {
        Add(p0, -1);
        Add(p1, -1);
        return nullptr;
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
};

class CountingPairCache : public btHashedOverlappingPairCache {
public:
    CountingPairCache() {
        static_cast<btOverlappingPairCache*>(this)->setInternalGhostPairCallback(&counter_);
    }
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* d) override {
        if (HasPairs(proxy)) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, d);
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* d) override {
        if (HasPairs(proxy))
            btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, d);
    }

private:
    static bool HasPairs(btBroadphaseProxy* p) { return p->m_collisionFilterMask != 0; }
    PairCounter counter_;
};

struct DisallowedPairRemover : btOverlapCallback {
    bool processOverlap(btBroadphasePair& pair) override {
        const Proxy* a = ProxyOf(pair.m_pProxy0);
        const Proxy* b = ProxyOf(pair.m_pProxy1);
        return !(a && b && PairAllowed(*a, *b));
    }
};

// Bullet puts every new proxy in its tree of moving objects, looks for its
// pairs in both trees, and moves the ones that kept still into the tree of
// fixed objects two steps later, one by one. A static collider goes straight
// into the fixed tree instead (see PhysicsBullet.cpp).
btBroadphaseProxy* CreateFixedProxy(btDbvtBroadphase& bp, const btCollisionWorld& world,
                                    const btVector3& mn, const btVector3& mx,
                                    btCollisionObject* obj);

// Many static colliders at once (a grid being built): every proxy is made,
// then the fixed tree is rebuilt in one pass with the new leaves and the
// ones it had, instead of growing leaf by leaf. Sets each object's handle.
struct FixedEntry {
    btCollisionObject* obj;
    btVector3 min, max;
};
void AddFixedProxies(btDbvtBroadphase& bp, const btCollisionWorld& world,
                     std::vector<FixedEntry>& entries);

// Bullet's trees grow one leaf at a time next to the nearest leaf, so leaves
// entered row by row (a grid) make them as deep as lists. A fixed shuffle
// keeps them shallow, and the order (and so every run) repeatable.
template <class T>
void Shuffle(std::vector<T>& v) {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (size_t i = v.size(); i > 1; --i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        std::swap(v[i - 1], v[static_cast<size_t>((state >> 33) % i)]);
    }
}

// A trigger only asks whether it overlaps: Bullet's box-box test clips up
// to eight contact points a step, and a tool over a grid meets dozens of
// cubes each step. A pair of boxes where one is a trigger gets a separating-
// axis test and one point instead; other box pairs keep Bullet's own test.
class BoxBoxCreateFunc : public btCollisionAlgorithmCreateFunc {
public:
    explicit BoxBoxCreateFunc(btCollisionAlgorithmCreateFunc* solid) : solid_(solid) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;

private:
    btCollisionAlgorithmCreateFunc* solid_;
};

// Whether two boxes (half extents in their own frames) overlap; touching
// counts. When they do, depth is how far they go into each other along
// normal (from b towards a, one of the faces' axes) and point lies on b's
// face there.
bool BoxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b,
                  const btVector3& halfB, btVector3& normal, btScalar& depth, btVector3& point);

// Sums the parent chain, to notice a collider moving to another parent.
inline uint64_t ChainSignature(const Transform* t) {
    uint64_t h = 0x84222325cbf29ce4ull;
    for (const Transform* p = t->parent(); p; p = p->parent())
        h = (h ^ reinterpret_cast<uintptr_t>(p)) * 0x100000001b3ull;
    return h;
}

struct FramePose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
};

// A collider's frame in the world: its centre, its object's rotation and scale.
inline FramePose WorldFrame(const Collider& c) {
    const Transform& t = c.transform();
    return {t.TransformPoint(c.FrameCenter()), t.rotation(), t.lossyScale()};
}

inline btTransform BtPose(const Vec3& p, const Quat& q) {
    return btTransform(Bt(q), Bt(p));
}

class FilteringDispatcher : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl* world)
        : btCollisionDispatcher(config), world_(world) {}
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                   btDispatcher* d) override;

private:
    PhysicsWorld::Impl* world_;
};

// Collision objects in chunks, reused: thousands of cubes sit side by side
// in memory instead of scattered between other allocations.
class ObjectPool {
public:
    btCollisionObject* Take() {
        if (!free_.empty()) {
            btCollisionObject* o = free_.back();
            free_.pop_back();
            return o;
        }
        if (chunks_.empty() || used_ == kChunk) {
            chunks_.emplace_back(new btCollisionObject[kChunk]);
            used_ = 0;
        }
        return &chunks_.back()[used_++];
    }
    void Give(btCollisionObject* o) { free_.push_back(o); }

private:
    static constexpr size_t kChunk = 256;
    std::vector<std::unique_ptr<btCollisionObject[]>> chunks_;
    std::vector<btCollisionObject*> free_;
    size_t used_ = 0;
};

// Bullet's step walks every collision object several times (bounding boxes,
// islands, kinematic speeds). Static objects never change there, so the
// world hands Bullet its few moving objects instead: a grid of thousands of
// cubes then costs a step nothing until something touches it.
struct MovingObjects {
    std::vector<btCollisionObject*> dynamic;    // non-kinematic bodies in the world
    std::vector<btCollisionObject*> kinematic;  // kinematic bodies and body triggers
    std::vector<btRigidBody*> kinematicBodies;
};

class IslandManager : public btSimulationIslandManager {
public:
    explicit IslandManager(const MovingObjects& moving) : moving_(moving) {}
    // As Bullet's, over the moving objects only; static ones keep the island
    // tag -1 and companion -2 they were given when added.
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        int index = 0;
        for (btCollisionObject* o : moving_.dynamic) {
            o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(1);
        }
        for (btCollisionObject* o : moving_.kinematic) {
            o->setCompanionId(-1);
            o->setHitFraction(1);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }
    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btCollisionObject* o : moving_.dynamic) {
            o->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
            o->setCompanionId(-1);
            ++index;
        }
        for (btCollisionObject* o : moving_.kinematic) {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
        }
    }

private:
    const MovingObjects& moving_;
};

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* d, btBroadphaseInterface* bp, btConstraintSolver* s,
                  btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, bp, s, c) {
        // Swapped in the way Bullet made its own, so Bullet frees it alike.
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        void* mem = btAlignedAlloc(sizeof(IslandManager), 16);
        m_islandManager = new (mem) IslandManager(moving);
    }
    MovingObjects moving;

    void updateAabbs() override {
        for (btCollisionObject* o : moving.dynamic)
            if (o->isActive()) updateSingleAabb(o);
        for (btCollisionObject* o : moving.kinematic)
            if (o->isActive()) updateSingleAabb(o);
    }

protected:
    void saveKinematicState(btScalar timeStep) override {
        for (btRigidBody* b : moving.kinematicBodies)
            if (b->getActivationState() != ISLAND_SLEEPING) b->saveKinematicState(timeStep);
    }
};

}  // namespace platform::physics_detail
