/*
 * Forwards static calls to the current physics world, so this class holds no state of its own. The
 * overloads that take a ray or leave out the hit unpack or fill in arguments and end in one full
 * query. Layer pair settings go to the shared layer table instead of a world, so they apply to
 * every world in the process. Tap dispatch is the one piece of real logic here: it casts a ray and
 * then calls into game components.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

PhysicsWorld& Physics::Attach(Engine& engine) {
    return PhysicsWorld::For(engine);
}

Vec3 Physics::gravity() {
    return PhysicsWorld::Current().gravity();
}
void Physics::SetGravity(const Vec3& g) {
    PhysicsWorld::Current().SetGravity(g);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, bool includeTriggers) {
    return PhysicsWorld::Current().Raycast(origin, direction, hit, maxDistance, layerMask,
                                           includeTriggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      bool includeTriggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, includeTriggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                      uint32_t layerMask, bool includeTriggers) {
    RaycastHit hit;
    // The hit is filled in and dropped; this form only tells whether something was struck.
    return Raycast(origin, direction, hit, maxDistance, layerMask, includeTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            bool includeTriggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, includeTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            bool includeTriggers) {
    return PhysicsWorld::Current().RaycastAll(origin, direction, maxDistance, layerMask,
                                              includeTriggers);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, bool includeTriggers) {
    return PhysicsWorld::Current().SphereCast(origin, radius, direction, hit, maxDistance,
                                              layerMask, includeTriggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vec3& origin, float radius,
                                               const Vec3& direction, float maxDistance,
                                               uint32_t layerMask, bool includeTriggers) {
    return PhysicsWorld::Current().SphereCastAll(origin, radius, direction, maxDistance, layerMask,
                                                 includeTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                              bool includeTriggers) {
    return PhysicsWorld::Current().OverlapSphere(center, radius, layerMask, includeTriggers);
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                           const Quat& rotation, uint32_t layerMask,
                                           bool includeTriggers) {
    return PhysicsWorld::Current().OverlapBox(center, halfExtents, rotation, layerMask,
                                              includeTriggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The flag is inverted, since the matrix stores which pairs collide, not which are ignored.
    Layers::SetCollides(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // A number out of range never collides, so it is reported as ignored.
    return !Layers::Collides(a, b);
}

// Casts the ray, gathers up to two objects to notify, then calls their enabled components in list
// order, the collider's own object first. Handlers run game code that may destroy anything
// involved, so whatever is needed after the first call is held through Ref.
Collider* Physics::DispatchTap(const Ray& ray, float maxDistance, uint32_t layerMask) {
    RaycastHit hit;
    if (!Raycast(ray, hit, maxDistance, layerMask, true)) return nullptr;
    Collider* c = hit.collider();
    // Taken before any handler runs, so the return value can tell whether the collider outlived
    // the tap.
    Ref<Collider> ref = c;
    GameObject* targets[2] = {&c->gameObject(), nullptr};
    // A body on the collider's own object is left out, or its components would be tapped twice.
    // For a child collider under a body, both objects are notified.
    if (Rigidbody* rb = c->attachedRigidbody(); rb && &rb->gameObject() != targets[0])
        targets[1] = &rb->gameObject();
    // Both references are made up front because handlers on the first object may destroy the
    // second. From here on the raw pointers only tell whether a slot was filled.
    Ref<GameObject> refs[2] = {targets[0], targets[1]};
    for (int t = 0; t < 2; ++t) {
        // A tapped component may free the object: look it up before each call.
        for (size_t i = 0; targets[t]; ++i) {
            GameObject* go = refs[t].Get();
            // The size is read again on each pass, as a handler may add or remove components; an
            // index stays usable where an iterator could be invalidated.
            if (!go || i >= go->components().size()) break;
            Component* comp = go->components()[i].get();
            // Disabled components are passed over without ending the walk.
            if (comp->isActiveAndEnabled()) comp->OnTapped();
        }
    }
    // Null if a handler destroyed the collider, so a null result does not prove that the ray
    // missed.
    return ref.Get();
}

void Physics::SyncTransforms() {
    PhysicsWorld::Current().Sync();
}

}  // namespace platform
