#include "app/LairScreens.h"

#include "meta/Lair.h"
#include "ui/UIManager.h"
#include "ui/UiLinks.h"

namespace app {

void ConnectLairScreens() {
    Gameplay::GUI::UiLinks::Get().isLairMaxLevel = [] {
        Lair* lair = Lair::instance.Get();
        return lair && lair->IsMaxLevelUpgrade();
    };
    Lair::hooks().updateLairLevel = [] {
        if (auto* ui = Gameplay::GUI::UIManager::Instance.Get()) ui->UpdateLairLevel();
    };
}

}  // namespace app
