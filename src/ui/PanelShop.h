#pragma once
// The shop panel before a level: the four tool upgrades, the vibration
// switch, the wheel button from the fifth level and the collection button
// from the seventh. While it shows, the game waits in game_starting.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Assets.h"
#include "platform/ui/Image.h"

namespace Gameplay::GUI {

class PanelShop : public platform::Component {
    BREAKIN_COMPONENT(PanelShop)
public:
    // Where the player's vibration choice is kept (1 on, 0 off).
    static constexpr const char* kVibrationKey = "vibration";

    platform::Ref<platform::ui::Image> imageButton;
    // [0] vibration on, [1] vibration off.
    std::vector<std::shared_ptr<platform::Sprite>> sprites;
    platform::Ref<platform::GameObject> ButtonRoulette;
    platform::Ref<platform::GameObject> ButtonCollection;
    platform::Ref<platform::GameObject> CollectionEffect;
    bool isButtonOn = true;

    static void Fields(platform::FieldTable<PanelShop>& t) {
        t.Add("imageButton", &PanelShop::imageButton)
            .Add("sprites", &PanelShop::sprites)
            .Add("ButtonRoulette", &PanelShop::ButtonRoulette)
            .Add("ButtonCollection", &PanelShop::ButtonCollection)
            .Add("CollectionEffect", &PanelShop::CollectionEffect);
    }
    static void Methods(platform::MethodTable<PanelShop>& m) {
        m.Add("OnVibration", &PanelShop::OnVibration);
    }

    void OnVibration();

    void OnEnable() override;
    void Update() override;

private:
    void ShowPicture(bool on);
};

}  // namespace Gameplay::GUI
