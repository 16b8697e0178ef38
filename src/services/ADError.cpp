/*
 * Shows a brief notice by running two one-second tweens on the background's object, one moving its
 * rect and one fading picture and wording together through SetAlpha. Both callbacks reach their
 * target through a Ref and do nothing once it yields null.
 */
#include "services/ADError.h"

#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

BREAKIN_REGISTER_COMPONENT(ADError)

void ADError::Awake() {
    Instance = this;
}

void ADError::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void ADError::Start() {
    SetAlpha(0);
}

float ADError::alpha() const {
    platform::ui::Image* bg = BGImage.Get();
    return bg ? bg->color.a : 0;
}

void ADError::SetAlpha(float a) {
    // The wording fades with its background.
    if (platform::ui::Image* bg = BGImage.Get()) bg->color.a = a;
    if (platform::ui::Text* t = MessageText.Get()) t->color.a = a;
}

void ADError::ShowADError() {
    using platform::Tween;
    platform::ui::Image* bg = BGImage.Get();
    if (!bg) return;
    platform::GameObject* go = &bg->gameObject();
    // Tweens left from an earlier call would otherwise keep writing position and alpha against the
    // new ones.
    Tween::Cancel(go);
    auto& rt = platform::ui::RequireRect(*go);
    rt.SetAnchoredPosition({0, 0});
    SetAlpha(1);
    auto rect = platform::Ref<platform::ui::RectTransform>(&rt);
    Tween::Value(go, 0.f, 100.f, 1.f, [rect](float y) {
        if (auto* r = rect.Get()) r->SetAnchoredPosition({0, y});
    }).SetIgnoreTimeScale(true);
    auto self = platform::Ref<ADError>(this);
    // InQuint fades late: halfway through, alpha is still 1 - 0.5^5, about 0.97.
    Tween::Alpha(go, 1.f, 0.f, 1.f,
                 [self](float a) {
                     if (ADError* e = self.Get()) e->SetAlpha(a);
                 })
        .SetEase(platform::Ease::InQuint)
        .SetIgnoreTimeScale(true);
}
