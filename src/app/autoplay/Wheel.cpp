// The reward wheel: on the first end screen that offers it the bot opens it
// through the wheel button, takes the free spin, waits for the prize to fly
// and closes the screen; with --take-rewarded it also takes a paid spin
// whenever the wheel is available and an advertisement is ready. Every
// prize goes into the row of the level whose end screen it came from.
#include "app/autoplay/BotState.h"
#include "meta/Roulette.h"
#include "platform/ui/Button.h"
#include "services/AdvModule.h"
#include "ui/UIManager.h"

namespace app {

namespace {

std::string PrizeTag(const Roulette::RewardItem& item) {
    return fmt::format("wheel {} x {}",
                       Gameplay::Rewards::RewardsManager::TypeName(item.rewardType), item.quantity);
}

bool AdReady() {
    AdvModule* ads = AdvModule::Instance.Get();
    return ads && ads->IsRewardedReady();
}

}  // namespace

bool AutoplayBot::State::WorkWheel() {
    using Gameplay::GUI::UIManager;
    UIManager* ui = UIManager::Instance.Get();
    if (!ui) return false;
    GameObject* screen = ui->Roulette.Get();
    Roulette* wheel = Roulette::Instance.Get();
    const double now = GameSeconds();
    if (Alive(screen)) {
        Release();
        if (wheelSeenAt < 0) wheelSeenAt = now;
        if (wheel && wheel->IsBusy()) {
            wheelSpun = true;
            return true;
        }
        if (wheelSpun && wheel && wheel->lastPrize() && watcher) {
            watcher->AddTag(PrizeTag(*wheel->lastPrize()));
            wheelSpun = false;
        }
        // A moment on the screen, as a player looks at the wheel.
        if (now - wheelSeenAt < 0.8 || Busy()) return true;
        if (auto at = PressableButton(screen, "FreeSpin")) {
            Tap(*at);
            return true;
        }
        if (ads->takeRewarded() && !wheelPaidAsked && AdReady())
            if (auto at = PressableButton(screen, "Spin")) {
                wheelPaidAsked = true;
                Tap(*at);
                return true;
            }
        if (auto at = PressableButton(screen, "Exit")) {
            Tap(*at);
            wheelSeenAt = -1;
        }
        return true;
    }
    wheelSeenAt = -1;
    // A paid spin closes the screen itself: its prize is noted here.
    if (wheelSpun && wheel && wheel->lastPrize() && watcher) {
        watcher->AddTag(PrizeTag(*wheel->lastPrize()));
        wheelSpun = false;
    }
    // The end screen's wheel button: the free first spin, or a paid one.
    GameObject* end = ui->LevelCompleteUI.Get();
    if (!Alive(end) || wheelOpened) return false;
    const Player& player = Player::Instance();
    const bool free = player.FirstRun() == 1;
    const bool paid = ads->takeRewarded() && player.RouletteAttempt() == 1 && AdReady();
    if (!free && !paid) return false;
    auto at = PressableButton(end, "Wheel");
    if (!at) return false;
    if (endSeenAt < 0) return false;  // the end screen's own reading moment first
    if (now - endSeenAt < 1.5 || Busy()) return true;
    Release();
    Tap(*at);
    wheelOpened = true;
    wheelPaidAsked = false;
    return true;
}

}  // namespace app
