/*
 * Builds the booster buttons once in Start and keeps them hidden, then Update reveals them
 * together. The items list links the two steps.
 */
#include "meta/PanelBoosters.h"

#include "meta/Booster.h"
#include "meta/BoosterLinks.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Boosters::PanelBoosters)

namespace Gameplay::Boosters {

void PanelBoosters::Start() {
    UIBooster* tmpl = buttonTemplate.Get();
    if (!tmpl) return;
    // The template is just a pattern; hiding it leaves its place to the first copy.
    tmpl->gameObject().SetActive(false);
    platform::GameObject* root = rootBoosters.Get();
    platform::Transform* parent = root ? &root->transform() : tmpl->transform().parent();
    auto* first = tmpl->gameObject().GetComponent<platform::ui::RectTransform>();
    for (size_t i = 0; i < boosters.size(); ++i) {
        const BoosterInfo& info = boosters[i];
        platform::GameObject* copy =
            platform::Engine::Get().Instantiate(tmpl->gameObject(), parent);
        // Offsets count from the template, not from the previous copy: with the default step the
        // third button stands 240 below it.
        if (auto* rect = copy->GetComponent<platform::ui::RectTransform>(); rect && first)
            rect->SetAnchoredPosition(first->anchoredPosition() + itemStep * static_cast<float>(i));
        copy->SetName("Booster_" + BoosterName(info.Type));
        UIBooster* button = copy->GetComponent<UIBooster>();
        button->Init(info.Type, info.icons);
        items.emplace_back(button);
        copy->SetActive(false);
    }
}

void PanelBoosters::Update() {
    // isActive latches, so the tutorial is not asked again after its first yes.
    if (isActive || !BoosterLinks::IsActiveFirst()) return;
    isActive = true;
    for (auto& ref : items)
        if (UIBooster* b = ref.Get()) b->gameObject().SetActive(true);
}

}  // namespace Gameplay::Boosters
