#pragma once
// A tutorial glow's endless pulse to Settings.scaleGlowTutorial and back,
// Settings.timeScaleGlowTutorial s each way.
#include "platform/core/Component.h"

namespace Gameplay::GUI {

class UIPulce : public platform::Component {
    BREAKIN_COMPONENT(UIPulce)
public:
    void Start() override;
};

}  // namespace Gameplay::GUI
