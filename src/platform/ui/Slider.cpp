/*
 * Keeps a slider's number, its two rectangles and the pointer in step. Clamp brings the stored
 * number into the range, normalizedValue turns it into a 0 to 1 share, and UpdateVisuals writes
 * that share into the anchors. A press or drag takes the reverse path through SetFromPointer and
 * SetNormalizedValue into SetValue, which tells listeners about a real change. Since the fields
 * are public, Update clamps and places again each time it runs, without notifying.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"

BREAKIN_REGISTER_COMPONENT(platform::ui::Slider)

namespace platform::ui {

// A range written backwards (10 to 0) is sorted first, because std::clamp needs its low bound
// first. NaN and infinities become the low bound. The second clamp catches rounding that leaves
// the range: with 0 to 2.5, the value 2.5 rounds to 3 and comes back to 2.5.
float Slider::Clamp(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return std::clamp(v, lo, hi);
}

// The signs cancel in a backwards range: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25. A
// range narrower than 1e-6 returns 0 instead of dividing by almost nothing.
float Slider::normalizedValue() const {
    if (std::fabs(maxValue - minValue) < 1e-6f) return 0;
    return std::clamp((GetValue() - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f));
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp(v);
    UpdateVisuals();
}

// Compares clamped values, so pushing further past an end of the range notifies nobody. The hook
// runs before the listeners, and these run from a copy so that one of them may add or clear
// listeners during the loop.
void Slider::SetValue(float v) {
    const float before = GetValue();
    SetValueWithoutNotify(v);
    if (value == before) return;
    onValueChanged.Invoke();
    const auto copy = listeners_;
    for (auto& f : copy)
        if (f) f(value);
}

// Rewrites the anchors along the slider's axis and leaves the other axis as it was. At a share of
// 0.3 a reversed slider fills 0.7 to 1 and puts the handle at 0.7.
void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = AxisOf(direction);
    const bool rev = Reversed(direction);
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 mn = fill->anchorMin(), mx = fill->anchorMax();
        auto* image = fill->gameObject().GetComponent<Image>();
        if (image && image->imageType == ImageType::Filled) {
            image->fillAmount = t;  // a filled picture shows the value itself
            mn[axis] = 0;
            mx[axis] = 1;
        } else if (rev) {
            mn[axis] = 1 - t;
            mx[axis] = 1;
        } else {
            mn[axis] = 0;
            mx[axis] = t;
        }
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 mn = handle->anchorMin(), mx = handle->anchorMax();
        mn[axis] = mx[axis] = rev ? 1 - t : t;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value = Clamp(value);
    UpdateVisuals();
}

void Slider::Update() {
    Selectable::Update();
    // Fields may have been written directly (value, range, rectangles).
    value = Clamp(value);
    UpdateVisuals();
}

void Slider::SetFromPointer(Vec2 screen) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = f->parentRect();
    if (!area) area = &RequireRect(gameObject());
    bool ok = false;
    const Vec2 local = area->ScreenToLocal(screen, &ok);
    const Rect r = area->rect();
    const int axis = AxisOf(direction);
    const float len = axis == 0 ? r.width : r.height;
    // Leaves the value alone when the point could not be mapped or the area has no length, which
    // would otherwise be the divisor below.
    if (!ok || len <= 0) return;
    float t = ((axis == 0 ? local.x - r.x : local.y - r.y)) / len;
    t = std::clamp(t, 0.f, 1.f);
    SetNormalizedValue(Reversed(direction) ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace platform::ui
