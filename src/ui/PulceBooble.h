#pragma once
// A bubble's endless pulse to 1.25 times its scale and back, 0.25 s each way.
#include "platform/core/Component.h"

namespace Gameplay::GUI {

class PulceBooble : public platform::Component {
    BREAKIN_COMPONENT(PulceBooble)
public:
    void Start() override;
};

}  // namespace Gameplay::GUI
