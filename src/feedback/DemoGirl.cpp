/*
 * Plays a fixed sequence as a chain of delayed calls and tweens, each step scheduling the next.
 * Activate brings in the cutter, Cut frees the girl, and Landed ends the run, while MoveCamera
 * goes its own way beside the fall. Missing scene objects shorten the sequence but don't stop it.
 * With the default times and all objects set, the cut comes at 2.5 seconds, the fall starts at 3,
 * and the claps come at 5.
 */
#include "feedback/DemoGirl.h"

#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"

BREAKIN_REGISTER_COMPONENT(DemoGirl)

using platform::GameObject;
using platform::Tween;

namespace {
void Show(platform::Ref<GameObject>& ref, bool on) {
    if (GameObject* go = ref.Get()) go->SetActive(on);
}
void Trigger(platform::Ref<platform::Animator>& ref, const char* name) {
    if (platform::Animator* a = ref.Get()) a->SetTrigger(name);
}
}  // namespace

void DemoGirl::Start() {
    if (!animator) animator = gameObject().GetComponent<platform::Animator>();
}

void DemoGirl::Activate() {
    if (running_ || finished_) return;
    running_ = true;
    // Looked up here as well, so that Activate also works before Start has run.
    if (!animator) animator = gameObject().GetComponent<platform::Animator>();
    Show(booble, true);
    platform::Ref<DemoGirl> self = this;
    Tween::DelayedCall(&gameObject(), timeBoltShow, [self] {
        DemoGirl* g = self.Get();
        if (!g) return;
        Show(g->boltcutter, true);
        Tween::DelayedCall(&g->gameObject(), g->timeBoltStartMove, [self] {
            // Each step resolves its references anew, because the objects may have gone during the
            // wait.
            DemoGirl* g = self.Get();
            GameObject* cutter = g ? g->boltcutter.Get() : nullptr;
            GameObject* target = g ? g->boltTarget.Get() : nullptr;
            // Without a cutter or a target there is no flight to wait for, so the cut follows at
            // once.
            if (!cutter || !target) {
                if (g) g->Cut();
                return;
            }
            Tween::Move(cutter, target->transform().position(), g->timeBoltMove)
                .SetOnComplete([self] {
                    if (DemoGirl* g = self.Get()) g->Cut();
                });
        });
    });
}

void DemoGirl::Cut() {
    Trigger(boltanimator, "start");
    Show(boltcutterEffect, true);
    platform::Ref<DemoGirl> self = this;
    Tween::DelayedCall(&gameObject(), timeHideChain, [self] {
        DemoGirl* g = self.Get();
        if (!g) return;
        Show(g->booble, false);
        Show(g->boltcutter, false);
        Show(g->chain, false);
        Trigger(g->animator, "fall");
        if (GameObject* target = g->girlTarget.Get())
            Tween::Move(&g->gameObject(), target->transform().position(), g->timeFall)
                .SetOnComplete([self] {
                    if (DemoGirl* g = self.Get()) g->Landed();
                });
        else
            g->Landed();
        // Counted from the moment the chain disappears, not from the landing: with the default 0
        // the camera sets off together with the fall.
        Tween::DelayedCall(&g->gameObject(), g->timeDelayCamera, [self] {
            if (DemoGirl* g = self.Get()) g->MoveCamera();
        });
    });
}

void DemoGirl::MoveCamera() {
    platform::Camera* cam = platform::Camera::main();
    GameObject* pose = finalCamera.Get();
    if (!cam || !pose) return;
    // Whatever still moves the camera (the reward area's move) gives way.
    Tween::Cancel(&cam->gameObject());
    Tween::Move(&cam->gameObject(), pose->transform().position(), timeMoveCamera);
    Tween::Rotate(&cam->gameObject(), pose->transform().eulerAngles(), timeMoveCamera);
}

void DemoGirl::Landed() {
    platform::Ref<DemoGirl> self = this;
    Tween::DelayedCall(&gameObject(), timeClaps, [self] {
        DemoGirl* g = self.Get();
        if (!g) return;
        Trigger(g->animator, "claps");
        Show(g->demoEffect, true);
        // Both flags change together, so Activate stays blocked from its first call onwards.
        g->running_ = false;
        g->finished_ = true;
    });
}
