#pragma once
// Outlines of the physics colliders and marks on their contact points, as
// debug lines; a picking ray through a screen point.
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/physics/Layers.h"

namespace platform {
class Camera;
class Engine;
class GameObject;
}  // namespace platform

namespace platform::devtools {

class DebugDraw;

class PhysicsOverlay {
public:
    // Active, enabled colliders on the layers of the mask: boxes as their
    // oriented box, other solids as their world bounds. Static solids green,
    // body parts orange, triggers yellow. Returns how many were drawn.
    static size_t DrawColliders(const Engine& engine, DebugDraw& draw,
                                uint32_t layerMask = LayerMask::kEverything);
    // Every contact point of the last step: solid red, trigger magenta.
    static size_t DrawContacts(DebugDraw& draw);
    // The object whose collider (on the mask's layers, triggers included)
    // is nearest along the camera's ray through the screen point, or null.
    static GameObject* Pick(const Camera& camera, const Vec2& screen,
                            uint32_t layerMask = LayerMask::kEverything);
};

}  // namespace platform::devtools
