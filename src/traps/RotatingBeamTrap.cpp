/*
 * Turns its own transform and shuts down the objects in MyBeams in one of two ways. Deactivate
 * starts a blink-out that Update runs until it destroys the beams, while the turning may go on.
 * TurnOff stops the turning and starts one endless Flicker sequence per beam. If Deactivate
 * follows TurnOff, it stops those sequences first, so the blink alone drives the beams.
 */
#include "traps/RotatingBeamTrap.h"

#include "foundation/Settings.h"
#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Traps::RotatingBeamTrap)

namespace Gameplay::Traps {

namespace {
float BlinkStep() {
    Settings* s = Settings::Instance.Get();
    return s ? s->timeLaserBlick : 0.3f;
}
}  // namespace

// clockwise is the sign of the turn about local z. At RotationSpeed 30 and a frame of 0.02 s the
// step is -0.6 degrees, or 0.6 when IsClockwise is unset.
void RotatingBeamTrap::Start() {
    if (!IsClockwise) clockwise = 1;
}

void RotatingBeamTrap::Update() {
    GameManager* gm = GameManager::Instance.Get();
    if (gm && gm->IsStarting()) isRotating = true;
    if (isRotating) {
        const float deg = clockwise * RotationSpeed * platform::Time::deltaTime();
        transform().SetLocalRotation(transform().localRotation() *
                                     glm::angleAxis(glm::radians(deg), platform::Vec3(0, 0, 1)));
    }
    if (!isDeactivate) return;
    timeBlick -= platform::Time::deltaTime();
    if (timeBlick <= 0) {
        for (auto& ref : MyBeams)
            if (platform::GameObject* b = ref.Get()) platform::Engine::Get().Destroy(b);
        // isDeactivate stays set, so later frames come here again and find an empty list.
        MyBeams.clear();
        return;
    }
    curTimeblick -= platform::Time::deltaTime();
    if (curTimeblick <= 0) {
        curTimeblick = BlinkStep();
        stateBlick = !stateBlick;
        for (auto& ref : MyBeams)
            if (platform::GameObject* b = ref.Get()) b->SetActive(stateBlick);
    }
}

void RotatingBeamTrap::SetBeamColliders(platform::GameObject& beam, bool on) {
    for (platform::Collider* c : beam.GetComponentsInChildren<platform::Collider>(true))
        c->SetEnabled(on);
}

void RotatingBeamTrap::Deactivate() {
    platform::Sequences::StopAll(this);
    isDeactivate = true;
    for (auto& ref : MyBeams)
        if (platform::GameObject* b = ref.Get()) {
            // Hiding the beam is not enough: the blink makes it active again, and it must not
            // touch anything then.
            SetBeamColliders(*b, false);
            b->SetActive(false);
        }
    Settings* s = Settings::Instance.Get();
    timeBlick = s ? s->timeAllLaserBlick : 2.f;
    curTimeblick = BlinkStep();
    stateBlick = false;
}

void RotatingBeamTrap::Activate(bool on) {
    // Hidden beams are switched off whole, so no touch zone of a stage that
    // is not current can call the police.
    for (auto& ref : MyBeams)
        if (platform::GameObject* b = ref.Get()) b->SetActive(on);
}

void RotatingBeamTrap::TurnOff() {
    isRotating = false;
    // Only the first call starts the sequences; otherwise a beam would get several Flickers at
    // once.
    if (turnedOff_) return;
    turnedOff_ = true;
    for (auto& ref : MyBeams) {
        platform::GameObject* b = ref.Get();
        if (!b) continue;
        SetBeamColliders(*b, false);
        platform::Sequences::Start(this, Flicker(ref));
    }
}

platform::Sequence RotatingBeamTrap::Flicker(platform::Ref<platform::GameObject> beam) {
    // Each beam flickers on its own until it is gone; it touches nothing but
    // itself, so a blink-out clearing the beam list meanwhile is harmless.
    while (beam) {
        co_await platform::Seconds{platform::Random::Range(0.f, 0.1f)};
        platform::GameObject* b = beam.Get();
        // The beam may have been destroyed during the wait, so it is looked up again before use.
        if (!b || b->IsDestroying()) co_return;
        b->SetActive(platform::Random::value() > 0.5f);
    }
}

}  // namespace Gameplay::Traps
