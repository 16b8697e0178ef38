#pragma once
// The alarm light as the level flow sees it: the police countdown switches
// it on and off. The light itself is built above the level flow; the one
// made last is current.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Gameplay::Game {

class AlarmLightSwitch : public platform::Component {
public:
    static inline platform::Ref<AlarmLightSwitch> current;
    virtual void ActiveAlarm(bool on) { (void)on; }
};

}  // namespace Gameplay::Game
