#include "platform/devtools/PhysicsOverlay.h"

#include "platform/core/Engine.h"
#include "platform/devtools/DebugDraw.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"

namespace platform::devtools {

size_t PhysicsOverlay::DrawColliders(const Engine& engine, DebugDraw& draw, uint32_t layerMask) {
    size_t n = 0;
    engine.ForEachObject(
        [&](GameObject& go) {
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

GameObject* PhysicsOverlay::Pick(const Camera& camera, const Vec2& screen, uint32_t layerMask) {
    RaycastHit hit;
    if (!Physics::Raycast(camera.ScreenPointToRay(screen), hit, Physics::kInfinity, layerMask,
                          true))
        return nullptr;
    Collider* c = hit.collider();
    return c ? &c->gameObject() : nullptr;
}

}  // namespace platform::devtools
