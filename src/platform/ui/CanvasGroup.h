#pragma once
// Fades, disables and hides from the pointer a whole interface subtree.
// Alpha multiplies down the tree; interactable and blocksRaycasts are and-ed
// with the groups above unless ignoreParentGroups is set.
#include "platform/core/GameObject.h"

namespace platform::ui {

class CanvasGroup : public Component {
    BREAKIN_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Fields(FieldTable<CanvasGroup>& t) {
        t.Add("alpha", &CanvasGroup::alpha)
            .Add("interactable", &CanvasGroup::interactable)
            .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }

    // What the groups from `go` up to its canvas say together.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectAt(const GameObject& go);
    // Folds one object's enabled groups into an effect handed down from above.
    static Effect Combine(const GameObject& go, Effect above);
};

}  // namespace platform::ui
