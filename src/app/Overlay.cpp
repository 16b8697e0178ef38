/*
 * Shows the running level's texts and the card that ends a run. Awake hooks ShowEnd into the level
 * flow; ShowEnd stores progress on a win and remembers in goNext_ which level comes next, and
 * Continue hands that choice to the GameManager. Update rewrites the wallet, stage, timer and hint
 * from the current level each frame.
 */
#include "app/Overlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "foundation/Player.h"
#include "level/GameManager.h"
#include "level/Level.h"
#include "level/LevelFlowLinks.h"
#include "level/LevelManager.h"
#include "platform/store/KeyValueStore.h"

BREAKIN_REGISTER_COMPONENT(app::Overlay)

namespace app {
using Gameplay::Game::Level;
using Gameplay::Game::LevelManager;

void Overlay::Awake() {
    // The callback outlives this call, so it holds a Ref and tests it each time instead of keeping
    // a bare pointer.
    Gameplay::LevelFlowLinks::Get().showWin = [self = platform::Ref<Overlay>(this)](
                                                  int index, int money, bool isWin, bool isNext) {
        if (Overlay* o = self.Get()) o->ShowEnd(index, money, isWin, isNext);
    };
    if (endPanel) endPanel->SetActive(false);
    if (continueButton) continueButton->AddListener([this] { Continue(); });
}

void Overlay::OnDestroy() {
    Gameplay::LevelFlowLinks::Get().showWin = nullptr;
}

bool Overlay::IsEndShown() const {
    return endPanel && endPanel->activeSelf();
}

void Overlay::ShowEnd(int levelIndex, int money, bool isWin, bool isNext) {
    // The win screen is what moves the stored progress on (a crash on the
    // screen must not lose the level just won).
    if (isWin) {
        if (platform::KeyValueStore* store = platform::KeyValueStore::Current()) {
            // Winning the level with index 2 stores 3, the index of the next one, while the title
            // counts from one and reads "LEVEL 3 COMPLETE".
            store->SetInt("level_index", levelIndex + 1);
            store->Flush();
        }
    }
    goNext_ = isWin || isNext;
    if (endTitle) {
        endTitle->SetText(isWin ? fmt::format("LEVEL {} COMPLETE", levelIndex + 1) : "ARRESTED");
        endTitle->color = isWin ? platform::Color(1, 0.85f, 0.3f) : platform::Color(1, 0.3f, 0.25f);
    }
    if (endMoney) endMoney->SetText(fmt::format("${}", money));
    if (endHint)
        endHint->SetText(isWin ? "Tap to go on"
                               : (isNext ? "Tap to go on to the next level" : "Tap to try again"));
    if (hintText) hintText->SetText("");  // the loot hint goes with the run
    if (endPanel) endPanel->SetActive(true);
}

void Overlay::Continue() {
    // The panel doubles as the guard: it is hidden before the load, so a second press finds no end
    // shown and cannot load twice.
    if (!IsEndShown()) return;
    endPanel->SetActive(false);
    if (Gameplay::GameManager* gm = Gameplay::GameManager::Instance.Get()) gm->LoadLevel(goNext_);
}

void Overlay::Update() {
    if (moneyText)
        moneyText->SetText(
            fmt::format("${}", Player::Instance().Money() + Player::Instance().LevelScore));
    LevelManager* lm = LevelManager::instance.Get();
    Level* level = lm ? lm->GetCurLevel() : nullptr;
    // The old pointer is just compared, not followed, so it may refer to a level that is gone.
    if (level != seenLevel_) {
        seenLevel_ = level;
        stageCount_ = level ? static_cast<int>(level->layers.size()) : 0;
    }
    if (!level) return;
    // Layers leave the list as stages are finished, so the total is the largest size seen. With 3
    // at the start and 2 left, the stage is 3 - 2 + 1 = 2, shown as "STAGE 2/3"; with none left
    // the sum would give 4, hence the shorter text.
    stageCount_ = std::max(stageCount_, static_cast<int>(level->layers.size()));
    const int stage = stageCount_ - static_cast<int>(level->layers.size()) + 1;
    if (stageText) {
        const int n = lm->GetLevelIndex() + 1;
        stageText->SetText(level->layers.empty()
                               ? fmt::format("LEVEL {}", n)
                               : fmt::format("LEVEL {}  -  STAGE {}/{}", n, stage, stageCount_));
    }
    if (timerText) {
        if (level->isPolice) {
            // Rounding up keeps 0:01 on show until the time is really out; 61.3 seconds read 1:02.
            const int left = static_cast<int>(std::ceil(std::max(0.f, level->timePolice)));
            timerText->SetText(fmt::format("POLICE {}:{:02}{}", left / 60, left % 60,
                                           level->IsStopPolice() ? " (paused)" : ""));
        } else {
            timerText->SetText("");
        }
    }
    if (hintText)
        hintText->SetText(
            level->IsRewardAvailable() && !level->IsDone() && !IsEndShown() ? "Tap the loot!" : "");
}

}  // namespace app
