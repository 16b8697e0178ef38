/*
 * Plays the entrance afresh whenever the screen is enabled. Targets have their running tweens
 * cancelled and their starting scale or position set first, so a second showing does not begin
 * where the last one stopped.
 */
#include "ui/GameOver.h"

#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::GameOver)

namespace Gameplay::GUI {

using platform::Tween;
using platform::Vec3;

void GameOver::OnEnable() {
    if (platform::GameObject* t = Title.Get()) {
        Tween::Cancel(t);
        t->transform().SetLocalScale(Vec3(1));
        Tween::Scale(t, Vec3(1.5f), 0.5f).SetEase(platform::Ease::OutQuad).SetLoopPingPong(1);
    }
    int i = 0;
    for (auto* slot : {&Star1Slot, &Star2Slot, &Star3Slot}) {
        ++i;
        platform::GameObject* s = slot->Get();
        if (!s) continue;
        Tween::Cancel(s);
        s->transform().SetLocalScale(Vec3(0));
        // The counter also steps over empty slots, so the delays stay 0.25, 0.5 and 0.75 s
        // whichever slots are set.
        Tween::Scale(s, Vec3(2), 1.f).SetEase(platform::Ease::OutBack).SetDelay(0.25f * i);
    }
    platform::GameObject* b = Button.Get();
    auto* rt = b ? b->GetComponent<platform::ui::RectTransform>() : nullptr;
    if (!rt) return;
    Tween::Cancel(b);
    const float x = rt->anchoredPosition().x;
    rt->SetAnchoredPosition(platform::Vec2(x, buttonFromY));
    platform::Ref<platform::ui::RectTransform> ref(rt);
    const float from = buttonFromY, to = buttonToY;
    // Only y is driven. The rectangle is fetched through the Ref at each step, as it may go before
    // the tween ends.
    Tween::Value(b, from, to, 1.5f, [ref, x](float y) {
        if (auto* r = ref.Get()) r->SetAnchoredPosition(platform::Vec2(x, y));
    }).SetEase(platform::Ease::OutBack);
}

}  // namespace Gameplay::GUI
