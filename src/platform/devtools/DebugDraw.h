#pragma once
// World-space lines, boxes and points for the development overlays, drawn
// over the game through the camera's projection onto an ImGui draw list.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

struct ImDrawList;

namespace platform {
class Camera;
}

namespace platform::devtools {

// RGBA packed as ImGui packs it (IM_COL32).
constexpr uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

class DebugDraw {
public:
    void Line(const Vec3& a, const Vec3& b, uint32_t color, float width = 1.f);
    // A box of half size `half` around `center` in the space of `m`.
    void Box(const Mat4& m, const Vec3& center, const Vec3& half, uint32_t color);
    void Aabb(const Bounds& b, uint32_t color);
    void Point(const Vec3& p, float radiusPx, uint32_t color);
    // A filled quad of the four corners (world space), for cells.
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, uint32_t color);
    size_t size() const { return lines_.size() + points_.size() + quads_.size(); }
    void Clear();

    // Projects everything through the camera and draws it; screen pixels
    // from the bottom-left of a screen `screenHeight` high, over a display
    // `scale` pixels per draw-list unit. Clears afterwards.
    void Flush(const Camera& camera, ImDrawList& list, int screenHeight, float scale);

private:
    struct LineItem {
        Vec3 a, b;
        uint32_t color;
        float width;
    };
    struct PointItem {
        Vec3 p;
        float radius;
        uint32_t color;
    };
    struct QuadItem {
        Vec3 c[4];
        uint32_t color;
    };
    std::vector<LineItem> lines_;
    std::vector<PointItem> points_;
    std::vector<QuadItem> quads_;
};

}  // namespace platform::devtools
