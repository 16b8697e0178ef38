#include "tutorial/TrackedTapStep.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace Gameplay::Tutorial {

using platform::GameObject;

void TrackedTapStep::Activate() {
    if (isActive) return;
    GameObject* camObj = platform::Engine::Get().Find("CameraCollection");
    collCam = camObj ? camObj->GetComponent<platform::Camera>() : nullptr;
    Target = platform::Engine::Get().Find("ButtonGetSafeMoney");
    isActive = true;
    // Without the button or its camera there is nothing to point at: a hand
    // tapping an empty spot would only mislead.
    if (!Target.Get() || !collCam.Get()) {
        deactivated_ = true;
        return;
    }
    Follow();
    ShowHand();
    Pulse();
}

void TrackedTapStep::Pulse() {
    platform::Ref<TrackedTapStep> self = this;
    TapPulse([self] {
        if (TrackedTapStep* s = self.Get()) s->Pulse();
    });
}

void TrackedTapStep::Follow() {
    const GameObject* target = Target.Get();
    const platform::Camera* cam = collCam.Get();
    if (!target || !cam) return;
    // A button drawn over the camera's picture is on the screen already; a
    // thing in the lair is where the camera sees it.
    if (auto* rect = Target->GetComponent<platform::ui::RectTransform>()) {
        const platform::Vec2 at = rect->ScreenRect().center();
        SetRigPosition(platform::Vec3(at, 0));
    } else {
        SetRigPosition(cam->WorldToScreenPoint(target->transform().position()));
    }
}

void TrackedTapStep::Update() {
    TutorialRig::Update();
    if (isActive && !deactivated_) Follow();
}

}  // namespace Gameplay::Tutorial
