#include "minigames/RewardCatcher.h"

#include "minigames/MinigameReward.h"
#include "platform/log/Log.h"

BREAKIN_REGISTER_COMPONENT(RewardCatcher)

void RewardCatcher::OnEnable() {
    caught_ = false;
}

void RewardCatcher::OnCollisionEnter(const platform::Collision& collision) {
    RewardCatcherSource* game = MyMinigame.Get();
    if (!game || caught_) return;
    // After the alarm the attempt is lost: a ball rolling on into the
    // catcher may not win it.
    if (game->IsAlarmFired()) {
        platform::Log::Info(
            "RewardCatcher: the alarm went off in this attempt; the catch is ignored");
        return;
    }
    MinigameReward* reward = game->CatcherReward();
    if (!reward) return;
    caught_ = true;
    reward->AnimateOutOfPuzzleBox(*this, collision);
}
