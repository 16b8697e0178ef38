/*
 * Sells the next lair level for money and keeps the button's labels and colours in step with what
 * the player can afford. UpdateState reads the level and price from the lair and the money from
 * the player, and repaints everything from them; it runs whenever the button is enabled and after
 * each purchase. A press checks the same values again before paying, so it doesn't depend on what
 * is displayed. Both kinds of press play the same pulse.
 */
#include "meta/ButtonUpgradeLair.h"

#include <string>

#include "foundation/Player.h"
#include "level/LevelFlowLinks.h"
#include "meta/Lair.h"
#include "platform/tween/Tween.h"

BREAKIN_REGISTER_COMPONENT(ButtonUpgradeLair)

namespace {

template <class C>
void Enable(const platform::Ref<C>& ref, bool on) {
    // Skips empty references and objects already in the wanted state, so repeated refreshes cause
    // no needless switching.
    if (C* c = ref.Get(); c && c->gameObject().activeSelf() != on) c->gameObject().SetActive(on);
}

void Paint(const platform::Ref<platform::ui::Text>& ref, const platform::Color& c) {
    if (platform::ui::Text* t = ref.Get()) t->color = c;
}

}  // namespace

void ButtonUpgradeLair::Awake() {
    // Kept as the fixed base of every pulse, since the live scale may be caught in mid-animation.
    startScale = transform().localScale();
}

void ButtonUpgradeLair::OnEnable() {
    adsPlayed = false;
    UpdateState();
}

void ButtonUpgradeLair::UpdateState() {
    Lair* lair = Lair::instance.Get();
    if (!lair) return;
    isMaxLevel = lair->IsMaxLevelUpgrade();
    const int32_t level = lair->GetLevelUpgrade();
    if (!isMaxLevel) {
        myPrice = lair->GetCostUpgrade();
        if (platform::ui::Text* t = myPricetxt.Get()) t->SetText(std::to_string(myPrice));
        // Level and factor describe what the purchase would give: at level 2 the button reads "LVL
        // 3" with the factor of level 3.
        if (platform::ui::Text* t = myLeveltxt.Get())
            t->SetText("LVL " + std::to_string(level + 1));
        if (platform::ui::Text* t = myFactorTxt.Get())
            t->SetText("X" + std::to_string(lair->GetFactor(level + 1)));
    } else if (platform::ui::Text* t = myLeveltxt.Get()) {
        t->SetText("MAX");
    }
    Enable(myPricetxt, !isMaxLevel);
    for (auto& t : myUpgradeText)
        Enable(t, !isMaxLevel);

    const int money = Player::Instance().Money();
    // At the top level myPrice isn't refreshed, so the level test has to come into this as well as
    // the money.
    const bool usable = !isMaxLevel && money >= myPrice;
    Enable(disabledImage, !usable);
    Enable(GreybgImage, !usable);
    Paint(myPricetxt, usable ? myEnabledColor : myPriceDisabledColor);
    Paint(myLeveltxt, usable ? myEnabledColor : myLevelDisabledColor);
    for (auto& t : myUpgradeText)
        Paint(t, usable ? platform::Color::White() : myLevelDisabledColor);
    // Runs last to override the colour set above: once an ad was played, even an affordable price
    // is dimmed. A price that is too high keeps its own disabled colour.
    if (adsPlayed && money >= myPrice) Paint(myPricetxt, myLevelDisabledColor);
}

void ButtonUpgradeLair::ButtonPressed() {
    Lair* lair = Lair::instance.Get();
    if (!lair || lair->IsMaxLevelUpgrade()) return;
    // The price of the level being bought, not a label that may be a frame old.
    const int32_t price = lair->GetCostUpgrade();
    Player& player = Player::Instance();
    if (player.Money() < price) return;
    // Uses the price read before the level goes up, because the lair's cost is looked up for its
    // current level. With 500 money and a price of 300, 200 remains, and the UpdateState below
    // compares that with the next price.
    player.SetMoney(player.Money() - price);
    if (auto& f = Gameplay::LevelFlowLinks::Get().updateMoney) f();
    lair->SetLevelUpgrade(lair->GetLevelUpgrade() + 1);
    Pulse();
    UpdateState();
}

void ButtonUpgradeLair::ADsUpgrade() {
    Pulse();
    // Lasts until the button is enabled again; UpdateState reads it when choosing the price
    // colour.
    adsPlayed = true;
}

void ButtonUpgradeLair::Pulse() {
    using platform::Tween;
    platform::GameObject* go = &gameObject();
    // A running pulse is dropped first, and the new one still aims at 1.2 times the starting
    // scale, so quick presses don't make the button grow further each time.
    Tween::Cancel(go);
    const platform::Vec3 base = startScale;
    Tween::Scale(go, base * 1.2f, 0.3f)
        .SetEase(platform::Ease::InOutQuart)
        .SetOnComplete([ref = platform::Ref<platform::GameObject>(go), base] {
            // Returns to the base scale after the swell, 0.5 s in all, unless the button has been
            // destroyed meanwhile.
            if (platform::GameObject* g = ref.Get())
                Tween::Scale(g, base, 0.2f).SetEase(platform::Ease::InOutQuart);
        });
}
