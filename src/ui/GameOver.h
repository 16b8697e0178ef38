#pragma once
// The entrance of the "ARRESTED" screen: the title pulses once, the star
// slots grow in one after another and the button rises from below.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Gameplay::GUI {

class GameOver : public platform::Component {
    BREAKIN_COMPONENT(GameOver)
public:
    platform::Ref<platform::GameObject> Title, Button, Star1Slot, Star2Slot, Star3Slot;
    // The button's anchored y before and after it rises (screen units).
    float buttonFromY = -700;
    float buttonToY = -250;

    static void Fields(platform::FieldTable<GameOver>& t) {
        t.Add("Title", &GameOver::Title)
            .Add("Button", &GameOver::Button)
            .Add("Star1Slot", &GameOver::Star1Slot)
            .Add("Star2Slot", &GameOver::Star2Slot)
            .Add("Star3Slot", &GameOver::Star3Slot)
            .Add("buttonFromY", &GameOver::buttonFromY)
            .Add("buttonToY", &GameOver::buttonToY);
    }

    void OnEnable() override;
};

}  // namespace Gameplay::GUI
