#pragma once
// The rate-this-game dialog drawn as a panel: the dialog layer decides when
// it is up (the screen manager shows this panel then); its three buttons
// give the player's answer back to it.
#include "platform/core/Component.h"

namespace Gameplay::GUI {

class RateDialogPanel : public platform::Component {
    BREAKIN_COMPONENT(RateDialogPanel)
public:
    static void Methods(platform::MethodTable<RateDialogPanel>& m) {
        m.Add("Rate", &RateDialogPanel::Rate)
            .Add("Later", &RateDialogPanel::Later)
            .Add("Never", &RateDialogPanel::Never);
    }

    void Rate();
    void Later();
    void Never();
};

}  // namespace Gameplay::GUI
