#pragma once
// A view into the world. The camera looks along its local +z with y up.
// Viewport coordinates run 0..1 from the bottom-left of the camera's rect;
// screen coordinates are window pixels from the bottom-left; the z of a
// viewport or screen point is the distance along the view direction.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Frustum.h"

namespace platform {

enum class CameraClearFlags {
    Gradient = 0,    // soft vertical blend from backgroundColor (top) to backgroundColorBottom
    SolidColor = 1,  // backgroundColor
    Depth = 2,       // keeps the picture of earlier cameras, clears depth
    Nothing = 3
};

template <>
struct EnumNames<CameraClearFlags> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Gradient", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}};
    }
};

class Camera : public Component {
    BREAKIN_COMPONENT(Camera)
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f;  // half the view height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Gradient;
    Color backgroundColor{0.36f, 0.45f, 0.58f, 1};
    Color backgroundColorBottom{0.13f, 0.15f, 0.21f, 1};
    float depth = 0;        // cameras draw in increasing depth
    Rect rect{0, 0, 1, 1};  // part of the window, 0..1
    int cullingMask = -1;   // bit per layer

    static void Fields(FieldTable<Camera>& t) {
        t.Add("fieldOfView", &Camera::fieldOfView);
        t.Add("nearClipPlane", &Camera::nearClipPlane);
        t.Add("farClipPlane", &Camera::farClipPlane);
        t.Add("orthographic", &Camera::orthographic);
        t.Add("orthographicSize", &Camera::orthographicSize);
        t.Add("clearFlags", &Camera::clearFlags);
        t.Add("backgroundColor", &Camera::backgroundColor);
        t.Add("backgroundColorBottom", &Camera::backgroundColorBottom);
        t.Add("depth", &Camera::depth);
        t.Add("rect", &Camera::rect);
        t.Add("cullingMask", &Camera::cullingMask);
    }

    // The enabled camera tagged "MainCamera", else the first enabled one; null
    // when there is none.
    static Camera* main();
    // Enabled cameras in drawing order (depth, then enabling order).
    static std::vector<Camera*> allCameras();

    // ---- geometry ----
    Rect pixelRect() const;  // window pixels
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    float aspect() const;
    Mat4 worldToCameraMatrix() const;  // view matrix (scale ignored)
    Mat4 cameraToWorldMatrix() const;
    Mat4 projectionMatrix() const;  // depth -1..1
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    Frustum frustum() const { return Frustum::FromMatrix(viewProjectionMatrix()); }

    // ---- conversions ----
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ViewportToWorldPoint(float x, float y, float depth) const {
        return ViewportToWorldPoint(Vec3(x, y, depth));
    }
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    // From the near plane through the point.
    Ray ViewportPointToRay(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec3& screen) const;
    Ray ScreenPointToRay(const Vec2& screen) const { return ScreenPointToRay(Vec3(screen, 0)); }

    // Bounds inside this camera's view (frustum test).
    bool CanSee(const Bounds& b) const { return frustum().Intersects(b); }

    void OnEnable() override;
    void OnDisable() override;
    uint64_t enableOrder() const { return enableOrder_; }

private:
    uint64_t enableOrder_ = 0;
};

}  // namespace platform
