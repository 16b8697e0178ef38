#pragma once
// Turns its object about x by `speed` and about z by `speedZ` degrees per
// second of real time, so it keeps turning while the game is slowed.
#include "platform/core/Component.h"

namespace Common::RTHelper {

class RotateTransform : public platform::Component {
    BREAKIN_COMPONENT(RotateTransform)
public:
    float speed = 10;
    float speedZ = 0;

    static void Fields(platform::FieldTable<RotateTransform>& t) {
        t.Add("speed", &RotateTransform::speed).Add("speedZ", &RotateTransform::speedZ);
    }

    void Update() override;
};

}  // namespace Common::RTHelper
