#pragma once
// A stage activator that is a lock (the code lock, the dial lock): started
// when the camera arrives at its stage, and telling the HUD which kind it is.
#include "level/BaseActivator.h"

namespace Gameplay::Game {

class LockActivator : public BaseActivator {
public:
    virtual void Activate() {}
    // 1 for a code lock, 0 for a dial lock.
    virtual int LockType() const { return 0; }
};

}  // namespace Gameplay::Game
