#pragma once
// The Bullet world behind the physics components: one per Engine, made on
// first use and freed with the engine's hooks, after every object. It steps
// once per fixed step (Phase::PhysicsStep): it brings Bullet up to date with
// the scene, runs exactly one Bullet step of the fixed length, moves the
// objects of dynamic bodies, then sends the contact callbacks and the 2D
// trigger callbacks.
//
// How the scene maps onto Bullet:
//   - a collider with no Rigidbody on it or above is a static object, in the
//     broadphase only (it sleeps, is in no island and is never walked by the
//     step); Bullet's tree of fixed objects holds it from the start;
//   - the solid colliders of a Rigidbody (down to the next Rigidbody) form
//     one compound shape of one btRigidBody, whose frame sits at the centre
//     of mass and along the principal axes; its triggers are kinematic
//     objects that follow their transforms;
//   - shapes are shared by every collider of the same solid.
// Moving a transform is noticed through Transform::changeStamp(): a sync
// costs nothing when no transform changed at all, and otherwise one pass
// over the colliders' stamps. Additions and re-parenting are applied in
// batches at the next sync; removals happen at once.
// Hundreds of static colliders entering at one sync (a grid being built) go
// into Bullet's tree of fixed objects as one batch, the tree made in one pass.
// Contacts are kept (enter, stay, exit) only between objects of which at
// least one has a contact callback for that kind (trigger or collision) on
// the collider's object or its body's object; a contact nobody hears costs
// the Bullet step only, and a listener added while touching gets an enter.
// Queries run on the broadphase and exact double-precision tests of each
// collider's solid (ShapeTests), not on Bullet's casts.
//
// The code: PhysicsWorld.cpp (this face and the step), PhysicsBullet.* (the
// Bullet bridge), PhysicsBodies.cpp (homes, bodies, sync), PhysicsContacts.cpp
// (gathering and delivering contacts), PhysicsQueries.cpp (casts, overlaps);
// PhysicsWorldImpl.h holds the records they share.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Engine;
class Collider;
class Rigidbody;
class Joint;
class GameObject;
class PhysicsWorld2D;
struct RaycastHit;

class PhysicsWorld {
public:
    // The world of the current engine (made on first use) and of a given one.
    static PhysicsWorld& Current();
    static PhysicsWorld& For(Engine& engine);
    static PhysicsWorld* Existing();  // of the current engine, without making one
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One physics step of dt seconds, with its callbacks. The engine calls it.
    void Step(float dt);
    // Applies to Bullet whatever changed in the scene since the last time.
    // Steps and queries do it themselves.
    void Sync();

    Vec3 gravity() const;
    void SetGravity(const Vec3& g);

    // ---- queries (see Physics) ----
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 uint32_t layerMask, bool includeTriggers);
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       uint32_t layerMask, bool includeTriggers);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                    float maxDistance, uint32_t layerMask, bool includeTriggers);
    std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                          float maxDistance, uint32_t layerMask,
                                          bool includeTriggers);
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                         bool includeTriggers);
    std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                      const Quat& rotation, uint32_t layerMask,
                                      bool includeTriggers);

    PhysicsWorld2D& world2D();

    // ---- from the components ----
    void AddCollider(Collider& c);
    // notify = false: no exit callbacks (the collider is being freed).
    void RemoveCollider(Collider& c, bool notify = true);
    void ColliderChanged(Collider& c);  // solid or trigger flag
    Rigidbody* AttachedBody(const Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void BodySettingsChanged(Rigidbody& rb);  // gravity, drag, constraints
    void BodyMassChanged(Rigidbody& rb);
    void BodyCenterChanged(Rigidbody& rb);
    void BodyKinematicChanged(Rigidbody& rb);
    void EnsureBodyBuilt(Rigidbody& rb);  // compound and mass up to date
    void OnLayerChanged(GameObject& go);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void RebuildJoint(Joint& j);  // from its fields again, at the next sync

    // ---- counts, for tests and measurements ----
    size_t colliderCount() const;
    size_t bodyCount() const;
    size_t touchingPairCount() const;  // pairs kept (see above: heard ones)
    size_t sharedShapeCount() const;
    size_t builtJointCount() const;  // joints with a live constraint
    // Every contact point Bullet holds from the last step, in world space,
    // with whether a trigger takes part (the development overlay reads it).
    void ForEachContactPoint(const std::function<void(const Vec3& point, bool trigger)>& f) const;

    struct Impl;  // Bullet and the bookkeeping, kept out of this header

private:
    explicit PhysicsWorld(Engine& engine);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
