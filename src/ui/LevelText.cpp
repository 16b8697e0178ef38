/*
 * Keeps the label in step with the level index. OnEnable calls Update directly so the text is
 * right as soon as it shows, and Update sets the text only when it differs.
 */
#include "ui/LevelText.h"

#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::LevelText)

namespace Gameplay::GUI {

int LevelText::ShownLevelNumber() {
    const Game::LevelManager* lm = Game::LevelManager::instance.Get();
    // Without a level manager this gives 1.
    return (lm ? lm->curLevelIndex : 0) + 1;
}

void LevelText::OnEnable() {
    Update();
}

void LevelText::Update() {
    if (auto* t = gameObject().GetComponent<platform::ui::Text>()) {
        std::string s = "LEVEL " + std::to_string(ShownLevelNumber());
        if (t->text != s) t->SetText(std::move(s));
    }
}

}  // namespace Gameplay::GUI
