#pragma once
// An electric fence: the tool's detector touching its trigger calls the
// police, unless the C4 charge was used on the stage.
#include "level/StageAlarm.h"
#include "platform/core/Reflection.h"

namespace Gameplay::Traps {

class ElectroAlarm : public Game::StageAlarm {
    BREAKIN_COMPONENT(ElectroAlarm)
public:
    static void Fields(platform::FieldTable<ElectroAlarm>&) {}

    void OnTriggerEnter(platform::Collider& other) override;
    void SetStageActive(bool on) override;
};

}  // namespace Gameplay::Traps
