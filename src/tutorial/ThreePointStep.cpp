#include "tutorial/ThreePointStep.h"

#include "platform/core/Engine.h"

namespace Gameplay::Tutorial {

using platform::GameObject;
using platform::Tween;
using platform::Vec3;

void ThreePointStep::Activate() {
    if (isActive) return;
    mainCam = platform::Camera::main();
    initPos = RigPosition();
    isActive = true;
    const auto names = Names();
    platform::Ref<GameObject>* refs[3] = {&tut1, &tut2, &tut3};
    Vec3* poses[3] = {&tut1Pos, &tut2Pos, &tut3Pos};
    for (int i = 0; i < 3; ++i) {
        // A name the scene lacks leaves its point empty: the hand skips it.
        GameObject* go = platform::Engine::Get().Find(names[static_cast<size_t>(i)]);
        *refs[i] = go;
        if (go) *poses[i] = go->transform().position();
    }
    // A level without the named pieces gets no hand pointing at nothing.
    if (!tut1.Get() && !tut2.Get() && !tut3.Get()) {
        deactivated_ = true;
        return;
    }
    platform::Ref<ThreePointStep> self = this;
    Tween::Value(&gameObject(), 0, 1, 1.5f, [](float) {}).SetOnComplete([self] {
        ThreePointStep* s = self.Get();
        if (!s || !s->isActive || s->deactivated_) return;
        s->ShowHand();
        s->Loop();
    });
}

Vec3 ThreePointStep::ScreenOf(const Vec3& world) const {
    const platform::Camera* cam = mainCam.Get();
    return cam ? cam->WorldToScreenPoint(world) : initPos;
}

void ThreePointStep::Loop() {
    MoveToPoint(0);
}

// Point i of 0..2 is a piece, 3 is the resting place; each arrival but the
// first waits half a second after the tap before moving on.
void ThreePointStep::MoveToPoint(int i) {
    const platform::Ref<GameObject>* refs[3] = {&tut1, &tut2, &tut3};
    const Vec3 poses[3] = {tut1Pos, tut2Pos, tut3Pos};
    while (i < 3 && !refs[i]->Get() && poses[i] == Vec3(0))
        ++i;
    platform::Ref<ThreePointStep> self = this;
    if (i >= 3) {
        MoveTo(initPos, 0.5f).SetDelay(0.5f).SetOnComplete([self] {
            if (ThreePointStep* s = self.Get()) s->Loop();
        });
        return;
    }
    auto move = MoveTo(ScreenOf(poses[i]), 0.5f);
    if (i > 0) move.SetDelay(0.5f);
    move.SetOnComplete([self, i] {
        ThreePointStep* s = self.Get();
        if (!s) return;
        s->TapPulse();
        s->MoveToPoint(i + 1);
    });
}

}  // namespace Gameplay::Tutorial
