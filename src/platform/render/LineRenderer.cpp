/*
 * Turns a list of points into a ribbon with two vertices per point, facing the viewer. WorldPoints
 * is the common first step: it applies the object's transform and closes the loop, so bounds and
 * BuildGeometry work on the same shape. BuildGeometry appends to the geometry it is given and
 * leaves earlier contents in place.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/GameObject.h"

BREAKIN_REGISTER_COMPONENT(platform::LineRenderer)

namespace platform {

void LineRenderer::SetPosition(int i, const Vec3& p) {
    if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && i < positionCount() ? positions[static_cast<size_t>(i)] : Vec3(0);
}

std::vector<Vec3> LineRenderer::WorldPoints() const {
    std::vector<Vec3> pts = positions;
    if (!useWorldSpace) {
        const Mat4& m = transform().localToWorldMatrix();
        for (Vec3& p : pts)
            p = Vec3(m * Vec4(p, 1));
    }
    // Three points become four, giving three segments. Two points are left alone, as closing them
    // would only retrace the same segment.
    if (loop && pts.size() > 2) pts.push_back(pts.front());
    return pts;
}

Bounds LineRenderer::bounds() const {
    const std::vector<Vec3> pts = WorldPoints();
    if (pts.empty()) return {transform().position(), Vec3(0)};
    Bounds b{pts[0], Vec3(0)};
    for (const Vec3& p : pts)
        b.Encapsulate(p);
    // The points bound only the centre line, so half the larger width is added on each axis.
    b.extents += Vec3(std::max(startWidth, endWidth) * 0.5f);
    return b;
}

void LineRenderer::BuildGeometry(const ViewInfo& view, DynamicGeometry& out) const {
    const std::vector<Vec3> pts = WorldPoints();
    if (pts.size() < 2) return;
    // Total length, so width and colour run along the line, not per point.
    std::vector<float> along(pts.size(), 0.f);
    for (size_t i = 1; i < pts.size(); ++i)
        along[i] = along[i - 1] + glm::distance(pts[i - 1], pts[i]);
    // If all points coincide the length is 0; dividing by 1 instead keeps t at 0 rather than NaN.
    const float total = along.back() > 0 ? along.back() : 1.f;
    const auto base = static_cast<uint32_t>(out.vertices.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        // Segment direction at this point (averaged at joints).
        Vec3 dir = i + 1 < pts.size() ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
        if (i > 0 && i + 1 < pts.size()) dir = pts[i + 1] - pts[i - 1];
        const Vec3 toEye = view.orthographic ? -view.forward : view.position - pts[i];
        Vec3 side = glm::cross(dir, toEye);
        const float len = glm::length(side);
        // The cross product vanishes where the line runs straight at the eye or neighbouring
        // points coincide, so view.up replaces a division by zero.
        side = len > 1e-8f ? side / len : view.up;
        const float t = along[i] / total;
        const float w = (startWidth + (endWidth - startWidth) * t) * 0.5f;
        DynamicVertex v;
        v.SetColor(Lerp(startColor, endColor, t));
        v.position = pts[i] - side * w;
        v.uv = {t, 0};
        out.vertices.push_back(v);
        v.position = pts[i] + side * w;
        v.uv = {t, 1};
        out.vertices.push_back(v);
    }
    for (uint32_t i = 0; i + 1 < pts.size(); ++i) {
        const uint32_t a = base + i * 2;
        // With base 0, the first segment owns vertices 0 to 3 and becomes triangles 0, 1, 3 and 0,
        // 3, 2.
        out.indices.insert(out.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

}  // namespace platform
