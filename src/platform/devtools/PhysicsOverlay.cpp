/*
 * Shows colliders and contact points as debug shapes and finds the object under a screen point.
 * The two draw calls read the live scene and the physics world, pass shapes to DebugDraw and
 * return how many they passed. Pick casts a physics ray, then tests the boxes of enabled renderers
 * against the same ray, and the nearest hit wins.
 */
#include "platform/devtools/PhysicsOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/devtools/DebugDraw.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/RendererComponent.h"

namespace platform::devtools {

size_t PhysicsOverlay::DrawColliders(const Engine& engine, DebugDraw& draw, uint32_t layerMask) {
    size_t n = 0;
    engine.ForEachObject(
        [&](GameObject& go) {
            // Bit n of the mask stands for layer n, so layer 3 is tested with the value 8.
            if (!(layerMask & (1u << go.layer()))) return;
            for (const auto& c : go.components()) {
                auto* col = dynamic_cast<Collider*>(c.get());
                if (!col || !col->enabled()) continue;
                const uint32_t color = col->isTrigger()           ? Rgba(255, 220, 40)
                                       : col->attachedRigidbody() ? Rgba(255, 140, 30)
                                                                  : Rgba(60, 255, 110);
                if (auto* box = dynamic_cast<BoxCollider*>(col))
                    draw.Box(go.transform().localToWorldMatrix(), box->center(), box->size() * 0.5f,
                             color);
                else
                    draw.Aabb(col->bounds(), color);
                ++n;
            }
        },
        false);
    return n;
}

size_t PhysicsOverlay::DrawContacts(DebugDraw& draw) {
    PhysicsWorld* world = PhysicsWorld::Existing();
    if (!world) return 0;
    size_t n = 0;
    world->ForEachContactPoint([&](const Vec3& p, bool trigger) {
        draw.Point(p, 3.f, trigger ? Rgba(255, 60, 255) : Rgba(255, 40, 40));
        ++n;
    });
    return n;
}

namespace {

// Distance along the ray to where it enters the box, or a negative number
// (also when the ray starts inside it: a room around the camera is no pick).
float EnterBox(const Ray& ray, const Bounds& b) {
    // t0 and t1 bound the stretch of the ray that lies inside the box on the axes checked so far;
    // once it is empty, the ray misses. From x = 0 along +x, a box from 2 to 4 gives 2.
    float t0 = 0, t1 = Physics::kInfinity;
    for (int i = 0; i < 3; ++i) {
        const float lo = b.Min()[i], hi = b.Max()[i], o = ray.origin[i], d = ray.direction[i];
        if (std::abs(d) < 1e-12f) {
            // Parallel to this pair of faces the ray never crosses them, so it must already lie
            // between them; this also avoids dividing by almost zero.
            if (o < lo || o > hi) return -1;
            continue;
        }
        float a = (lo - o) / d, c = (hi - o) / d;
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        if (t0 > t1) return -1;
    }
    return t0 > 0 ? t0 : -1;
}

}  // namespace

GameObject* PhysicsOverlay::Pick(const Camera& camera, const Vec2& screen, uint32_t layerMask) {
    const Ray ray = camera.ScreenPointToRay(screen);
    GameObject* best = nullptr;
    float bestDistance = Physics::kInfinity;
    RaycastHit hit;
    if (Physics::Raycast(ray, hit, Physics::kInfinity, layerMask, true) && hit.collider()) {
        best = &hit.collider()->gameObject();
        bestDistance = hit.distance;
    }
    // Drawn things without a collider (walls, props) by their world box.
    const float unit = glm::length(ray.direction);
    Engine::Get().ForEachObject(
        [&](GameObject& go) {
            if (!(layerMask & (1u << go.layer()))) return;
            auto* r = go.GetComponent<RendererComponent>();
            if (!r || !r->enabled()) return;
            const float t = EnterBox(ray, r->bounds());
            // On a tie the earlier find stays, so a collider wins over a box at the same distance.
            if (t >= 0 && t * unit < bestDistance) {
                best = &go;
                bestDistance = t * unit;
            }
        },
        false);
    return best;
}

}  // namespace platform::devtools
