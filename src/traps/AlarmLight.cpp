/*
 * Drives one light's colour through two kinds of fade that share the timer t. ActiveAlarm restarts
 * t and sets isActive and isBack so that one excludes the other; Update then advances whichever is
 * on. Awake has to read the light's colour first, since both fades use it as the normal one.
 */
#include "traps/AlarmLight.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::AlarmLight)

namespace Gameplay::Game {

void AlarmLight::Awake() {
    instance = this;
    current = this;
    light = gameObject().GetComponent<platform::Light>();
    if (platform::Light* l = light.Get()) defaultColor = l->color;
}

void AlarmLight::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
    if (current.Get() == this) current = nullptr;
}

platform::Color AlarmLight::CurrentColor() const {
    const platform::Light* l = light.Get();
    return l ? l->color : defaultColor;
}

void AlarmLight::ActiveAlarm(bool on) {
    t = 0;
    isActive = on;
    if (on) {
        phase = 0;
        // A fade back still running would blend into the pulse.
        isBack = false;
    } else {
        phase = 3;
        isBack = true;
        // Starting from the colour on show avoids a jump when the pulse is cut off midway.
        backColor = CurrentColor();
    }
}

void AlarmLight::Update() {
    platform::Light* l = light.Get();
    const float dt = platform::Time::deltaTime();
    if (isActive) {
        const float next = t + speed * dt;
        t = std::min(next, 1.f);
        // Phase 0 runs once, from normal to startColor; after it 1 and 2 alternate, giving 0, 1,
        // 2, 1, 2.
        platform::Color from = defaultColor, to = startColor;
        if (phase == 1) {
            from = startColor;
            to = endColor;
        } else if (phase == 2) {
            from = endColor;
            to = startColor;
        }
        if (l) l->color = platform::Lerp(from, to, t);
        if (next >= 1) {
            phase = phase == 1 ? 2 : 1;
            t = 0;
        }
    }
    if (isBack) {
        const float next = t + speed * dt;
        t = std::min(next, 1.f);
        if (l) l->color = platform::Lerp(backColor, defaultColor, t);
        if (next >= 1) isBack = false;
    }
}

}  // namespace Gameplay::Game
