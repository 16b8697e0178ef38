/*
 * Works out the alpha, interactivity and pointer blocking that hold at one object. EffectAt
 * gathers the ancestors and Combine folds in their groups from the top down, each result feeding
 * the next.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/ui/Canvas.h"

BREAKIN_REGISTER_COMPONENT(platform::ui::CanvasGroup)

namespace platform::ui {

CanvasGroup::Effect CanvasGroup::Combine(const GameObject& go, Effect above) {
    for (auto& c : go.components()) {
        auto* g = ComponentAs<CanvasGroup>(c.get());
        if (!g || !g->enabled() || g->IsDestroying()) continue;
        // Drops what came from above, including earlier groups on this object: 0.5 above and 0.8
        // here give 0.8, not 0.4.
        if (g->ignoreParentGroups) above = Effect();
        above.alpha *= std::clamp(g->alpha, 0.f, 1.f);
        above.interactable = above.interactable && g->interactable;
        above.blocksRaycasts = above.blocksRaycasts && g->blocksRaycasts;
    }
    return above;
}

CanvasGroup::Effect CanvasGroup::EffectAt(const GameObject& go) {
    // Collect the chain up to the root canvas, then fold from the top.
    const GameObject* chain[64];
    int n = 0;
    // Past 64 levels the higher ancestors are left out.
    for (const Transform* t = &go.transform(); t && n < 64; t = t->parent()) {
        chain[n++] = &t->gameObject();
        auto* c = t->gameObject().GetComponent<Canvas>();
        if (c && c->enabled() && c->isRootCanvas()) break;
    }
    Effect e;
    for (int i = n - 1; i >= 0; --i)
        e = Combine(*chain[i], e);
    return e;
}

}  // namespace platform::ui
