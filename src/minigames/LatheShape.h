#pragma once
// A round solid turned about the object's local y axis from a profile of
// (radius, height) pairs, bottom to top: the bonus props (vases, the
// piñata's body and its cones) are made of these. A radius of 0 ends the
// solid in a point.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

class LatheShape : public platform::Component {
    BREAKIN_COMPONENT(LatheShape)
public:
    std::vector<platform::Vec2> profile;
    int32_t segments = 24;
    bool smooth = true;

    static void Fields(platform::FieldTable<LatheShape>& t) {
        t.Add("profile", &LatheShape::profile)
            .Add("segments", &LatheShape::segments)
            .Add("smooth", &LatheShape::smooth);
    }

    void Awake() override;
};
