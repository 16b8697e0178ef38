#pragma once
// Spins its object endlessly about its own forward axis (fans, beacons).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Rotate : public platform::Component {
    BREAKIN_COMPONENT(Rotate)
public:
    float rotateSpeed = 360;  // degrees per second
    platform::Vec3 _rotate{0};

    static void Fields(platform::FieldTable<Rotate>& t) {
        t.Add("rotateSpeed", &Rotate::rotateSpeed);
    }

    void Start() override;
    void Update() override;

private:
    // Frame time smoothed over recent frames, so a single slow frame does
    // not make the spin jump.
    float smoothDelta_ = -1;
};
