#pragma once
// An anchor pair of an interface rectangle, every component held in 0-1.
#include <algorithm>

#include "platform/core/Math.h"

namespace Common::RTHelper {

struct MinMax {
    platform::Vec2 min{0};
    platform::Vec2 max{0};

    MinMax() = default;
    MinMax(platform::Vec2 mn, platform::Vec2 mx) : min(Clamp(mn)), max(Clamp(mx)) {}
    MinMax(float minx, float miny, float maxx, float maxy)
        : MinMax(platform::Vec2(minx, miny), platform::Vec2(maxx, maxy)) {}

    bool operator==(const MinMax&) const = default;

    static platform::Vec2 Clamp(platform::Vec2 v) {
        return {std::clamp(v.x, 0.f, 1.f), std::clamp(v.y, 0.f, 1.f)};
    }
};

}  // namespace Common::RTHelper
