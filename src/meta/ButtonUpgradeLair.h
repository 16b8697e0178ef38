/*
 * Declares the button as a component that polls: its Update override only calls UpdateState, so
 * the displayed state is worked out again each frame instead of on events. The references and
 * colours listed in Fields are filled in by name from the scene, and ButtonPressed and ADsUpgrade
 * are exposed by name through Methods, so they can be called from data as well as from code.
 */
#pragma once
// The lair's upgrade button on the lair screen: shows the next level, its
// price and the factor it brings, and buys it with money.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class ButtonUpgradeLair : public platform::Component {
    BREAKIN_COMPONENT(ButtonUpgradeLair)
public:
    // ---- scene-set ----
    platform::Ref<platform::ui::Image> disabledImage;
    platform::Ref<platform::ui::Image> GreybgImage;
    platform::Ref<platform::ui::Text> myPricetxt;
    platform::Ref<platform::ui::Text> myLeveltxt;
    std::vector<platform::Ref<platform::ui::Text>> myUpgradeText;
    platform::Ref<platform::ui::Text> myFactorTxt;
    platform::Color myPriceDisabledColor{0.6f, 0.6f, 0.6f, 1};
    platform::Color myLevelDisabledColor{0.6f, 0.6f, 0.6f, 1};
    platform::Color myEnabledColor = platform::Color::White();
    platform::Ref<platform::GameObject> AdsImage;  // not used

    // Run-time state: nothing from here to startScale is in the Fields table, so a scene can't
    // preset it and it begins with these initialisers.
    bool adsPlayed = false;
    bool adsFirstPlayed = true;
    bool isMaxLevel = false;
    int32_t myPrice = 0;
    platform::Vec3 startScale{1};

    static void Fields(platform::FieldTable<ButtonUpgradeLair>& t) {
        t.Add("disabledImage", &ButtonUpgradeLair::disabledImage)
            .Add("GreybgImage", &ButtonUpgradeLair::GreybgImage)
            .Add("myPricetxt", &ButtonUpgradeLair::myPricetxt)
            .Add("myLeveltxt", &ButtonUpgradeLair::myLeveltxt)
            .Add("myUpgradeText", &ButtonUpgradeLair::myUpgradeText)
            .Add("myFactorTxt", &ButtonUpgradeLair::myFactorTxt)
            .Add("myPriceDisabledColor", &ButtonUpgradeLair::myPriceDisabledColor)
            .Add("myLevelDisabledColor", &ButtonUpgradeLair::myLevelDisabledColor)
            .Add("myEnabledColor", &ButtonUpgradeLair::myEnabledColor)
            .Add("AdsImage", &ButtonUpgradeLair::AdsImage);
    }
    static void Methods(platform::MethodTable<ButtonUpgradeLair>& m) {
        m.Add("ButtonPressed", &ButtonUpgradeLair::ButtonPressed)
            .Add("ADsUpgrade", &ButtonUpgradeLair::ADsUpgrade);
    }

    void ButtonPressed();
    void ADsUpgrade();
    void UpdateState();

    void Awake() override;
    void OnEnable() override;
    // Since this runs every frame, UpdateState must bear being repeated when nothing has changed,
    // and work added to it is paid for each frame.
    void Update() override { UpdateState(); }

private:
    void Pulse();
};
