/*
 * Turns Pointer every frame and judges a tap by LastSector, which the sectors set as the needle
 * passes over them. Activate starts the needle, Press counts and judges the tap, and Update opens
 * the lock on the frame after the last good one. Success and failure both end in Done, so isDone
 * does not tell them apart.
 */
#include "traps/LimbLock.h"

#include "feedback/GameFeedback.h"
#include "foundation/Settings.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/UI.h"
#include "traps/LimbSector.h"
#include "traps/LockOpening.h"
#include "traps/TrapRules.h"

BREAKIN_REGISTER_COMPONENT(LimbLock)

using Gameplay::Traps::LockOpening;

// Activating a running lock again resets the speed but keeps the taps already counted.
void LimbLock::Activate() {
    if (isDone) return;
    isActive = true;
    Gameplay::Settings* s = Gameplay::Settings::Instance.Get();
    currentSpeed = s ? s->LimbLockBaseSpeed : 10.f;
}

void LimbLock::Press() {
    LimbSector* sector = LastSector.Get();
    // Before the needle has been over any sector there is nothing to judge:
    // the tap is not counted.
    if (!sector) return;
    Gameplay::Settings* s = Gameplay::Settings::Instance.Get();
    if (currentIteration < Iterations) {
        ++currentIteration;
        // The sign flips and the size grows: from 10 with a factor of 1.5 the speed goes to -15,
        // then 22.5.
        currentSpeed = -(currentSpeed * (s ? s->LimbLockSpeedMultiplier : 1.5f));
    }
    if (!sector->isGreen) {
        sector->BlinkError();
        OnFailed();
        return;
    }
    // A second tap on this sector will now fail. The disabled material must be set before Blink,
    // which remembers the current material as the one to return to.
    sector->isGreen = false;
    if (s) sector->SetMaterial(s->DisabledSectorMaterial);
    sector->Blink();
}

void LimbLock::Update() {
    if (isDone) return;
    if (currentIteration == Iterations && isActive) {
        isActive = false;
        Done();
        platform::Log::Info("LimbLock completed");
        Gameplay::GameFeedback::LockOpened();
        return;
    }
    // MouseInputUIBlocker.BlockedByUI joins the interface test with the screens.
    if (isActive && platform::Input::PointerDown() && !platform::ui::UI::IsPointerOverUI()) Press();
    if (isDone) return;
    if (isActive)
        if (platform::GameObject* p = Pointer.Get())
            p->transform().SetLocalRotation(
                p->transform().localRotation() *
                glm::angleAxis(glm::radians(currentSpeed * platform::Time::deltaTime()),
                               platform::Vec3(0, 0, 1)));
    if (platform::Input::GetKeyDown(platform::Key::Q)) Activate();
}

void LimbLock::OnFailed() {
    Gameplay::GameFeedback::LockFailed();
    Gameplay::Traps::TrapRules::Police();
    isActive = false;
    platform::Log::Info("LimbLock failed");
    Done();
}

void LimbLock::OnWon() {
    Done();
    platform::Log::Info("LimbLock completed");
}

// May be called again: dropped_ is passed by reference and keeps the lock from falling twice.
void LimbLock::Done() {
    isDone = true;
    isActive = false;
    LockOpening::Open(gameObject(), dropObjects, activatedObject.Get(), dropped_);
}

float LimbLock::GetProgress() {
    if (isDone) return 1.f;
    return Iterations > 0 ? static_cast<float>(currentIteration) / Iterations : 0.f;
}
