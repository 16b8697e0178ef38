#pragma once
// What the level flow needs of a stage's traps (the laser alarms, electric
// fences and rotating beams built on top of the level flow): switching them
// with their stage, the laser booster's switch-off, and a rotating beam's
// stop when the anchor that holds it falls. Each kind does what fits it;
// the base does nothing.
#include "platform/core/Component.h"

namespace Gameplay::Game {

class StageAlarm : public platform::Component {
public:
    // The stage became current (on) or left (off).
    virtual void SetStageActive(bool on) { (void)on; }
    // The laser booster or a bribe: switched off for good, blinking out.
    virtual void Deactivate() {}
    // The anchor holding this trap fell.
    virtual void TurnOff() {}
};

}  // namespace Gameplay::Game
