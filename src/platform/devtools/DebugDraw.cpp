/*
 * Collects world-space shapes during a frame and paints them in one pass. Boxes are broken into
 * lines as they are added, so only lines, points and quads are stored. Flush projects these
 * through the camera, draws them and empties the lists, so a shape must be added again for each
 * flush.
 */
#include "platform/devtools/DebugDraw.h"

#include <imgui.h>

#include "platform/render/Camera.h"

namespace platform::devtools {

void DebugDraw::Line(const Vec3& a, const Vec3& b, uint32_t color, float width) {
    lines_.push_back({a, b, color, width});
}

void DebugDraw::Box(const Mat4& m, const Vec3& c, const Vec3& h, uint32_t color) {
    Vec3 v[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is +x, -y, +z.
        const Vec3 local = c + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        v[i] = Vec3(m * Vec4(local, 1.f));
    }
    // Each edge joins two corners whose indices differ in one bit: four along x, then four along
    // y, then four along z.
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : kEdges)
        Line(v[e[0]], v[e[1]], color);
}

void DebugDraw::Aabb(const Bounds& b, uint32_t color) {
    Box(Mat4(1.f), b.center, b.extents, color);
}

void DebugDraw::Point(const Vec3& p, float radiusPx, uint32_t color) {
    points_.push_back({p, radiusPx, color});
}

void DebugDraw::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, uint32_t color) {
    quads_.push_back({{a, b, c, d}, color});
}

void DebugDraw::Clear() {
    lines_.clear();
    points_.clear();
    quads_.clear();
}

void DebugDraw::Flush(const Camera& camera, ImDrawList& list, int screenHeight, float scale) {
    // Screen z is the distance in front of the camera: behind it, nothing.
    auto project = [&](const Vec3& w, ImVec2& out) {
        const Vec3 s = camera.WorldToScreenPoint(w);
        if (s.z <= 0) return false;
        // Flips y, since the draw list counts down from the top: height 960, s.y 200 and scale 2
        // give 380.
        out = ImVec2(s.x / scale, (static_cast<float>(screenHeight) - s.y) / scale);
        return true;
    };
    ImVec2 a, b;
    for (const QuadItem& q : quads_) {
        ImVec2 p[4];
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i)
            ok = project(q.c[i], p[i]);
        // One corner behind the camera drops the whole quad; nothing is clipped.
        if (ok) list.AddQuadFilled(p[0], p[1], p[2], p[3], q.color);
    }
    for (const LineItem& l : lines_)
        if (project(l.a, a) && project(l.b, b)) list.AddLine(a, b, l.color, l.width);
    for (const PointItem& p : points_)
        if (project(p.p, a)) list.AddCircleFilled(a, p.radius, p.color, 8);
    Clear();
}

}  // namespace platform::devtools
