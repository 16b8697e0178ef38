/*
 * Keeps one HUD booster button in step with BoosterManager. Update polls the manager and caches
 * its answer in isActive, and OnClick spends on that cached answer, so code that changes the stock
 * must refresh it as OnClick does. SetLook is the one place that swaps the pictures. Start hands
 * the button to UIManager and to the BoosterLinks hook, through which a tutorial can be attached.
 */
#include "meta/UIBooster.h"

#include <string>

#include "meta/BoosterLinks.h"
#include "meta/BoosterManager.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIManager.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Boosters::UIBooster)

namespace Gameplay::Boosters {

namespace {

BoosterManager* Keeper() {
    return BoosterManager::instance.Get();
}

// A missing image, a short list or an empty slot leaves the picture as it was.
void SetSprite(platform::ui::Image* image,
               const std::vector<std::shared_ptr<platform::Sprite>>& sprites, size_t index) {
    if (image && index < sprites.size() && sprites[index]) image->sprite = sprites[index];
}

}  // namespace

void UIBooster::Init(BoosterType t, std::vector<std::shared_ptr<platform::Sprite>> icons) {
    type = t;
    iconSprites = std::move(icons);
    SetLook(false);
}

bool UIBooster::Usable() const {
    BoosterManager* keeper = Keeper();
    return keeper && keeper->IsActiveBooster(type);
}

void UIBooster::SetLook(bool usable) {
    const size_t index = usable ? 0 : 1;
    SetSprite(buttonImage.Get(), buttonSprites, index);
    SetSprite(icon.Get(), iconSprites, index);
}

void UIBooster::Start() {
    ShowTutorial(false);
    // A press on the button is not a stroke of the tool.
    if (GUI::UIManager* ui = GUI::UIManager::Instance.Get())
        if (auto* rect = gameObject().GetComponent<platform::ui::RectTransform>())
            ui->uiRects.emplace_back(rect);
    // The hook is optional; when it is empty the button simply runs alone.
    if (auto& add = BoosterLinks::Get().addBoosterButton) add(this);
}

void UIBooster::Update() {
    BoosterManager* keeper = Keeper();
    if (!keeper) return;
    if (const bool usable = keeper->IsActiveBooster(type); usable != isActive) {
        isActive = usable;
        SetLook(isActive);
    }
    platform::ui::Text* label = text.Get();
    if (keeper->GetBoosterCount(type) > 0) {
        if (label) label->SetText(std::to_string(keeper->GetBoosterCount(type)));
        return;
    }
    if (label) label->SetText(keeper->GetBoosterTime(type));
    // Reached only with no stock left. A true result re-reads the state now, so the look changes
    // in this frame.
    if (keeper->UpdateBooster(type)) {
        isActive = keeper->IsActiveBooster(type);
        SetLook(isActive);
    }
}

void UIBooster::OnClick() {
    // The tutorial holds every button but the one it points at.
    if (BoosterLinks::IsTutorial() && !tutorialAction) return;
    if (isActive)
        if (BoosterManager* keeper = Keeper()) {
            keeper->UseBooster(type);
            // The look follows at once: a second press in the same frame
            // finds the button spent.
            isActive = keeper->IsActiveBooster(type);
            SetLook(isActive);
        }
    // Any press that gets past the tutorial check hides the hand, even when no booster was spent.
    ShowTutorial(false);
    if (tutorialAction) {
        // The action may clear itself (SetTutorialAction with none).
        auto action = tutorialAction;
        action();
    }
}

void UIBooster::ShowTutorial(bool show) {
    for (auto& ref : tutorialObjects)
        if (platform::GameObject* go = ref.Get()) go->SetActive(show);
}

// With no manager alive Usable gives false, so the button greys.
void UIBooster::SetTutorialAction(std::function<void()> action) {
    tutorialAction = std::move(action);
    isActive = Usable();
    SetLook(isActive);
}

}  // namespace Gameplay::Boosters
