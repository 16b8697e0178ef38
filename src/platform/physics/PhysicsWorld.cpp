#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeCache.h"
#include "platform/physics/ShapeTests.h"

namespace platform {
namespace {

constexpr uint32_t kNone = 0xffffffffu;
// Solid pairs count as touching a little before they meet, so resting
// contacts do not flicker; triggers count only when they overlap.
constexpr float kContactOffset = 0.01f;
constexpr float kTriggerOffset = 0.0f;
constexpr float kFriction = 0.6f;
constexpr float kSleepThreshold = 0.1f;  // linear (units/s) and angular (rad/s)

btVector3 Bt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
Vec3 ToVec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
btQuaternion Bt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
DVec3 ToD(const btVector3& v) {
    return DVec3(v.x(), v.y(), v.z());
}
DMat3 ToD(const btMatrix3x3& m) {
    DMat3 r;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            r[c][row] = m[row][c];
    return r;
}

// Damping per second from a drag coefficient at the given step: the share of
// velocity kept each step is 1 / (1 + drag · dt).
btScalar DampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    double keptPerSecond = std::pow(1.0 + drag * dt, -1.0 / dt);
    return static_cast<btScalar>(std::clamp(1.0 - keptPerSecond, 0.0, 1.0));
}

uint64_t PairKey(uint32_t a, uint32_t b) {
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

bool LayersMeet(const Proxy& a, const Proxy& b) {
    if (a.layer >= 0) return (Layers::CollisionMask(a.layer) & b.layerBits) != 0;
    if (b.layer >= 0) return (Layers::CollisionMask(b.layer) & a.layerBits) != 0;
    for (int l = 0; l < Layers::kCount; ++l)
        if ((a.layerBits >> l) & 1u && (Layers::CollisionMask(l) & b.layerBits)) return true;
    return false;
}

bool PairAllowed(const Proxy& a, const Proxy& b) {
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

const Proxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<const Proxy*>(o->getUserPointer()) : nullptr;
}

const Proxy* ProxyOf(const btBroadphaseProxy* p) {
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
// fixed objects two steps later, one by one; for a grid of thousands of
// cubes that costs a long frame. A static collider goes straight into the
// fixed tree instead (Bullet moves it back by itself when it moves).
//
// Its pairs are looked for as Bullet would, in the same order, but only when
// one can exist: a static collider pairs only with the colliders of bodies,
// which are the world's (few) collision objects; the static ones are in the
// broadphase alone. Among thousands of touching cubes the tree walks would
// find nothing but pairs the filter turns down. Without a candidate the
// overlaps are only counted: Bullet's next pair clean-up looks at as many
// pairs as overlaps were reported, and the same clean-up keeps runs the same.
struct OverlapCounter : btDbvt::ICollide {
    const btDbvtNode* self = nullptr;
    int count = 0;
    void Process(const btDbvtNode* n) override { count += n != self; }
};

struct NewProxyCollider : btDbvt::ICollide {
    btDbvtBroadphase* bp = nullptr;
    btDbvtProxy* proxy = nullptr;
    void Process(const btDbvtNode* n) override {
        if (n == proxy->leaf) return;
        auto* pa = static_cast<btDbvtProxy*>(n->data);
        btDbvtProxy* pb = proxy;
        if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
        bp->m_paircache->addOverlappingPair(pa, pb);
        ++bp->m_newpairs;
    }
};

btBroadphaseProxy* CreateFixedProxy(btDbvtBroadphase& bp, const btCollisionWorld& world,
                                    const btVector3& mn, const btVector3& mx,
                                    btCollisionObject* obj) {
    void* mem = btAlignedAlloc(sizeof(btDbvtProxy), 16);
    auto* p = new (mem) btDbvtProxy(mn, mx, obj, 0, 0);
    const btDbvtVolume volume = btDbvtVolume::FromMM(mn, mx);
    p->stage = btDbvtBroadphase::STAGECOUNT;
    p->m_uniqueId = ++bp.m_gid;
    p->leaf = bp.m_sets[btDbvtBroadphase::FIXED_SET].insert(volume, p);
    btDbvtProxy*& fixed = bp.m_stageRoots[btDbvtBroadphase::STAGECOUNT];
    p->links[0] = nullptr;
    p->links[1] = fixed;
    if (fixed) fixed->links[0] = p;
    fixed = p;

    bool mayPair = false;
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size() && !mayPair; ++i) {
        const auto* other = static_cast<const btDbvtProxy*>(objects[i]->getBroadphaseHandle());
        mayPair = other && Intersect(other->leaf->volume, volume);
    }
    btDbvt& moving = bp.m_sets[btDbvtBroadphase::DYNAMIC_SET];
    btDbvt& still = bp.m_sets[btDbvtBroadphase::FIXED_SET];
    if (mayPair) {
        NewProxyCollider collider;
        collider.bp = &bp;
        collider.proxy = p;
        moving.collideTV(moving.m_root, volume, collider);
        still.collideTV(still.m_root, volume, collider);
    } else {
        OverlapCounter counter;
        counter.self = p->leaf;
        moving.collideTV(moving.m_root, volume, counter);
        still.collideTV(still.m_root, volume, counter);
        bp.m_newpairs += counter.count;
    }
    return p;
}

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

// Sums the parent chain, to notice a collider moving to another parent.
uint64_t ChainSignature(const Transform* t) {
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
FramePose WorldFrame(const Collider& c) {
    const Transform& t = c.transform();
    return {t.TransformPoint(c.FrameCenter()), t.rotation(), t.lossyScale()};
}

btTransform BtPose(const Vec3& p, const Quat& q) {
    return btTransform(Bt(q), Bt(p));
}

}  // namespace

// ---- records ------------------------------------------------------------------

// What removing a collider touches comes first, in one cache line: grids
// lose thousands of cubes, and each removal is mostly waiting on memory.
struct alignas(64) ColliderRec {
    enum Home : uint8_t { kNowhere, kLoose, kChild };

    Collider* c = nullptr;
    btCollisionObject* obj = nullptr;  // loose: from the world's pool
    btCollisionShape* shape = nullptr;
    std::unique_ptr<HullPlanes> hull;
    uint32_t looseIndex = kNone;
    uint32_t pendingIndex = kNone;
    uint32_t touching = 0;
    uint32_t body = kNone;  // the body it belongs to (as a part or a follower)
    uint32_t childIndex = kNone;
    int layer = 0;
    Home home = kNowhere;
    bool objInWorld = false;
    bool staticOnly = false;  // in the broadphase only (see AddToBullet)
    bool trigger = false;

    Proxy proxy;
    Transform* xf = nullptr;
    uint64_t stamp = 0;
    uint64_t chain = 0;
    Vec3 scale{1};
    btTransform pose;     // loose: where it goes in Bullet
    Vec3 relPosition{0};  // kChild: the frame in the body object's frame
    Quat relRotation{1, 0, 0, 0};
    uint64_t localStamp = 0;  // kChild: its transform's local stamp when relPosition was set
    int depth = 0;            // kChild: levels below the body's object
    ShapeDesc desc;
    // Keys of its touching pairs, so leaving finds them without a walk over
    // every pair of the world.
    std::vector<uint64_t> pairKeys;

    // Back to unused (the rest is set again when it is next homed).
    void Clear() {
        c = nullptr;
        obj = nullptr;
        home = kNowhere;
        looseIndex = body = childIndex = kNone;
        touching = 0;
        pairKeys.clear();
        pendingIndex = kNone;
    }
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    GameObject* go = nullptr;
    Transform* xf = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    Proxy proxy;
    std::vector<uint32_t> solids;         // its solid colliders
    std::vector<uint32_t> compoundSlots;  // collider of each compound child
    std::vector<uint32_t> followers;
    std::vector<btCollisionShape*> retired;  // shapes of parts gone, until the next rebuild
    btTransform principal = btTransform::getIdentity();  // body frame in the object frame
    btTransform principalInv = btTransform::getIdentity();
    Vec3 inertia{1};
    float mass = 1;  // the mass the inertia was worked out for
    Vec3 comLocal{0};
    btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0}, preCentre{0, 0, 0};  // before the step
    Vec3 scale{1};
    uint64_t stamp = 0;
    uint32_t liveIndex = kNone;
    bool dirty = false;
    bool layersDirty = false;
    bool inWorld = false;
    bool synced = false;
};

struct PairState {
    uint32_t a = 0, b = 0;  // collider slots, a < b
    uint32_t gen = 0;
    uint32_t seen = 0;
    uint32_t eventIndex = kNone;
    bool trigger = false;
    bool enteredA = false;  // each side's enter was sent, so its exit is due
    bool enteredB = false;
};

struct ContactEvent {
    enum Type : uint8_t { kEnter, kStay, kExit };
    Type type = kEnter;
    bool trigger = false;
    uint64_t key = 0;
    uint32_t gen = 0;
    Ref<Collider> a, b;
    Ref<GameObject> bodyObjA, bodyObjB;  // a body's object other than the collider's
    Ref<Rigidbody> rbA, rbB;
    uint32_t contactBegin = 0, contactCount = 0;  // contacts as seen from a
    Vec3 relativeVelocity{0};                     // of b relative to a
    Vec3 impulse{0};                              // on a
    bool toA = true, toB = true;                  // exits: the sides that entered
};

// The dispatcher drops contact points between colliders of a compound whose
// own layers do not collide (the broadphase only sees the compound).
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

struct PhysicsWorld::Impl {
    Engine* engine = nullptr;

    btDefaultCollisionConfiguration config;
    FilteringDispatcher dispatcher{&config, this};
    CountingPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btSequentialImpulseConstraintSolver solver;
    ObjectPool objectPool;  // outlives the world that points into it
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    ShapeCache shapes;
    Vec3 gravity{0, -9.81f, 0};

    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<uint32_t> freeColliders;
    size_t colliderLive = 0;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<uint32_t> freeBodies;
    std::vector<uint32_t> liveBodies;
    std::unordered_map<const GameObject*, uint32_t> bodyOfObject;

    struct Loose {
        Transform* xf;
        uint64_t stamp;
        uint32_t slot;
    };
    std::vector<Loose> loose;  // may hold holes (slot kNone)
    size_t looseHoles = 0;
    std::vector<uint32_t> toAdd;  // homed, waiting to enter Bullet
    std::vector<uint32_t> pending;
    std::vector<uint32_t> dirtyBodies;
    bool mixedBodies = false;  // some body has colliders on several layers
    bool filtersDirty = false;
    uint64_t matrixVersion = 0;

    // A transform owned by nobody: bumping it reads the engine-wide stamp
    // counter, so a sync can tell that no transform moved at all.
    Transform probe{nullptr};
    uint64_t lastProbe = 0;
    bool syncing = false;
    size_t homedStatics = 0;  // in the current batch

    std::unordered_map<uint64_t, PairState> pairs;
    uint32_t stepIndex = 0;
    uint32_t pairGen = 0;
    std::vector<ContactEvent> events;
    std::vector<ContactPoint> contactScratch;
    std::vector<uint32_t> scratchSlots;

    std::unique_ptr<PhysicsWorld2D> world2D;

    Impl() {
        world.setGravity(Bt(gravity));
        world.setForceUpdateAllAabbs(false);  // static objects move only when told
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.getSolverInfo().m_splitImpulse = true;
        matrixVersion = Layers::matrixVersion();
    }
    ~Impl();

    ColliderRec& Rec(uint32_t slot) { return *colliders[slot]; }
    BodyRec& Body(uint32_t slot) { return *bodies[slot]; }
    bool Owns(const Collider& c) const {
        return c.world_ && c.slot_ < colliders.size() && colliders[c.slot_] &&
               colliders[c.slot_]->c == &c;
    }
    bool Owns(const Rigidbody& rb) const {
        return rb.slot_ < bodies.size() && bodies[rb.slot_] && bodies[rb.slot_]->rb == &rb;
    }

    // ---- homes ----
    void PushPending(uint32_t slot);
    void DropPending(uint32_t slot);
    void Detach(uint32_t slot);
    void Rehome(uint32_t slot) {
        Detach(slot);
        PushPending(slot);
    }
    void Home(uint32_t slot);
    void AddToBullet(uint32_t slot);
    void RemoveFromBullet(ColliderRec& r);
    void CompactLoose();
    void AcquireShape(ColliderRec& r, const FramePose& frame);
    void ReleaseShape(ColliderRec& r);
    void PlaceLoose(ColliderRec& r, const FramePose& frame);
    void UpdateProxyLayer(ColliderRec& r);
    uint32_t BodyAbove(const Transform* t) const;
    bool RelativePose(const ColliderRec& r, const BodyRec& b, Vec3& pos, Quat& rot,
                      int& depth) const;
    void MarkDirty(uint32_t bodySlot);

    // ---- sync ----
    void Sync();
    void ScanLoose();
    void CheckBodies();
    void ProcessPending();
    void RebuildDirtyBodies();
    void Rebuild(BodyRec& b);
    void ApplyBodySettings(BodyRec& b);
    void RefreshFilters();
    void PlaceBody(BodyRec& b, bool movedByCode);

    // ---- step ----
    void Step(float dt);
    void WriteBack();
    uint32_t ColliderOf(const Proxy& p, int childIndex) const;
    Vec3 VelocityAt(const btCollisionObject* o, const btVector3& point) const;
    GameObject* BodyObjectOf(uint32_t slot) const;
    Rigidbody* BodyOf(uint32_t slot) const;
    void Gather();
    void Dispatch();
    void Deliver(const ContactEvent& e, bool toA, const ContactPoint* contacts);
    bool PairLive(const ContactEvent& e) const;
    std::vector<ContactEvent> TakeExits(uint32_t slot);
    void ForgetPair(uint32_t slot, uint64_t key);  // the pair is gone from one of its colliders
    void DeliverExits(const std::vector<ContactEvent>& exits);

    // ---- queries ----
    bool Placed(const ColliderRec& r, const btTransform& pose, PlacedShape& out) const;
    template <class F>
    void ForEachCandidateOnRay(const DVec3& o, const DVec3& d, double maxT, double pad, F&& f);
    template <class F>
    void ForEachCandidateInBox(const Vec3& mn, const Vec3& mx, F&& f);
    template <class F>
    void VisitCandidate(const btBroadphaseProxy* p, F& f);
};

void FilteringDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                                    const btDispatcherInfo& info, btDispatcher* d) {
    btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, d);
    if (!world_->mixedBodies) return;
    for (int i = 0; i < getNumManifolds(); ++i) {
        btPersistentManifold* m = getManifoldByIndexInternal(i);
        const Proxy* p0 = ProxyOf(m->getBody0());
        const Proxy* p1 = ProxyOf(m->getBody1());
        if (!p0 || !p1 || (p0->layer >= 0 && p1->layer >= 0)) continue;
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

PhysicsWorld::Impl::~Impl() {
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
    r.obj->setWorldTransform(r.pose);
    if (r.proxy.body != kNone) r.obj->setInterpolationWorldTransform(r.pose);
    world.updateSingleAabb(r.obj);
}

void PhysicsWorld::Impl::Home(uint32_t slot) {
    ColliderRec& r = Rec(slot);
    Collider& c = *r.c;
    r.layer = c.gameObject().layer();
    r.trigger = c.isTrigger();
    r.chain = ChainSignature(r.xf);
    r.stamp = r.xf->changeStamp();
    uint32_t b = BodyAbove(r.xf);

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

void PhysicsWorld::Impl::AddToBullet(uint32_t slot) {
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
    r.obj->setBroadphaseHandle(CreateFixedProxy(broadphase, world, mn, mx, r.obj));
    r.staticOnly = true;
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
        ScanLoose();
        CheckBodies();
    }
    if (!pending.empty()) ProcessPending();
    if (!dirtyBodies.empty()) RebuildDirtyBodies();
    if (filtersDirty) RefreshFilters();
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

void PhysicsWorld::Impl::ScanLoose() {
    if (looseHoles > 64 && looseHoles * 8 > loose.size()) CompactLoose();
    scratchSlots.clear();
    for (const Loose& l : loose)
        if (l.xf && l.xf->changeStamp() != l.stamp) scratchSlots.push_back(l.slot);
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
        for (uint32_t slot : batch)
            if (Rec(slot).c && Rec(slot).home == ColliderRec::kNowhere) Home(slot);
    }
    // Entered in shuffled order (see Shuffle); the scan list keeps creation
    // order, which follows memory.
    if (toAdd.size() > 32) Shuffle(toAdd);
    for (uint32_t slot : toAdd)
        if (Rec(slot).home == ColliderRec::kLoose && !Rec(slot).objInWorld) AddToBullet(slot);
    toAdd.clear();
    // A grid being built: rebuild the fixed tree split by split (small
    // buckets keep that quick), which Bullet's leaf-by-leaf growth never
    // reaches; rays and pair finding then visit far fewer nodes.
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
    // algorithm keeps pointing into the old one.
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

// ---- step ---------------------------------------------------------------------

void PhysicsWorld::Impl::Step(float dt) {
    if (dt <= 0) return;
    Sync();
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
    world.stepSimulation(dt, 0, dt);
    // Bodies may go before the next step; the lists are made afresh then.
    moving.dynamic.clear();
    moving.kinematic.clear();
    moving.kinematicBodies.clear();
    WriteBack();
    Gather();
    Dispatch();
    if (world2D) world2D->Step();
}

void PhysicsWorld::Impl::WriteBack() {
    for (uint32_t bs : liveBodies) {
        BodyRec& b = Body(bs);
        if (!b.inWorld || b.rb->isKinematic()) continue;
        if (!b.body->isActive() && b.synced) continue;  // asleep where it was written
        btTransform obj = b.body->getWorldTransform() * b.principalInv;
        b.xf->SetPositionAndRotation(ToVec(obj.getOrigin()),
                                     glm::normalize(ToQuat(obj.getRotation())));
        b.stamp = b.xf->changeStamp();
        b.xf->localToWorldMatrix();
        b.synced = true;
    }
}

uint32_t PhysicsWorld::Impl::ColliderOf(const Proxy& p, int childIndex) const {
    if (p.kind == Proxy::kCollider) return p.slot;
    const BodyRec& b = *bodies[p.slot];
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= b.compoundSlots.size()) return kNone;
    uint32_t slot = b.compoundSlots[static_cast<size_t>(childIndex)];
    const ColliderRec* r = slot < colliders.size() ? colliders[slot].get() : nullptr;
    return r && r->home == ColliderRec::kChild && r->body == p.slot ? slot : kNone;
}

Vec3 PhysicsWorld::Impl::VelocityAt(const btCollisionObject* o, const btVector3& point) const {
    const Proxy* p = ProxyOf(o);
    if (!p) return Vec3(0);
    uint32_t bs = p->kind == Proxy::kBody ? p->slot : p->body;
    if (bs == kNone || !bodies[bs]) return Vec3(0);
    const BodyRec& b = *bodies[bs];
    return ToVec(b.preLinear + b.preAngular.cross(point - b.preCentre));
}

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
            uint32_t a = std::min(s0, s1), b = std::max(s0, s1);
            uint64_t key = PairKey(a, b);
            auto [it, fresh] = pairs.try_emplace(key);
            PairState& ps = it->second;
            if (fresh) {
                ps.a = a;
                ps.b = b;
                ps.gen = ++pairGen;
                ps.trigger = trigger;
                ++Rec(a).touching;
                ++Rec(b).touching;
                Rec(a).pairKeys.push_back(key);
                Rec(b).pairKeys.push_back(key);
            }
            if (ps.seen != stepIndex) {
                ++seenPairs;
                ps.seen = stepIndex;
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
                        e.relativeVelocity = vb - va;
                    }
                    ps.eventIndex = static_cast<uint32_t>(events.size());
                    events.push_back(e);
                }
            }
            if (trigger || ps.eventIndex == kNone) continue;
            ContactEvent& e = events[ps.eventIndex];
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
    std::sort(gone.begin(), gone.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [key, ps] : gone) {
        ForgetPair(ps.a, key);
        ForgetPair(ps.b, key);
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

bool PhysicsWorld::Impl::PairLive(const ContactEvent& e) const {
    if (e.type == ContactEvent::kExit) return true;
    auto it = pairs.find(e.key);
    return it != pairs.end() && it->second.gen == e.gen;
}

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
        ContactEvent e = events[i];
        const ContactPoint* contacts = contactScratch.data() + e.contactBegin;
        for (bool toA : {true, false}) {
            if (!PairLive(e) || !(toA ? e.toA : e.toB)) continue;
            if (e.type == ContactEvent::kEnter) {
                PairState& ps = pairs.find(e.key)->second;
                (toA ? ps.enteredA : ps.enteredB) = true;
            }
            Deliver(e, toA, contacts);
        }
    }
    events.clear();
}

void PhysicsWorld::Impl::ForgetPair(uint32_t slot, uint64_t key) {
    ColliderRec& r = Rec(slot);
    --r.touching;
    auto it = std::find(r.pairKeys.begin(), r.pairKeys.end(), key);
    *it = r.pairKeys.back();
    r.pairKeys.pop_back();
}

std::vector<ContactEvent> PhysicsWorld::Impl::TakeExits(uint32_t slot) {
    std::vector<ContactEvent> exits;
    ColliderRec& r = Rec(slot);
    if (r.touching == 0) return exits;
    std::vector<std::pair<uint64_t, PairState>> gone;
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

void PhysicsWorld::Impl::DeliverExits(const std::vector<ContactEvent>& exits) {
    for (const ContactEvent& e : exits) {
        if (e.toA) Deliver(e, true, nullptr);
        if (e.toB) Deliver(e, false, nullptr);
    }
}

// ---- queries ------------------------------------------------------------------

bool PhysicsWorld::Impl::Placed(const ColliderRec& r, const btTransform& pose,
                                PlacedShape& out) const {
    if (!r.shape) return false;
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
    auto* obj = static_cast<const btCollisionObject*>(p->m_clientObject);
    const Proxy* px = ProxyOf(obj);
    if (!px) return;
    if (px->kind == Proxy::kCollider) {
        f(Rec(px->slot), obj->getWorldTransform());
        return;
    }
    const BodyRec& b = Body(px->slot);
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
    double t0 = 0, t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        double lo = wmin[i] - pad - 1, hi = wmax[i] + pad + 1;
        if (d[i] == 0) {
            if (o[i] < lo || o[i] > hi) return;
            continue;
        }
        double a = (lo - o[i]) / d[i], b = (hi - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return;
    }
    struct Callback : btBroadphaseRayCallback {
        Impl* w;
        F* f;
        bool process(const btBroadphaseProxy* p) override {
            w->VisitCandidate(p, *f);
            return true;
        }
    } cb;
    cb.w = this;
    cb.f = &f;
    for (int i = 0; i < 3; ++i) {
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
    broadphase.aabbTest(Bt(mn), Bt(mx), cb);
}

namespace {

bool Passes(const ColliderRec& r, uint32_t layerMask, bool includeTriggers) {
    if (!r.c || (r.trigger && !includeTriggers)) return false;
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
    if (!(len > 0) || !std::isfinite(len)) return false;
    d = v / len;
    return true;
}

double Reach(float maxDistance) {
    if (std::isnan(maxDistance) || maxDistance < 0) return -1;
    return static_cast<double>(maxDistance);
}

void SortHits(std::vector<std::pair<RaycastHit, uint32_t>>& hits) {
    std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
        if (x.first.distance != y.first.distance) return x.first.distance < y.first.distance;
        return x.second < y.second;
    });
}

}  // namespace

// ---- the public face ------------------------------------------------------------

namespace {
struct Registration {
    Engine* engine;
    PhysicsWorld* world;
};
std::vector<Registration>& Registry() {
    static std::vector<Registration> r;
    return r;
}
void (*gPreviousLayerHook)(GameObject&) = nullptr;
void LayerHook(GameObject& go) {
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
    PhysicsWorld* raw = world.get();
    Registry().push_back({&engine, raw});
    Engine* e = &engine;
    engine.AddHook(Phase::PhysicsStep, [world, e]() { world->Step(e->time().fixedDeltaTime); });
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

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask, bool includeTriggers) {
    DVec3 d;
    double reach = Reach(maxDistance);
    if (!Direction(direction, d) || reach < 0) return false;
    impl_->Sync();
    DVec3 o(origin);
    bool found = false;
    CastResult best;
    uint32_t bestSlot = kNone;
    impl_->ForEachCandidateOnRay(
        o, d, reach, 1e-3, [&](const ColliderRec& r, const btTransform& pose) {
            if (!Passes(r, layerMask, includeTriggers)) return;
            PlacedShape ps;
            CastResult c;
            if (!impl_->Placed(r, pose, ps) || !ShapeTests::Ray(ps, o, d, reach, c)) return;
            uint32_t slot = r.c->slot_;
            if (!found || c.distance < best.distance ||
                (c.distance == best.distance && slot < bestSlot)) {
                best = c;
                bestSlot = slot;
                found = true;
            }
        });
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
    impl_->ForEachCandidateOnRay(
        o, d, reach, 1e-3, [&](const ColliderRec& r, const btTransform& pose) {
            if (!Passes(r, layerMask, includeTriggers)) return;
            PlacedShape ps;
            CastResult c;
            if (impl_->Placed(r, pose, ps) && ShapeTests::Ray(ps, o, d, reach, c))
                hits.emplace_back(MakeHit(c, r.c), r.c->slot_);
        });
    SortHits(hits);
    out.reserve(hits.size());
    for (auto& h : hits)
        out.push_back(h.first);
    return out;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                              RaycastHit& hit, float maxDistance, uint32_t layerMask,
                              bool includeTriggers) {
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
    if (!Direction(direction, d) || reach < 0 || !(radius >= 0)) return out;
    impl_->Sync();
    DVec3 o(origin);
    double r = radius;
    std::vector<std::pair<RaycastHit, uint32_t>> hits;
    impl_->ForEachCandidateOnRay(
        o, d, reach, r + 1e-3, [&](const ColliderRec& rec, const btTransform& pose) {
            if (!Passes(rec, layerMask, includeTriggers)) return;
            PlacedShape ps;
            CastResult c;
            if (impl_->Placed(rec, pose, ps) && ShapeTests::SphereCast(ps, o, r, d, reach, c))
                hits.emplace_back(MakeHit(c, rec.c), rec.c->slot_);
        });
    SortHits(hits);
    out.reserve(hits.size());
    for (auto& h : hits)
        out.push_back(h.first);
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                   uint32_t layerMask, bool includeTriggers) {
    std::vector<std::pair<uint32_t, Collider*>> found;
    if (!(radius >= 0)) return {};
    impl_->Sync();
    Vec3 pad(radius + 1e-3f);
    DVec3 c(center);
    impl_->ForEachCandidateInBox(
        center - pad, center + pad, [&](const ColliderRec& r, const btTransform& pose) {
            if (!Passes(r, layerMask, includeTriggers)) return;
            PlacedShape ps;
            if (impl_->Placed(r, pose, ps) && ShapeTests::OverlapsSphere(ps, c, radius))
                found.emplace_back(r.c->slot_, r.c);
        });
    std::sort(found.begin(), found.end());
    std::vector<Collider*> out;
    for (auto& f : found)
        out.push_back(f.second);
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& rotation, uint32_t layerMask,
                                                bool includeTriggers) {
    std::vector<std::pair<uint32_t, Collider*>> found;
    impl_->Sync();
    glm::mat3 rot = glm::mat3_cast(glm::normalize(rotation));
    Vec3 half = glm::abs(halfExtents);
    Vec3 ext = glm::abs(rot[0]) * half.x + glm::abs(rot[1]) * half.y + glm::abs(rot[2]) * half.z;
    Vec3 pad = ext + Vec3(1e-3f);
    DVec3 c(center);
    DMat3 drot(rot);
    impl_->ForEachCandidateInBox(
        center - pad, center + pad, [&](const ColliderRec& r, const btTransform& pose) {
            if (!Passes(r, layerMask, includeTriggers)) return;
            PlacedShape ps;
            if (impl_->Placed(r, pose, ps) && ShapeTests::OverlapsBox(ps, c, DVec3(half), drot))
                found.emplace_back(r.c->slot_, r.c);
        });
    std::sort(found.begin(), found.end());
    std::vector<Collider*> out;
    for (auto& f : found)
        out.push_back(f.second);
    return out;
}

// ---- from the components --------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    Impl& w = *impl_;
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
    w.PushPending(slot);
}

void PhysicsWorld::RemoveCollider(Collider& c, bool notify) {
    Impl& w = *impl_;
    if (!w.Owns(c)) return;
    uint32_t slot = c.slot_;
    std::vector<ContactEvent> exits = w.TakeExits(slot);
    w.Detach(slot);
    w.DropPending(slot);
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
    float mass = std::max(rb.mass(), 1e-7f);
    btVector3 inertia(mass / 6, mass / 6, mass / 6);
    b->mass = mass;
    b->inertia = ToVec(inertia);
    btRigidBody::btRigidBodyConstructionInfo info(rb.isKinematic() ? 0 : mass, nullptr,
                                                  b->compound.get(), inertia);
    info.m_friction = kFriction;
    info.m_linearSleepingThreshold = kSleepThreshold;
    info.m_angularSleepingThreshold = kSleepThreshold;
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(&b->proxy);
    b->proxy.kind = Proxy::kBody;
    b->proxy.slot = slot;
    b->proxy.solid = false;
    b->proxy.dynamic = !rb.isKinematic();
    b->body->setWorldTransform(BtPose(b->xf->position(), b->xf->rotation()));
    b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
    b->liveIndex = static_cast<uint32_t>(w.liveBodies.size());
    w.liveBodies.push_back(slot);
    rb.world_ = this;
    rb.slot_ = slot;
    rb.body_ = b->body.get();
    GameObject* go = b->go;
    w.bodies[slot] = std::move(b);
    w.bodyOfObject.emplace(go, slot);
    // Colliders on and below it now belong to it (the nearest body wins).
    std::vector<const Transform*> stack{&go->transform()};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        if (!t->gameObject().activeInHierarchy()) continue;  // no colliders registered there
        for (auto& comp : t->gameObject().components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && w.Owns(*c)) w.Rehome(c->slot_);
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
    if (b.inWorld) {
        w.world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    auto it = w.bodyOfObject.find(b.go);
    if (it != w.bodyOfObject.end() && it->second == slot) w.bodyOfObject.erase(it);
    // Its colliders find a new home (static, or a body further up) when the
    // world next syncs, unless they go away first.
    std::vector<uint32_t> members = b.solids;
    members.insert(members.end(), b.followers.begin(), b.followers.end());
    for (uint32_t s : members)
        w.Rehome(s);
    uint32_t last = w.liveBodies.back();
    w.liveBodies[b.liveIndex] = last;
    w.Body(last).liveIndex = b.liveIndex;
    w.liveBodies.pop_back();
    for (btCollisionShape* shape : b.retired)
        w.shapes.Release(shape);
    rb.world_ = nullptr;
    rb.body_ = nullptr;
    w.bodies[slot].reset();
    w.freeBodies.push_back(slot);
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
    b.inertia *= mass / b.mass;
    b.mass = mass;
    rb.inertia_ = b.inertia;
    if (rb.isKinematic()) return;
    b.body->setMassProps(mass, Bt(b.inertia));
    b.body->updateInertiaTensor();
}

void PhysicsWorld::BodyCenterChanged(Rigidbody& rb) {
    Impl& w = *impl_;
    if (w.Owns(rb) && rb.world_ == this) w.MarkDirty(rb.slot_);
}

void PhysicsWorld::BodyKinematicChanged(Rigidbody& rb) {
    BodyCenterChanged(rb);
}

void PhysicsWorld::EnsureBodyBuilt(Rigidbody& rb) {
    Impl& w = *impl_;
    if (w.Owns(rb) && rb.world_ == this) w.Sync();
}

void PhysicsWorld::OnLayerChanged(GameObject& go) {
    Impl& w = *impl_;
    for (auto& comp : go.components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || !w.Owns(*c)) continue;
        ColliderRec& r = w.Rec(c->slot_);
        r.layer = go.layer();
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
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btVector3& p = m->getContactPoint(j).getPositionWorldOnB();
            f(Vec3(p.x(), p.y(), p.z()), trigger);
        }
    }
}

}  // namespace platform
