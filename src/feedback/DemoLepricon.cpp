/*
 * Runs a timed sequence that ends by storing a laser skin and selecting the laser. Update triggers
 * it by key or after enough play time, StartRemote flies the remote in, and Arrived chains the
 * delayed steps. The effects on the level and tools go through callbacks shared by all instances,
 * and an empty one is skipped.
 */
#include "feedback/DemoLepricon.h"

#include "foundation/Store.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"

BREAKIN_REGISTER_COMPONENT(DemoLepricon)

using platform::GameObject;
using platform::Tween;

DemoLepricon::Links& DemoLepricon::links() {
    static Links l;
    return l;
}

void DemoLepricon::Update() {
    if (platform::Input::GetKeyDown(platform::Key::Z)) StartRemote();
    if (timeStart < 0 || autoStarted_) return;
    auto& playing = links().isPlaying;
    // Time out of play is not counted, but what has already been gathered is kept.
    if (playing && !playing()) return;
    playTime_ += platform::Time::deltaTime();
    if (playTime_ < timeStart) return;
    // Set even if the remote is already running from the key, so the automatic start is used up
    // either way.
    autoStarted_ = true;
    StartRemote();
}

void DemoLepricon::StartRemote() {
    if (running_) return;
    running_ = true;
    GameObject* r = remote.Get();
    GameObject* target = remoteTarget.Get();
    // With no remote or no target only the flight is left out; the later steps still run.
    if (!r || !target) {
        Arrived();
        return;
    }
    r->SetActive(true);
    platform::Ref<DemoLepricon> self = this;
    Tween::Move(r, target->transform().position(), timeRemoteMove).SetOnComplete([self] {
        if (DemoLepricon* d = self.Get()) d->Arrived();
    });
}

void DemoLepricon::Arrived() {
    platform::Ref<DemoLepricon> self = this;
    Tween::DelayedCall(&gameObject(), timeRemoteOn, [self] {
        DemoLepricon* d = self.Get();
        if (!d) return;
        if (platform::MeshRenderer* button = d->remoteButton.Get())
            if (d->remoteButtonMaterial) button->SetSharedMaterial(d->remoteButtonMaterial);
        Tween::DelayedCall(&d->gameObject(), d->timeLaserOff, [self] {
            DemoLepricon* d = self.Get();
            if (!d) return;
            if (auto& off = links().laserDeactivate) off();
            Tween::DelayedCall(&d->gameObject(), d->timeOutterOn, [self] {
                DemoLepricon* d = self.Get();
                if (!d) return;
                // Stored before the selection, so that a tool reading the skin when selected finds
                // the new one.
                Common::Store::Get().SetInt("skin_Laser", kLaserSkin);
                if (auto& select = links().selectLaser) select();
                // From here the key can start the sequence again.
                d->running_ = false;
            });
        });
    });
}
