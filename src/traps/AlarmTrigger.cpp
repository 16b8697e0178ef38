/*
 * Reacts to a collider entering the zone: once the detector and booster checks pass, it raises the
 * police and halts the linked trap. Without a linked trap the police still come.
 */
#include "traps/AlarmTrigger.h"

#include "traps/RotatingBeamTrap.h"
#include "traps/TrapRules.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Traps::AlarmTrigger)

namespace Gameplay::Traps {

void AlarmTrigger::Fields(platform::FieldTable<AlarmTrigger>& t) {
    t.Add("MyBase", &AlarmTrigger::MyBase);
}

void AlarmTrigger::OnTriggerEnter(platform::Collider& other) {
    if (!TrapRules::IsDetector(other) || TrapRules::IsUseBoosterC4()) return;
    TrapRules::Police();
    if (RotatingBeamTrap* base = MyBase.Get()) base->isRotating = false;
}

}  // namespace Gameplay::Traps
