#pragma once
// Marks an object that darkens what it stands on or beside: the world box
// of its mesh renderers (its own and its children's; glitter and other
// effects do not count) is handed to the lit shader
// as an occluder, which takes ambient light from the surfaces near the box
// that face it. Cheap soft contact shadows under props and loot; the lit
// pass takes the nearest few boxes in front of its camera.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class ContactShadow final : public Component {
    BREAKIN_COMPONENT(ContactShadow)
public:
    static void Fields(FieldTable<ContactShadow>&) {}

    // The world box of the enabled mesh renderers under the object; false when
    // there is none.
    bool WorldBox(Bounds& out) const;

    // Up to max boxes of the occluders for a camera at eye looking along
    // forward: the nearest ones not wholly behind it, nearest first.
    static std::vector<Bounds> Nearest(const std::vector<ContactShadow*>& occluders,
                                       const Vec3& eye, const Vec3& forward, size_t max);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
