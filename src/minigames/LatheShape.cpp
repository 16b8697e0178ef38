/*
 * Builds a mesh of rings around the y axis from the profile when the object awakes, and hands it
 * to the object's mesh filter, adding one if needed. Equal shapes share one mesh through a static
 * cache, so a change made to that mesh would show on the other copies too. The fields are read
 * only in Awake; setting them later changes nothing here.
 */
#include "minigames/LatheShape.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "content/Loft.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/MeshFilter.h"

BREAKIN_REGISTER_COMPONENT(LatheShape)

using platform::Vec3;

namespace {

// Points are written to four decimals, so profiles that differ by less can share a mesh. segments
// goes in before clamping: 2 and 3 build the same shape under two keys.
std::string Key(const LatheShape& s) {
    std::string k = fmt::format("{}:{}", s.segments, s.smooth);
    for (const auto& p : s.profile)
        k += fmt::format(";{:.4f},{:.4f}", p.x, p.y);
    return k;
}

}  // namespace

void LatheShape::Awake() {
    if (profile.size() < 2) {
        platform::Log::Error("LatheShape: " + gameObject().name() +
                             " needs at least two profile points; nothing is drawn");
        return;
    }
    // Every copy of a vase shares its mesh.
    static std::map<std::string, platform::MeshPtr> cache;
    const std::string key = Key(*this);
    platform::MeshPtr mesh;
    if (auto it = cache.find(key); it != cache.end()) {
        mesh = it->second;
    } else {
        const int n = std::clamp<int>(segments, 3, 128);
        Content::Loft loft(Vec3(0, 1, 0));
        for (size_t i = 0; i < profile.size(); ++i) {
            const float r = std::max(profile[i].x, 0.0f);
            const Vec3 c(0, profile[i].y, 0);
            if (r <= 0)
                loft.Ring(std::vector<Vec3>(static_cast<size_t>(n), c), smooth && i > 0);
            else
                loft.Ring(Content::Loft::Circle(c, Vec3(r, 0, 0), Vec3(0, 0, r), n),
                          smooth && i > 0);
        }
        mesh = loft.Build().ToMesh("Lathe");
        // The whole cache is dropped before a new entry would exceed 256, so its size stays
        // bounded.
        if (cache.size() >= 256) cache.clear();
        cache.emplace(key, mesh);
    }
    auto* filter = gameObject().GetComponent<platform::MeshFilter>();
    if (!filter) filter = gameObject().AddComponent<platform::MeshFilter>();
    filter->SetSharedMesh(mesh);
}
