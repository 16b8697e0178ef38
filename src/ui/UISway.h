#pragma once
// A tutorial arrow's endless sway between its place and that place plus
// Settings.offsetTutorialArrow, Settings.timeMoveTutorialArrow s each way.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Gameplay::GUI {

class UISway : public platform::Component {
    BREAKIN_COMPONENT(UISway)
public:
    platform::Vec3 startPos{0};
    platform::Vec3 endPos{0};

    void Start() override;
};

}  // namespace Gameplay::GUI
