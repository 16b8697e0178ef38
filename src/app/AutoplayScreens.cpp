#include "app/AutoplayScreens.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/LevelComplete.h"
#include "ui/UIManager.h"

namespace app {

namespace {

using platform::GameObject;

GameObject* FindNamed(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (platform::Transform* c : root->transform().children())
        if (GameObject* g = FindNamed(&c->gameObject(), name)) return g;
    return nullptr;
}

// A visible, usable button whose screen has stopped moving in (the objects
// above it; a button may pulse on its own, its middle stays put).
std::optional<platform::Vec2> Pressable(GameObject* root, const std::string& name) {
    GameObject* go = FindNamed(root, name);
    if (!go || !go->activeInHierarchy()) return std::nullopt;
    auto* button = go->GetComponent<platform::ui::Button>();
    auto* rect = go->GetComponent<platform::ui::RectTransform>();
    if (!button || !rect || !button->IsInteractable()) return std::nullopt;
    for (platform::Transform* t = go->transform().parent(); t; t = t->parent())
        if (platform::Tween::IsTweening(&t->gameObject())) return std::nullopt;
    return rect->ScreenRect().center();
}

bool Shown(const platform::Ref<GameObject>& go) {
    return go && go->activeInHierarchy();
}

}  // namespace

std::optional<platform::Vec2> AutoplayScreens::NextTap(std::string& what) {
    using Gameplay::GUI::UIManager;
    UIManager* ui = UIManager::Instance.Get();
    what.clear();
    if (!ui || Shown(ui->FakeUI)) return std::nullopt;
    auto pick = [&](const platform::Ref<GameObject>& screen, const char* name) {
        std::optional<platform::Vec2> at;
        if (Shown(screen)) at = Pressable(screen.Get(), name);
        if (at) what = name;
        return at;
    };
    if (Shown(ui->RateDialog)) return pick(ui->RateDialog, "Later");
    // The collection, opened by its tutorial on the end screen: straight out.
    if (Shown(ui->PanelCollection)) return pick(ui->PanelCollection, "BackNow");
    if (Shown(ui->LevelCompleteUI)) {
        // While the collection tutorial runs only its button works.
        const auto* lc = Gameplay::GUI::LevelComplete::Instance.Get();
        if (lc && lc->isTutorial) return pick(ui->LevelCompleteUI, "Collection");
        if (auto at = pick(ui->LevelCompleteUI, "Next")) return at;
        return pick(ui->LevelCompleteUI, "Retry");
    }
    // The bonus screens stand over the shop.
    if (Shown(ui->BonusCompleteUI)) return pick(ui->BonusCompleteUI, "Collect");
    if (Shown(ui->BonusLevelDialog)) return pick(ui->BonusLevelDialog, "Play");
    if (ui->IsShopShown()) return pick(ui->Shop, "Play");
    return std::nullopt;
}

}  // namespace app
