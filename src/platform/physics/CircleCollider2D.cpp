/*
 * Builds the circle's world area from its radius and the object's scaled axes.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

BREAKIN_REGISTER_COMPONENT(platform::CircleCollider2D)

namespace platform {

Shape2D CircleCollider2D::WorldShape() const {
    Vec2 center, ax, ay;
    Frame(center, ax, ay);
    Shape2D s;
    s.circle = true;
    s.center = center;
    // Axis lengths 2 and 3 turn radius 0.5 into 1.5.
    s.radius = std::abs(radius_) * std::max(std::hypot(ax.x, ax.y), std::hypot(ay.x, ay.y));
    return s;
}

}  // namespace platform
