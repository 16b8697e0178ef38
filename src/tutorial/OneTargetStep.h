#pragma once
// A step that goes from its resting place to one target on the screen and
// mimes a tap there, over and over.
#include "tutorial/TutorialRig.h"

namespace Gameplay::Tutorial {

class OneTargetStep : public TutorialRig {
public:
    platform::Vec3 initPos{0};
    platform::Vec3 targetPos{0};

    // `target` is a screen point (an interface element's world position).
    void Activate(const platform::Vec3& target);

private:
    void Loop();
};

}  // namespace Gameplay::Tutorial
