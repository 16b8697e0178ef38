#include "minigames/BonusLevel.h"

#include "minigames/BonusLevelComplete.h"
#include "minigames/MinigamesManager.h"
#include "platform/log/Log.h"
#include "ui/UIManager.h"

BREAKIN_REGISTER_COMPONENT(BonusLevel)

void BonusLevel::OnEnable() {
    won_ = false;
    failed_ = false;
    if (BonusLevelComplete* list = BonusLevelComplete::Instance.Get()) list->ClearRewards();
    if (platform::GameObject* game = MyMinigame.Get()) game->SetActive(false);
    onEnable.Invoke();
}

void BonusLevel::Activate() {
    if (platform::GameObject* game = MyMinigame.Get()) game->SetActive(true);
}

void BonusLevel::OnGameWon() {
    if (won_) {
        platform::Log::Info("BonusLevel: " + gameObject().name() +
                            " is already won in this entry; the second win is ignored");
        return;
    }
    won_ = true;
    MinigamesManager* manager = MinigamesManager::Instance.Get();
    // A win that arrives after its bonus level was left (a late tween) would
    // otherwise mark whatever bonus level is current now.
    if (!manager || manager->CurrentBonusLevel() != this) {
        platform::Log::Info("BonusLevel: " + gameObject().name() +
                            " is not the bonus level shown; its win is ignored");
        return;
    }
    // The complete screen goes up first so the level underneath stays held
    // while the bonus level is left.
    if (auto* ui = Gameplay::GUI::UIManager::Instance.Get()) ui->BonusCompleteShow();
    manager->SetCurrentMinigameWon();
}

bool BonusLevel::ReportFail() {
    if (failed_ || won_) return false;
    failed_ = true;
    return true;
}

void BonusLevel::NewAttempt() {
    failed_ = false;
}
