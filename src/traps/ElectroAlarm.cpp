/*
 * Raises the alarm when a detector collider enters the trigger, unless the C4 booster is in use.
 * It remembers nothing between touches, so each new entry calls the police again.
 */
#include "traps/ElectroAlarm.h"

#include "feedback/GameFeedback.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "traps/TrapRules.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Traps::ElectroAlarm)

namespace Gameplay::Traps {

void ElectroAlarm::OnTriggerEnter(platform::Collider& other) {
    if (!TrapRules::IsDetector(other) || TrapRules::IsUseBoosterC4()) return;
    platform::Log::Info("Alarm!");
    GameFeedback::ElectroAlarmTouched();
    TrapRules::Police();
}

void ElectroAlarm::SetStageActive(bool on) {
    gameObject().SetActive(on);
}

}  // namespace Gameplay::Traps
