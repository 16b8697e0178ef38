#pragma once
// Game-side face of the 3D physics: queries, the layer matrix, gravity and
// taps. Every call works on the current engine's world (made on first use).
//
// Queries see the scene as it is at the call: colliders moved, added or
// removed since the last physics step are taken into account. Rays and
// sphere casts ignore colliders they start inside of; hits carry the
// surface point and normal and the distance along the direction (which need
// not be unit length). includeTriggers decides whether trigger colliders are
// hit. Results are ordered by distance, then by the order colliders were
// enabled.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;
class Engine;
class PhysicsWorld;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Creates the engine's world now (it is otherwise made on first use).
    static PhysicsWorld& Attach(Engine& engine);

    static Vec3 gravity();
    static void SetGravity(const Vec3& g);

    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = LayerMask::kEverything,
                        bool includeTriggers = true);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = LayerMask::kEverything, bool includeTriggers = true);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = LayerMask::kEverything, bool includeTriggers = true);
    // Every collider along the ray, nearest first (one hit per collider).
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              uint32_t layerMask = LayerMask::kEverything,
                                              bool includeTriggers = true);
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfinity,
                                              uint32_t layerMask = LayerMask::kEverything,
                                              bool includeTriggers = true);
    // A sphere of the given radius swept along the direction: the first
    // collider it touches, the touch point and the distance its centre went.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity,
                           uint32_t layerMask = LayerMask::kEverything,
                           bool includeTriggers = true);
    static std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius,
                                                 const Vec3& direction,
                                                 float maxDistance = kInfinity,
                                                 uint32_t layerMask = LayerMask::kEverything,
                                                 bool includeTriggers = true);
    // Colliders overlapping the solid (touching counts).
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                                uint32_t layerMask = LayerMask::kEverything,
                                                bool includeTriggers = true);
    static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                             const Quat& rotation = Quat(1, 0, 0, 0),
                                             uint32_t layerMask = LayerMask::kEverything,
                                             bool includeTriggers = true);

    // The collision matrix (shared with Layers::SetCollides).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    // The pointer went down along ray: the nearest collider hit (triggers
    // included) gets OnTapped on every enabled component of its object, and
    // of its body's object when that is another. Returns that collider.
    static Collider* DispatchTap(const Ray& ray, float maxDistance = kInfinity,
                                 uint32_t layerMask = LayerMask::kEverything);

    // Brings the physics world up to date with the scene now (queries and
    // steps do it themselves).
    static void SyncTransforms();
};

}  // namespace platform
