#pragma once
// The grinder's disc: spins about its local y axis while working and spins
// down over timeStop seconds when stopped. A start during the spin-down
// brings back full speed at once.
#include "platform/core/Component.h"

namespace Gameplay::Tools {

class WindMillRotate : public platform::Component {
    BREAKIN_COMPONENT(WindMillRotate)
public:
    float speed = 720;      // degrees per second; scene-set
    float timeStop = 0.5f;  // seconds to spin down; scene-set
    float curSpeed = 0;
    bool isRotate = false;
    bool isStop = false;

    static void Fields(platform::FieldTable<WindMillRotate>& t) {
        t.Add("speed", &WindMillRotate::speed).Add("timeStop", &WindMillRotate::timeStop);
    }

    void StartRotate();
    void StopRotate();

    void Update() override;
};

}  // namespace Gameplay::Tools
