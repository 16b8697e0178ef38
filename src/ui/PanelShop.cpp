/*
 * Prepares the shop whenever it is enabled and keeps the game in its starting mode while it is
 * active. OnEnable chooses the extra buttons by level number and loads the vibration choice;
 * OnVibration flips that choice, shows it, applies it to Settings and stores it.
 */
#include "ui/PanelShop.h"

#include "foundation/Settings.h"
#include "foundation/Store.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "ui/UiLinks.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::PanelShop)

namespace Gameplay::GUI {

void PanelShop::OnEnable() {
    const Game::LevelManager* lm = Game::LevelManager::instance.Get();
    const int number = (lm ? lm->curLevelIndex : 0) + 1;
    // The index counts from 0, so index 4 is level 5, the first to pass this test.
    if (platform::GameObject* wheel = ButtonRoulette.Get()) wheel->SetActive(number > 4);
    const bool collection = number > 6;
    if (platform::GameObject* c = ButtonCollection.Get()) c->SetActive(collection);
    // The link may be unset; the effect then stays off.
    auto& newItems = UiLinks::Get().isNewItems;
    if (platform::GameObject* fx = CollectionEffect.Get())
        fx->SetActive(collection && newItems && newItems());
    // The switch shows the choice the player made last time, not "on".
    isButtonOn = Common::Store::Get().GetInt(kVibrationKey, 1) != 0;
    ShowPicture(isButtonOn);
    if (GameManager* gm = GameManager::Instance.Get()) gm->SetModeStarting();
}

void PanelShop::Update() {
    // Set again each frame, so a mode change made elsewhere does not last while the shop is up.
    if (GameManager* gm = GameManager::Instance.Get()) gm->SetModeStarting();
}

void PanelShop::ShowPicture(bool on) {
    const size_t i = on ? 0 : 1;
    if (platform::ui::Image* img = imageButton.Get(); img && i < sprites.size())
        img->sprite = sprites[i];
}

void PanelShop::OnVibration() {
    isButtonOn = !isButtonOn;
    ShowPicture(isButtonOn);
    if (Settings* s = Settings::Instance.Get()) s->SetVibration(isButtonOn);
    Common::Store::Get().SetInt(kVibrationKey, isButtonOn ? 1 : 0);
}

}  // namespace Gameplay::GUI
