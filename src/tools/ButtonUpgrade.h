#pragma once
// The shop's upgrade button of one tool. It buys the next level with money,
// or, in advertisement mode, asks for a rewarded advertisement that pays
// the level instead. A purchase, or a next level the player cannot afford,
// switches advertisement mode on; one advertisement upgrade is offered per
// opening of the button (each time it is enabled). The cutters can only be
// upgraded from level 8 on.
#include <cstdint>

#include "level/Tools.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Gameplay::GUI {

class ButtonUpgrade : public platform::Component {
    BREAKIN_COMPONENT(ButtonUpgrade)
public:
    using Tools = Gameplay::Tools::Tools;

    static constexpr const char* kCaption = "Upgrade";
    static constexpr const char* kLockedCaption = "Available \non 8 lvl";
    // The cutters unlock once the level number is above this.
    static constexpr int kCuttersLockedUpTo = 7;

    // ---- scene-set ----
    platform::Ref<platform::ui::Image> disabledImage;
    platform::Ref<platform::ui::Image> GreyIconImage;
    platform::Ref<platform::ui::Image> GreybgImage;
    platform::Ref<platform::ui::Text> myPricetxt;
    platform::Ref<platform::ui::Text> myLeveltxt;
    platform::Ref<platform::ui::Text> myUpgradeText;
    platform::Color myPriceDisabledColor{0.6f, 0.6f, 0.6f, 1};
    platform::Color myLevelDisabledColor{0.6f, 0.6f, 0.6f, 1};
    platform::Color myEnabledColor = platform::Color::White();
    Tools type = Tools::Grinder;
    platform::Ref<platform::GameObject> AdsImage;

    bool adsPlayed = false;      // an advertisement upgrade was taken this opening
    bool adsFirstPlayed = true;  // set once an advertisement upgrade has been taken
    bool adsEnabled = false;     // the next press asks for an advertisement
    bool isMaxLevel = false;
    int32_t myPrice = 0;  // cost of the next level

    static void Fields(platform::FieldTable<ButtonUpgrade>& t) {
        t.Add("disabledImage", &ButtonUpgrade::disabledImage)
            .Add("GreyIconImage", &ButtonUpgrade::GreyIconImage)
            .Add("GreybgImage", &ButtonUpgrade::GreybgImage)
            .Add("myPricetxt", &ButtonUpgrade::myPricetxt)
            .Add("myLeveltxt", &ButtonUpgrade::myLeveltxt)
            .Add("myUpgradeText", &ButtonUpgrade::myUpgradeText)
            .Add("myPriceDisabledColor", &ButtonUpgrade::myPriceDisabledColor)
            .Add("myLevelDisabledColor", &ButtonUpgrade::myLevelDisabledColor)
            .Add("myEnabledColor", &ButtonUpgrade::myEnabledColor)
            .Add("type", &ButtonUpgrade::type)
            .Add("AdsImage", &ButtonUpgrade::AdsImage);
    }
    static void Methods(platform::MethodTable<ButtonUpgrade>& m) {
        m.Add("ButtonPressed", &ButtonUpgrade::ButtonPressed);
    }

    void ButtonPressed();
    // The advertisement asked for by this button paid out.
    void ADsUpgrade();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Refresh();
    void ApplyLook(bool usable);
    void Pulse();
    static int CurrentLevelNumber();
};

}  // namespace Gameplay::GUI
