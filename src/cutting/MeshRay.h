#pragma once
// The answer of one ray cast against a mesh (MeshRayTracer).
#include <cstdint>

namespace Gameplay::CuttingSystem {

struct MeshRay {
    // Barycentric weights of the hit triangle's vertices a, b, c:
    // hit point = u*a + v*b + w*c, u = 1 - v - w.
    float u = 0.f;
    float v = 0.f;
    float w = 0.f;
    bool hit = false;
    // Ray parameter of the hit: hit point = start + dir * distance.
    float distance = 0.f;
    // -(dir . n) with n = (b - a) x (c - a): positive when the ray meets the
    // side n points to.
    float faceSign = 0.f;
    // Triangle f uses index-list entries 3f, 3f+1, 3f+2.
    int32_t faceIndex = 0;
};

}  // namespace Gameplay::CuttingSystem
