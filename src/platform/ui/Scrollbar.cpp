/*
 * Maps a value from 0 to 1 onto the handle's anchors, and pointer positions back onto the value.
 * Presses and drags go through MoveTo and SetValue, which clamps, redraws and then notifies. Each
 * Update clamps and redraws again without notifying. The handle's parent serves as the track, so
 * without it pointer input changes nothing.
 */
#include "platform/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

BREAKIN_REGISTER_COMPONENT(platform::ui::Scrollbar)

namespace platform::ui {

float Scrollbar::Clamp(float v) const {
    if (!std::isfinite(v)) v = 0;
    v = std::clamp(v, 0.f, 1.f);
    if (numberOfSteps > 1) {
        const float n = static_cast<float>(numberOfSteps - 1);
        // Snaps to evenly spaced stops, both ends included: with 5 steps, 0.3 becomes round(1.2) /
        // 4 = 0.25.
        v = std::round(v * n) / n;
    }
    return v;
}

void Scrollbar::SetValueWithoutNotify(float v) {
    value = Clamp(v);
    UpdateVisuals();
}

void Scrollbar::SetValue(float v) {
    const float before = GetValue();
    SetValueWithoutNotify(v);
    if (value == before) return;
    onValueChanged.Invoke();
    // Iterates over a copy, so a listener may add or clear listeners while being called.
    const auto copy = listeners_;
    for (auto& f : copy)
        if (f) f(value);
}

void Scrollbar::SetSize(float s) {
    size = std::clamp(std::isfinite(s) ? s : 0.f, 0.f, 1.f);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    const float s = std::clamp(size, 0.f, 1.f);
    const float v = GetValue();
    if (RectTransform* h = handleRect.Get()) {
        const int axis = AxisOf(direction);
        // The handle's low edge travels over what its size leaves free: value 0.5 with size 0.2
        // spans anchors 0.4 to 0.6. The anchors of the other axis are kept.
        float lo = v * (1 - s);
        if (Reversed(direction)) lo = (1 - v) * (1 - s);
        Vec2 mn = h->anchorMin(), mx = h->anchorMax();
        mn[axis] = lo;
        mx[axis] = lo + s;
        h->SetAnchors(mn, mx);
    }
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    value = Clamp(value);
    UpdateVisuals();
}

void Scrollbar::Update() {
    Selectable::Update();
    // Fields may have been written directly (value, size, handle).
    value = Clamp(value);
    UpdateVisuals();
}

void Scrollbar::MoveTo(float centre) {
    RectTransform* h = handleRect.Get();
    RectTransform* area = h ? h->parentRect() : nullptr;
    if (!area) return;
    const Rect r = area->rect();
    const int axis = AxisOf(direction);
    const float len = axis == 0 ? r.width : r.height;
    const float lo = axis == 0 ? r.x : r.y;
    const float s = std::clamp(size, 0.f, 1.f);
    const float travel = len * (1 - s);
    // A handle that fills the track cannot move, so the value stays and the division below is
    // avoided.
    if (travel <= 0) return;
    // On a track from -100 to 100 with size 0.2, a centre at 0 gives (0 - 20 + 100) / 160 = 0.5.
    float t = (centre - len * s * 0.5f - lo) / travel;
    t = std::clamp(t, 0.f, 1.f);
    SetValue(Reversed(direction) ? 1 - t : t);
}

void Scrollbar::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // Stays zero for a press beside the handle, so a following drag keeps the handle's centre
    // under the pointer.
    grabOffset_ = 0;
    RectTransform* h = handleRect.Get();
    RectTransform* area = h ? h->parentRect() : nullptr;
    if (!IsInteractable() || !area) return;
    const int axis = AxisOf(direction);
    bool ok = false;
    const Vec2 p = area->ScreenToLocal(e.position, &ok);
    if (!ok) return;
    if (h->ContainsScreenPoint(e.position)) {
        Vec3 c[4];
        h->GetWorldCorners(c);
        // Opposite corners average to the centre even when the handle is rotated.
        const Vec3 mid = (c[0] + c[2]) * 0.5f;
        const Vec2 centre = area->ScreenToLocal(Vec2(mid.x, mid.y));
        grabOffset_ = p[axis] - centre[axis];
        return;
    }
    MoveTo(p[axis]);
}

void Scrollbar::OnDrag(const PointerEventData& e) {
    RectTransform* h = handleRect.Get();
    RectTransform* area = h ? h->parentRect() : nullptr;
    if (!IsInteractable() || !area) return;
    bool ok = false;
    const Vec2 p = area->ScreenToLocal(e.position, &ok);
    if (ok) MoveTo(p[AxisOf(direction)] - grabOffset_);
}

}  // namespace platform::ui
