#include "platform/physics/BoxCollider2D.h"

#include <cmath>

BREAKIN_REGISTER_COMPONENT(platform::BoxCollider2D)

namespace platform {

Shape2D BoxCollider2D::WorldShape() const {
    Vec2 center, ax, ay;
    Frame(center, ax, ay);
    Shape2D s;
    s.center = center;
    float lx = std::hypot(ax.x, ax.y);
    s.axisX = lx > 0 ? ax / lx : Vec2(1, 0);
    // The y axis is taken square to x; a tilted object shows its projected height.
    Vec2 perp(-s.axisX.y, s.axisX.x);
    float ly = perp.x * ay.x + perp.y * ay.y;
    s.axisY = ly < 0 ? -perp : perp;
    s.halfExtents = Vec2(std::abs(size_.x) * lx, std::abs(size_.y) * std::abs(ly)) * 0.5f;
    return s;
}

}  // namespace platform
