#include "meta/CoinMesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "content/Loft.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"

BREAKIN_REGISTER_COMPONENT(CoinMesh)

namespace {

constexpr int kCorners = 120;  // a whole number of corners per tip for 3-6, 8, 10 and 12 points
constexpr float kPi = 3.14159265f;

// A ring of kCorners corners at depth z: a circle, or a star whose tips
// reach r and whose notches reach inner.
std::vector<platform::Vec3> Ring(float z, float cy, float r, float inner, int points) {
    std::vector<platform::Vec3> c;
    c.reserve(kCorners);
    for (int i = 0; i < kCorners; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / kCorners + kPi / 2;
        float radius = r;
        if (points > 0) {
            // Distance to the nearest tip, 0 at a tip and 1 at a notch.
            const float sector = 2 * kPi / static_cast<float>(points);
            float f = std::fmod(a - kPi / 2 + sector * 8, sector) / sector;
            f = std::abs(f - 0.5f) * 2;  // 1 at a tip, 0 at a notch
            radius = inner + (r - inner) * f;
        }
        c.emplace_back(radius * std::cos(a), cy + radius * std::sin(a), z);
    }
    return c;
}

}  // namespace

platform::MeshPtr CoinMesh::Make() const {
    static std::map<std::tuple<float, float, int>, platform::MeshPtr> cache;
    auto key = std::make_tuple(radius, thickness, points);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const float r = radius, t = thickness / 2, cy = radius;
    const float boss = points > 0 ? 0.62f * r : 0.5f * r;  // emblem size
    const float notch = points > 0 ? 0.27f * r : boss;
    // The emblem stands out by at least 4 mm so its edges catch the light.
    const float relief = std::max(0.6f * t, 0.004f), bevel = 0.3f * t;
    Content::Loft loft(platform::Vec3(0, 0, 1));
    // Front emblem, the face with its bevelled edge, then the back's emblem.
    loft.Ring(Ring(-t - relief, cy, boss, notch, points))
        .Ring(Ring(-t, cy, boss, notch, points))
        .Ring(Ring(-t, cy, r - bevel, r - bevel, 0))
        .Ring(Ring(-t + bevel, cy, r, r, 0), true)
        .Ring(Ring(t - bevel, cy, r, r, 0), true)
        .Ring(Ring(t, cy, r - bevel, r - bevel, 0))
        .Ring(Ring(t, cy, boss, notch, points))
        .Ring(Ring(t + relief, cy, boss, notch, points));
    platform::MeshPtr mesh = loft.Build().ToMesh("Coin");
    cache[key] = mesh;
    return mesh;
}

void CoinMesh::Awake() {
    auto* filter = gameObject().GetComponent<platform::MeshFilter>();
    if (!filter) filter = gameObject().AddComponent<platform::MeshFilter>();
    filter->SetSharedMesh(Make());
}
