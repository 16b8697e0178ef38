/*
 * Turns a camera's transform and lens settings into matrices, and converts points between world,
 * viewport and window pixels. World points pass through the view and projection matrices on the
 * way out, while the way back is computed directly from the lens settings, so both must use the
 * same limits. Enabled cameras are listed in RenderWorld, which main and allCameras read.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderWorld.h"

BREAKIN_REGISTER_COMPONENT(platform::Camera)

namespace platform {

namespace {
uint64_t gEnableCounter = 0;

// Keeps a division by w finite for points in the camera's own plane.
float SafeW(float w) {
    constexpr float kTiny = 1e-7f;
    if (std::abs(w) >= kTiny) return w;
    return w < 0 ? -kTiny : kTiny;
}
}  // namespace

void Camera::OnEnable() {
    // Each enabling takes a new number, so a camera switched off and on again goes behind others
    // of equal depth.
    enableOrder_ = ++gEnableCounter;
    RenderWorld::Get().AddCamera(this);
}

void Camera::OnDisable() {
    RenderWorld::Get().RemoveCamera(this);
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : RenderWorld::Get().cameras()) {
        if (c->gameObject().tag() == "MainCamera") return c;
        // Remembered only as the fallback; the search goes on because a tagged camera may come
        // later.
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = RenderWorld::Get().cameras();
    // Sorts the local copy, leaving RenderWorld's own list in its order.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->enableOrder_ < b->enableOrder_;
    });
    return out;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float x0 = std::clamp(rect.x, 0.f, 1.f), y0 = std::clamp(rect.y, 0.f, 1.f);
    // Clamps the edges rather than the width, so a rect partly outside the window is cut, not
    // shifted: x -0.25 and width 0.5 give edges 0 and 0.25, 200 pixels of an 800 pixel window.
    const float x1 = std::clamp(rect.x + rect.width, 0.f, 1.f);
    const float y1 = std::clamp(rect.y + rect.height, 0.f, 1.f);
    return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty rect or window gives 1, which keeps the projection finite.
    return r.height > 0 && r.width > 0 ? r.width / r.height : 1.f;
}

Mat4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    // Leaves scale out, so a scaled object does not stretch view distances.
    return glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
}

Mat4 Camera::worldToCameraMatrix() const {
    return glm::inverse(cameraToWorldMatrix());
}

Mat4 Camera::projectionMatrix() const {
    // Keeps near above zero and far beyond near, since the projection divides by their difference:
    // near 0.3 with far 0 gives far 0.3003.
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n * 1.001f);
    const float a = aspect();
    if (orthographic) {
        const float s = orthographicSize;
        return glm::orthoLH_NO(-s * a, s * a, -s, s, n, f);
    }
    const float fov = std::clamp(fieldOfView, 0.01f, 179.f);
    return glm::perspectiveLH_NO(fov * kDeg2Rad, a, n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix() * view;
    const float w = SafeW(clip.w);
    // Returns the view distance as z, not the clip depth, because ViewportToWorldPoint expects it
    // there.
    return {(clip.x / w + 1.f) * 0.5f, (clip.y / w + 1.f) * 0.5f, view.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& vp) const {
    const float a = aspect();
    Vec3 v;
    if (orthographic) {
        v = {(2 * vp.x - 1) * orthographicSize * a, (2 * vp.y - 1) * orthographicSize, vp.z};
    } else {
        // Half the view height at distance 1, with the same clamp as projectionMatrix. At 90
        // degrees t is 1, so viewport y 1 at distance 10 lies 10 units above the axis.
        const float t = std::tan(std::clamp(fieldOfView, 0.01f, 179.f) * kDeg2Rad * 0.5f);
        v = {(2 * vp.x - 1) * t * a * vp.z, (2 * vp.y - 1) * t * vp.z, vp.z};
    }
    return Vec3(cameraToWorldMatrix() * Vec4(v, 1));
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& vp) const {
    const Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f,
            s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vec3& vp) const {
    // The same lower limit as in projectionMatrix, so the ray starts on the near plane in use.
    const float n = std::max(nearClipPlane, 1e-4f);
    Ray r;
    r.origin = ViewportToWorldPoint(Vec3(vp.x, vp.y, n));
    if (orthographic) {
        r.direction = transform().forward();
    } else {
        // In perspective the rays fan out from the eye, so the direction runs from the eye through
        // the near plane point; orthographic rays are all parallel.
        const Vec3 d = r.origin - transform().position();
        const float l = glm::length(d);
        r.direction = l > 0 ? d / l : transform().forward();
    }
    return r;
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace platform
