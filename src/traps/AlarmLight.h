#pragma once
// The room's alarm light: while the police countdown runs it fades from its
// normal colour to startColor, then pulses between startColor and endColor,
// one fade per 1 / speed seconds; switched off, it fades back to normal.
#include "level/AlarmLightSwitch.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace platform {
class Light;
}

namespace Gameplay::Game {

class AlarmLight : public AlarmLightSwitch {
    BREAKIN_COMPONENT(AlarmLight)
public:
    static inline platform::Ref<AlarmLight> instance;

    platform::Color startColor{1, 0, 0, 1};
    platform::Color endColor{0.3f, 0, 0, 1};
    float speed = 1;

    platform::Color backColor;
    platform::Color defaultColor;
    bool isActive = false;
    bool isBack = false;
    platform::Ref<platform::Light> light;
    int32_t phase = 0;
    float t = 0;

    static void Fields(platform::FieldTable<AlarmLight>& f) {
        f.Add("startColor", &AlarmLight::startColor)
            .Add("endColor", &AlarmLight::endColor)
            .Add("speed", &AlarmLight::speed);
    }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void ActiveAlarm(bool on) override;

    platform::Color CurrentColor() const;
};

}  // namespace Gameplay::Game
