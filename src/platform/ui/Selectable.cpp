/*
 * Derives one visual state from the interactable flag, the canvas groups and the pointer, and
 * shows it as a tint on the target graphic plus a press scale. Pointer events set flags and start
 * a fade, which Update advances. Enabling and disabling jump straight to the final colour.
 * Subclasses that override these hooks need to call the base versions to keep the feedback
 * working.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace platform::ui {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::EffectAt(gameObject()).interactable;
}

Selectable::State Selectable::currentState() const {
    // Disabled wins over pressed, and pressed over hovered.
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

Color Selectable::StateColor(State s) const {
    Color c = normalColor;
    switch (s) {
        case State::Normal:
            c = normalColor;
            break;
        case State::Highlighted:
            c = highlightedColor;
            break;
        case State::Pressed:
            c = pressedColor;
            break;
        case State::Disabled:
            c = disabledColor;
            break;
    }
    const float m = colorMultiplier;
    // Caps each channel, alpha included: a multiplier of 2 turns 0.4 into 0.8 and 0.7 into 1.
    return {std::min(1.f, c.r * m), std::min(1.f, c.g * m), std::min(1.f, c.b * m),
            std::min(1.f, c.a * m)};
}

void Selectable::RefreshTint(bool instant) {
    shown_ = currentState();
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // Without colour tinting the target is white, so a tint left from an earlier transition
    // setting goes away.
    const Color target = transition == Transition::ColorTint ? StateColor(shown_) : Color::White();
    if (instant || fadeDuration <= 0) {
        g->tint = target;
        fading_ = false;
        return;
    }
    // A fade already heading for this colour runs on; restarting it would prolong it.
    if (fading_ && fadeTo_ == target) return;
    // Starts from the tint on show, so interrupting a fade causes no jump.
    fadeFrom_ = g->tint;
    fadeTo_ = target;
    fadeTime_ = 0;
    fading_ = true;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    RefreshTint(true);
}

void Selectable::OnDisable() {
    // Forgets the pointer, so a hover or press under way does not show again on the next enable.
    hovered_ = false;
    pressed_ = false;
    visualScale_ = 1;
    RefreshTint(true);
}

void Selectable::Update() {
    // Interactability can change without a pointer event, for instance through a canvas group, so
    // the state is polled.
    if (currentState() != shown_) RefreshTint(false);
    const float dt = Time::unscaledDeltaTime();
    if (fading_) {
        fadeTime_ += dt;
        const float t = std::min(1.f, fadeTime_ / fadeDuration);
        if (Graphic* g = targetGraphic.Get())
            g->tint = t >= 1 ? fadeTo_ : Lerp(fadeFrom_, fadeTo_, t);
        if (t >= 1) fading_ = false;
    }
    // The press punch eases in and out over about a tenth of a second.
    const float want = pressed_ && IsInteractable() ? pressedScale : 1.f;
    // Capped at 1 so a frame longer than 0.05 seconds lands on the goal instead of overshooting.
    // At 60 frames a second each step covers a third of the remaining way.
    const float step = std::min(1.f, dt * 20.f);
    visualScale_ += (want - visualScale_) * step;
    // The easing only approaches its goal, so the last thousandth is snapped.
    if (std::abs(visualScale_ - want) < 1e-3f) visualScale_ = want;
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    hovered_ = true;
    RefreshTint(false);
}
void Selectable::OnPointerExit(const PointerEventData&) {
    hovered_ = false;
    RefreshTint(false);
}
void Selectable::OnPointerDown(const PointerEventData&) {
    pressed_ = true;
    RefreshTint(false);
}
void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    RefreshTint(false);
}

}  // namespace platform::ui
