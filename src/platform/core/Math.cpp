/*
 * Blends colours, grows and tests axis-aligned boxes, converts rotations between Euler degrees and
 * quaternions, and builds transform matrices. Boxes grow by going to corner form and back through
 * FromMinMax. QuatToEuler takes apart the matrix of the rotation that EulerToQuat composes, so
 * both must keep the same axis order.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace platform {

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

void Bounds::Encapsulate(const Vec3& p) {
    Vec3 mn = glm::min(Min(), p), mx = glm::max(Max(), p);
    *this = FromMinMax(mn, mx);
}

void Bounds::Encapsulate(const Bounds& b) {
    Vec3 mn = glm::min(Min(), b.Min()), mx = glm::max(Max(), b.Max());
    *this = FromMinMax(mn, mx);
}

bool Bounds::Contains(const Vec3& p) const {
    Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& b) const {
    Vec3 d = glm::abs(b.center - center), e = extents + b.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Quat EulerToQuat(const Vec3& e) {
    Quat qx = glm::angleAxis(e.x * kDeg2Rad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(e.y * kDeg2Rad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(e.z * kDeg2Rad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    // A tiny negative angle can round up to a full turn: -0.00001 + 360 is 360 in a float. Such
    // results become 0, which keeps the range half-open.
    if (a >= 359.9999f) a = 0;
    return a;
}

Vec3 QuatToEuler(const Quat& qIn) {
    // Inverse of R = Ry * Rx * Rz; m is column-major (m[col][row]).
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Beyond this sine, x is within about 0.8 degrees of vertical, where both arguments of each
    // atan2 shrink towards zero.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s) {
    Mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(t, 1.f);
    return m;
}

}  // namespace platform
