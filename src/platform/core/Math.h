#pragma once
// Shared value types of the engine and the game. Vectors and quaternions are
// glm's; the conventions of the world (left-handed, y up, z away from the
// viewer, degrees for Euler angles applied z, then x, then y) live here.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cstddef>
#include <functional>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    Vec4 ToVec4() const { return {r, g, b, a}; }
};

Color Lerp(const Color& a, const Color& b, float t);

// Axis-aligned box given by centre and extents (half sizes).
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.f; }
    static Bounds FromMinMax(const Vec3& mn, const Vec3& mx) {
        return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
    }
    void Encapsulate(const Vec3& p);
    void Encapsulate(const Bounds& b);
    bool Contains(const Vec3& p) const;
    bool Intersects(const Bounds& b) const;
};

// Rectangle given by x, y (bottom-left), width and height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vec2& p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

// A half-line from origin along direction (unit length when made by a camera).
struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Euler angles in degrees, applied z first, then x, then y.
Quat EulerToQuat(const Vec3& eulerDegrees);
Vec3 QuatToEuler(const Quat& q);

// Translation * rotation * scale.
Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

}  // namespace platform

// Integer grid position, hashable (column x, row y).
struct GridPos {
    int x = 0;
    int y = 0;
    bool operator==(const GridPos&) const = default;
    auto operator<=>(const GridPos&) const = default;
};
template <>
struct std::hash<GridPos> {
    size_t operator()(const GridPos& p) const noexcept {
        return std::hash<long long>()((static_cast<long long>(p.x) << 32) ^
                                      static_cast<unsigned int>(p.y));
    }
};
