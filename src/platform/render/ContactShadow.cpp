/*
 * Gathers a world box for each occluder from its mesh renderers and picks the boxes closest to a
 * camera. Enabling a component lists it in RenderWorld and disabling removes it. Nearest works on
 * whatever list the caller passes and measures the boxes anew on each call.
 */
#include "platform/render/ContactShadow.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

BREAKIN_REGISTER_COMPONENT(platform::ContactShadow)

namespace platform {

bool ContactShadow::WorldBox(Bounds& out) const {
    bool any = false;
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>()) {
        if (!r->enabled() || !r->mesh()) continue;
        const Bounds b = r->bounds();
        // The first box is copied, not merged, so what the caller had in out does not count; with
        // no box found, out stays untouched.
        if (!any)
            out = b;
        else
            out.Encapsulate(b);
        any = true;
    }
    return any;
}

std::vector<Bounds> ContactShadow::Nearest(const std::vector<ContactShadow*>& occluders,
                                           const Vec3& eye, const Vec3& forward, size_t max) {
    std::vector<std::pair<float, Bounds>> found;
    for (const ContactShadow* o : occluders) {
        Bounds b;
        if (!o->WorldBox(b)) continue;
        // Needs forward at unit length. Extents (1, 2, 2) have length 3, so the box is dropped
        // once its centre is more than 3 units behind the eye.
        const Vec3 to = b.center - eye;
        // Behind the camera by more than its own size: it darkens nothing seen.
        if (glm::dot(to, forward) < -glm::length(b.extents)) continue;
        found.emplace_back(glm::dot(to, to), b);
    }
    // Only the first n are put in order, and n must not pass the end of found.
    const size_t n = std::min(max, found.size());
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(n), found.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Bounds> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        out.push_back(found[i].second);
    return out;
}

void ContactShadow::OnEnable() {
    RenderWorld::Get().AddOccluder(this);
}
void ContactShadow::OnDisable() {
    RenderWorld::Get().RemoveOccluder(this);
}

}  // namespace platform
