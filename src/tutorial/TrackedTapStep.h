#pragma once
// A step that keeps miming taps on one scene object as a given camera sees
// it, following it every frame; an interface button drawn over that
// camera's picture is followed where it is on the screen.
#include "platform/render/Camera.h"
#include "tutorial/TutorialRig.h"

namespace Gameplay::Tutorial {

class TrackedTapStep : public TutorialRig {
public:
    platform::Ref<platform::GameObject> Target;
    platform::Ref<platform::Camera> collCam;

    void Activate();
    void Update() override;

private:
    void Pulse();
    void Follow();
};

}  // namespace Gameplay::Tutorial
