#pragma once
// What a stage waits on: a breakable grid, a lock, an object held by bolts or
// ropes, a group. The stage logic polls IsDone every frame, the HUD shows
// GetProgress, and boosters or chained activators finish it from outside.
// The base itself never finishes: IsDone stays false, progress stays 0, and
// Done and ForceDone do nothing.
#include "platform/core/Component.h"

namespace Gameplay::Game {

class BaseActivator : public platform::Component {
    BREAKIN_COMPONENT(BaseActivator)
public:
    // True once finished; stays true from then on.
    virtual bool IsDone();
    // Finish now (a chained activator, a disable listener).
    virtual void Done();
    // 0 at the start, 1 at completion; may exceed 1.
    virtual float GetProgress();
    // Complete without the player's work (the C4 charge, the development
    // shortcut); IsDone must become true at once or within the next frames.
    virtual void ForceDone();
};

}  // namespace Gameplay::Game
