#include "app/AutoplayScreens.h"

#include "app/autoplay/Buttons.h"

#include "ui/LevelComplete.h"
#include "ui/UIManager.h"

namespace app {

using autoplay::PressableButton;
using autoplay::Shown;
using platform::GameObject;

std::optional<platform::Vec2> AutoplayScreens::NextTap(std::string& what) {
    using Gameplay::GUI::UIManager;
    UIManager* ui = UIManager::Instance.Get();
    what.clear();
    if (!ui || Shown(ui->FakeUI)) return std::nullopt;
    auto pick = [&](const platform::Ref<GameObject>& screen, const char* name) {
        std::optional<platform::Vec2> at;
        if (Shown(screen)) at = PressableButton(screen.Get(), name);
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
