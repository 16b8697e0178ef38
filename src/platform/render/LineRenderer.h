#pragma once
// A polyline drawn as a camera-facing ribbon (laser beams, guide lines).
// Points are in world space, or in the object's space with useWorldSpace off.
#include <vector>

#include "platform/render/RendererComponent.h"

namespace platform {

class LineRenderer : public RendererComponent {
    BREAKIN_COMPONENT(LineRenderer)
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    static void Fields(FieldTable<LineRenderer>& t) {
        BaseFields(t);
        t.Add("positions", &LineRenderer::positions);
        t.Add("useWorldSpace", &LineRenderer::useWorldSpace);
        t.Add("loop", &LineRenderer::loop);
        t.Add("startWidth", &LineRenderer::startWidth);
        t.Add("endWidth", &LineRenderer::endWidth);
        t.Add("startColor", &LineRenderer::startColor);
        t.Add("endColor", &LineRenderer::endColor);
    }

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
    // Out-of-range indices are ignored (GetPosition reads the origin).
    void SetPosition(int i, const Vec3& p);
    Vec3 GetPosition(int i) const;
    void SetPositions(std::vector<Vec3> p) { positions = std::move(p); }
    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColors(const Color& a, const Color& b) {
        startColor = a;
        endColor = b;
    }

    Bounds bounds() const override;
    void BuildGeometry(const ViewInfo& view, DynamicGeometry& out) const override;
    ShaderKind defaultShader() const override { return ShaderKind::Line; }

private:
    std::vector<Vec3> WorldPoints() const;
};

}  // namespace platform
