/*
 * Keeps one tool's upgrade button in step with the player's money and the tool's level, and turns
 * a press into a purchase or an advertisement request. Refresh redraws it when it is enabled and
 * on each update, while ButtonPressed reads price and maximum again before acting. A request
 * leaves through AdvModule and returns through the benefit set in Awake to ADsUpgrade. adsEnabled
 * picks what a press does, and adsPlayed keeps the mode from coming back on until the next
 * OnEnable.
 */
#include "tools/ButtonUpgrade.h"

#include <string>

#include "foundation/Player.h"
#include "level/LevelFlowLinks.h"
#include "level/LevelManager.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "services/ADError.h"
#include "services/AdvModule.h"
#include "tools/ToolsManager.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::ButtonUpgrade)

namespace Gameplay::GUI {

using Gameplay::Tools::ToolsManager;
using platform::Color;

namespace {

int32_t CostOf(Tools::Tools tool) {
    const ToolsManager* m = ToolsManager::instance.Get();
    return m ? m->GetCost(tool) : 0;
}

// A missing manager counts as maxed, so Refresh offers neither a price nor an advertisement.
bool IsMax(Tools::Tools tool) {
    const ToolsManager* m = ToolsManager::instance.Get();
    return !m || m->IsMaxLevel(tool);
}

void SetShown(platform::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

}  // namespace

// curLevelIndex counts from 0: index 6 is level 7, where the cutters are still locked, and index 7
// is level 8, where they open. With no level manager the result is 1, which keeps them locked.
int ButtonUpgrade::CurrentLevelNumber() {
    const auto* lm = Gameplay::Game::LevelManager::instance.Get();
    return (lm ? lm->curLevelIndex : 0) + 1;
}

void ButtonUpgrade::Awake() {
    myPrice = CostOf(type);
    // The advertisement of a "Tool" request pays the button that asked; one
    // gone by then pays nothing.
    AdvModule::SetBenefit(
        "Tool",
        [](platform::Component* requester) {
            if (auto* button = dynamic_cast<ButtonUpgrade*>(requester)) button->ADsUpgrade();
        },
        true);
}

void ButtonUpgrade::OnEnable() {
    adsPlayed = false;
    // Refresh can only turn the mode on, so this is where a reopened button gets back to buying
    // with money.
    adsEnabled = Player::Instance().Money() < myPrice;
    // Shown in the frame it opens in, not with the scene's texts until the
    // first update.
    Refresh();
}

void ButtonUpgrade::Update() {
    Refresh();
}

void ButtonUpgrade::ApplyLook(bool usable) {
    SetShown(disabledImage.Get(), !usable);
    SetShown(GreyIconImage.Get(), !usable);
    SetShown(GreybgImage.Get(), !usable);
    if (auto* t = myPricetxt.Get()) t->color = usable ? myEnabledColor : myPriceDisabledColor;
    if (auto* t = myLeveltxt.Get()) t->color = usable ? myEnabledColor : myLevelDisabledColor;
    if (auto* t = myUpgradeText.Get()) t->color = usable ? Color::White() : myLevelDisabledColor;
}

void ButtonUpgrade::Refresh() {
    isMaxLevel = IsMax(type);
    myPrice = CostOf(type);
    const int money = Player::Instance().Money();
    // With 50 money and a price of 80 the mode goes on, and it stays on if money comes in later.
    // After an advertisement upgrade adsPlayed blocks this.
    if (!adsPlayed && !isMaxLevel && money < myPrice) adsEnabled = true;

    const ToolsManager* m = ToolsManager::instance.Get();
    if (auto* t = myPricetxt.Get()) {
        t->SetText(std::to_string(myPrice));
        t->gameObject().SetActive(!isMaxLevel);
    }
    if (auto* t = myLeveltxt.Get())
        t->SetText(isMaxLevel ? "MAX" : "Lv. " + std::to_string((m ? m->GetLevel(type) : 0) + 1));
    SetShown(myUpgradeText.Get(), !isMaxLevel);

    const bool adMode = adsEnabled && !isMaxLevel;
    // Advertisement mode looks usable even when money is short; otherwise the price must be
    // covered and the tool below its maximum.
    ApplyLook(adMode || !(money < myPrice || isMaxLevel));
    if (adsPlayed && money >= myPrice)
        if (auto* t = myPricetxt.Get()) t->color = myLevelDisabledColor;
    // An advertisement cannot buy past the last level, so its icon goes
    // with the maximum even if the mode was left on.
    if (platform::GameObject* ads = AdsImage.Get()) ads->SetActive(adMode);

    auto* button = gameObject().GetComponent<platform::ui::Button>();
    if (CurrentLevelNumber() > kCuttersLockedUpTo || type != Tools::Cutters) {
        if (auto* t = myUpgradeText.Get()) t->SetText(kCaption);
        if (button) button->interactable = true;
    } else {
        // The lock comes last because it must override the look and the advertisement icon set
        // above.
        ApplyLook(false);
        if (auto* t = myPricetxt.Get()) t->color = myLevelDisabledColor;
        if (platform::GameObject* ads = AdsImage.Get()) ads->SetActive(false);
        if (button) button->interactable = false;
        if (auto* t = myUpgradeText.Get()) t->SetText(kLockedCaption);
    }
}

void ButtonUpgrade::ButtonPressed() {
    ToolsManager* m = ToolsManager::instance.Get();
    if (!m) return;
    isMaxLevel = m->IsMaxLevel(type);
    myPrice = m->GetCost(type);
    Player& player = Player::Instance();
    auto& links = LevelFlowLinks::Get();
    // A press that cannot buy says why instead of doing nothing.
    auto say = [&links](const char* why) {
        if (links.showMessage) links.showMessage(why);
    };
    if (isMaxLevel) return say("MAX LEVEL");
    if (adsPlayed && player.Money() < myPrice) return say("NOT ENOUGH MONEY");
    if (adsEnabled) {
        AdvModule* ads = AdvModule::Instance.Get();
        if (ads && ads->IsRewardedReady())
            ads->ShowRewardedAd("Tool", this);
        else if (ADError* notice = ADError::Instance.Get())
            notice->ShowADError();
        else
            say("NO VIDEO AVAILABLE");
        // No money is taken on this path, whatever became of the request.
        return;
    }
    // Set ahead of the money check, so a press that fails for money also leads to an advertisement
    // next. With 100 money and a price of 30, the first press buys and leaves 70, and the second
    // asks for an advertisement.
    if (!adsPlayed) adsEnabled = true;  // for the next press
    if (player.Money() < myPrice) return say("NOT ENOUGH MONEY");
    player.SetMoney(player.Money() - myPrice);
    if (links.updateMoney) links.updateMoney();
    m->SetLevel(type, m->GetLevel(type) + 1, false);
    Pulse();
}

void ButtonUpgrade::ADsUpgrade() {
    ToolsManager* m = ToolsManager::instance.Get();
    // A payout that arrives once the tool is maxed cannot buy a level.
    if (!m || m->IsMaxLevel(type)) return;
    m->SetLevel(type, m->GetLevel(type) + 1, true);
    Pulse();
    // Clearing the mode alone would not last: with money short, the next Refresh would set it
    // again if adsPlayed were still false.
    adsEnabled = false;
    adsPlayed = true;
    adsFirstPlayed = true;
}

// Grows to 1.2 in 0.3 s and returns to 1 in 0.2 s. Both targets are absolute, so a pulse restarted
// midway still ends at 1 instead of growing further.
void ButtonUpgrade::Pulse() {
    using platform::Tween;
    platform::GameObject* go = &gameObject();
    Tween::Cancel(go);
    Tween::Scale(go, platform::Vec3(1.2f), 0.3f)
        .SetEase(platform::Ease::InOutQuart)
        .SetOnComplete([ref = platform::Ref<platform::GameObject>(go)] {
            if (platform::GameObject* g = ref.Get())
                Tween::Scale(g, platform::Vec3(1.f), 0.2f).SetEase(platform::Ease::InOutQuart);
        });
}

}  // namespace Gameplay::GUI
