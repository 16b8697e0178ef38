#pragma once
// A touch zone of a rotating beam trap (on each beam): the tool's detector
// entering it calls the police and stops the cross where it is, unless the
// C4 charge was used on the stage.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace Gameplay::Traps {

class RotatingBeamTrap;

class AlarmTrigger : public platform::Component {
    BREAKIN_COMPONENT(AlarmTrigger)
public:
    platform::Ref<RotatingBeamTrap> MyBase;

    static void Fields(platform::FieldTable<AlarmTrigger>& t);

    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace Gameplay::Traps
