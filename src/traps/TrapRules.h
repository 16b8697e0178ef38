#pragma once
// What every trap asks before it calls the police: is the touching collider
// the tool's alarm detector, is a tutorial running, was the C4 charge used on
// the current stage; and the call itself.
#include "platform/physics/Collider.h"

namespace Gameplay::Traps {

class TrapRules {
public:
    static bool IsDetector(const platform::Collider& other);
    static bool IsTutorial();
    static bool IsUseBoosterC4();
    static void Police();
    // The "AlarmDetector" layer as a mask.
    static uint32_t DetectorMask();
};

}  // namespace Gameplay::Traps
