#pragma once
// The physics world's records and bookkeeping (PhysicsWorld::Impl), shared by
// its parts: PhysicsWorld.cpp (the public face and the step), PhysicsBodies.cpp
// (colliders' homes, bodies, syncing with the scene), PhysicsContacts.cpp
// (contact gathering and delivery) and PhysicsQueries.cpp (casts and
// overlaps). Internal to the physics module.
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsBullet.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeCache.h"
#include "platform/physics/ShapeTests.h"

namespace platform {
namespace physics_detail {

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
    uint32_t listenStep = 0;  // the step listenBits were gathered in
    unsigned listenBits = 0;  // callbacks of its object and its parts' objects
};

// The joint's bookkeeping fields, for the world only.
struct JointAccess {
    static uint32_t& Slot(Joint& j) { return j.slot_; }
    static PhysicsWorld*& World(Joint& j) { return j.world_; }
    static bool& Built(Joint& j) { return j.built_; }
    static bool& Broken(Joint& j) { return j.broken_; }
    static void SetLoad(Joint& j, const Vec3& f, const Vec3& t) {
        j.force_ = f;
        j.torque_ = t;
    }
};

// A joint's Bullet constraint and what rebuilding it needs.
struct JointRec {
    Joint* j = nullptr;
    std::unique_ptr<btTypedConstraint> c;
    btJointFeedback feedback;
    uint32_t bodyA = kNone, bodyB = kNone;  // body slots while built
    bool framesKnown = false;
    bool wantsConnected = false;  // it had a connected body when first built
    btTransform frameAObj;        // in the own object's frame
    btTransform frameBObj;        // in the connected object's frame, or the world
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

}  // namespace physics_detail

using namespace physics_detail;

struct PhysicsWorld::Impl {
    Engine* engine = nullptr;

    btDefaultCollisionConfiguration config;
    BoxBoxCreateFunc boxBox{
        config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE)};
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
    uint64_t scannedTo = 0;  // the latest transform stamp the last sync had seen
    bool syncing = false;
    size_t homedStatics = 0;  // in the current batch
    // The parent met last while homing a batch (siblings come in runs: a
    // grid's cubes), with its chain signature and the body above it.
    struct HomeParent {
        const Transform* parent = nullptr;
        uint64_t chain = 0;
        uint32_t body = kNone;
    } homeParent;
    // From this many colliders entering at once, statics enter as a batch.
    static constexpr size_t kFixedBatch = 256;
    std::vector<FixedEntry> fixedBatch;

    std::unordered_map<uint64_t, PairState> pairs;
    uint32_t stepIndex = 0;
    uint32_t pairGen = 0;
    std::vector<ContactEvent> events;
    std::vector<ContactPoint> contactScratch;
    std::vector<uint32_t> scratchSlots;

    std::unique_ptr<PhysicsWorld2D> world2D;

    std::vector<std::unique_ptr<JointRec>> joints;  // may hold holes
    std::vector<uint32_t> freeJoints;
    // Where support went away since the last step (a static collider moved
    // or removed, a kinematic body moved, a body removed): bodies asleep
    // there are woken before the step, or they would hang in the air.
    std::vector<std::pair<btVector3, btVector3>> wakeBoxes;

    Impl() {
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxBox);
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
    // batch: static colliders wait there for AddFixedProxies.
    void AddToBullet(uint32_t slot, std::vector<FixedEntry>* batch = nullptr);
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
    void ScanLoose(uint64_t now);  // now: the latest transform stamp
    void CheckBodies();
    void ProcessPending();
    void RebuildDirtyBodies();
    void Rebuild(BodyRec& b);
    void ApplyBodySettings(BodyRec& b);
    void RefreshFilters();
    void PlaceBody(BodyRec& b, bool movedByCode);

    // ---- joints (PhysicsJoints.cpp) ----
    void BuildJoints();
    bool BuildJoint(JointRec& r);
    void TearDown(JointRec& r);
    void DropJointsOf(uint32_t bodySlot);  // before the body leaves or is rebuilt
    void ProjectJoints();                  // after the solver: bodies back onto their anchors
    void CheckJointBreaks();
    void NoteSupportGone(const btCollisionObject* o);
    void NoteSupportGone(const btVector3& mn, const btVector3& mx);
    void WakeSleepers();

    // ---- step ----
    void Step(float dt);
    void WriteBack();
    uint32_t ColliderOf(const Proxy& p, int childIndex) const;
    Vec3 VelocityAt(const btCollisionObject* o, const btVector3& point) const;
    GameObject* BodyObjectOf(uint32_t slot) const;
    Rigidbody* BodyOf(uint32_t slot) const;
    void Gather();
    // Contact callbacks the objects behind a Bullet object have, as bits.
    unsigned CallbacksOf(const Proxy& p);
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
    // The queries' shared filter around f(record, placed shape).
    template <class F>
    auto Passing(uint32_t layerMask, bool includeTriggers, F&& f);
};

}  // namespace platform
