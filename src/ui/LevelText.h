#pragma once
// The HUD's level label: "LEVEL " and the number of the level being played.
#include "platform/core/Component.h"

namespace Gameplay::GUI {

class LevelText : public platform::Component {
    BREAKIN_COMPONENT(LevelText)
public:
    // The catalogue's place, 1-based: unlike the stored "Level", which also
    // grows when a won level is played again, it names the level on screen.
    static int ShownLevelNumber();

    void OnEnable() override;
    void Update() override;
};

}  // namespace Gameplay::GUI
