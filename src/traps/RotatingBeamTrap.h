#pragma once
// A cross of beams turning about its own z axis. Its touch zones
// (AlarmTrigger, one per beam) call the police. The laser booster makes the
// beams blink out; the fall of the anchor holding the cross stops it and
// leaves its beams flickering, harmless.
#include <vector>

#include "level/StageAlarm.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/sequence/Sequence.h"

namespace Gameplay::Traps {

class RotatingBeamTrap : public Game::StageAlarm {
    BREAKIN_COMPONENT(RotatingBeamTrap)
public:
    std::vector<platform::Ref<platform::GameObject>> MyBeams;
    float RotationSpeed = 1;  // degrees per second
    bool IsClockwise = true;
    bool isRotating = true;
    int32_t clockwise = -1;
    float curTimeblick = 0;
    bool isDeactivate = false;
    bool stateBlick = false;
    float timeBlick = 0;

    static void Fields(platform::FieldTable<RotatingBeamTrap>& t) {
        t.Add("MyBeams", &RotatingBeamTrap::MyBeams)
            .Add("RotationSpeed", &RotatingBeamTrap::RotationSpeed)
            .Add("IsClockwise", &RotatingBeamTrap::IsClockwise)
            .Add("isRotating", &RotatingBeamTrap::isRotating);
    }

    void Start() override;
    void Update() override;

    void Deactivate() override;
    void Activate(bool on);
    void TurnOff() override;
    void SetStageActive(bool on) override { Activate(on); }

    // Degrees per second about local z while it turns (signed).
    float AngularSpeed() const { return isRotating ? clockwise * RotationSpeed : 0.f; }
    bool IsTurnedOff() const { return turnedOff_; }
    // Whether a beam still collides (not off, not blinking out).
    bool IsLive() const { return !turnedOff_ && !isDeactivate; }

private:
    void SetBeamColliders(platform::GameObject& beam, bool on);
    platform::Sequence Flicker(platform::Ref<platform::GameObject> beam);

    bool turnedOff_ = false;
};

}  // namespace Gameplay::Traps
