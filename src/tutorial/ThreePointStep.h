#pragma once
// A step that tours three things of the level in turn, miming a tap on each,
// then goes back where it started and begins again.
#include <array>
#include <string>

#include "platform/render/Camera.h"
#include "tutorial/TutorialRig.h"

namespace Gameplay::Tutorial {

class ThreePointStep : public TutorialRig {
public:
    platform::Ref<platform::GameObject> tut1, tut2, tut3;
    platform::Vec3 tut1Pos{0}, tut2Pos{0}, tut3Pos{0};
    platform::Vec3 initPos{0};
    platform::Ref<platform::Camera> mainCam;

    void Activate();

protected:
    virtual std::array<std::string, 3> Names() const = 0;
    bool EndsOnPress() const override { return true; }

private:
    void Loop();
    void MoveToPoint(int i);
    platform::Vec3 ScreenOf(const platform::Vec3& world) const;
};

}  // namespace Gameplay::Tutorial
