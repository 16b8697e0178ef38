#include "tutorial/StartTip.h"

#include "foundation/Player.h"
#include "foundation/Settings.h"
#include "foundation/Store.h"
#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "tutorial/Tutorial.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Tutorial::SwipeTip)
BREAKIN_REGISTER_COMPONENT(Gameplay::Tutorial::TapTip)

namespace Gameplay::Tutorial {

void StartTip::Start() {
    // The switch shows the choice the player made last time, not "on".
    isButtonOn = Settings::VibrationStored();
    ShowPicture(isButtonOn);
}

void StartTip::ShowPicture(bool on) {
    const size_t i = on ? 0 : 1;
    if (platform::ui::Image* img = imageButton.Get(); img && i < sprites.size())
        img->sprite = sprites[i];
}

void StartTip::HoldStarting() {
    if (GameManager* gm = GameManager::Instance.Get()) gm->SetModeStarting();
}

void StartTip::OnVibration() {
    if (dismissed_) return;
    isButtonOn = !isButtonOn;
    ShowPicture(isButtonOn);
    Common::Store::Get().SetInt(Settings::kVibrationKey, isButtonOn ? 1 : 0);
}

void StartTip::OnClick() {
    // A second tap before the overlay is gone must not start the level twice.
    if (dismissed_) return;
    dismissed_ = true;
    Common::Store::Get().SetInt(Settings::kVibrationKey, isButtonOn ? 1 : 0);
    if (GameManager* gm = GameManager::Instance.Get()) {
        gm->StartLevel();
        gm->SetModePlay();
    }
    platform::Destroy(&gameObject());
}

void SwipeTip::Start() {
    StartTip::Start();
    if (platform::GameObject* hand = swipeHand.Get()) {
        const platform::Vec3 from = hand->transform().position();
        const float w = swipeWidth * hand->transform().lossyScale().x;
        platform::Tween::Move(hand, from + platform::Vec3(w, 0, 0), swipeTime)
            .SetEase(platform::Ease::InOutSine)
            .SetLoopPingPong(-1);
    }
}

void SwipeTip::Update() {
    if (dismissed_) return;
    // The level counter and the level index can part (a skipped level, a
    // stored index set without the counter): the tip belongs to the first
    // level by either.
    if (Player::Instance().CurrentLevel() > 1 || Tutorial::LevelIndex() > 0) {
        // A player past the first level never sees it, and the level they
        // resume keeps its mode: holding it at "starting" here, with no tap
        // left to release it, would freeze that level.
        dismissed_ = true;
        platform::Destroy(&gameObject());
        return;
    }
    HoldStarting();
}

bool TapTip::IsShown() const {
    return !dismissed_ && Tutorial::LevelIndex() == 1;
}

void TapTip::Update() {
    if (dismissed_) return;
    const bool shown = IsShown();
    if (platform::GameObject* go = MyGO.Get()) go->SetActive(shown);
    if (platform::ui::Image* img = MyImage.Get()) img->SetEnabled(shown);
    if (shown) HoldStarting();
}

}  // namespace Gameplay::Tutorial
