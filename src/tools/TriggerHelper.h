#pragma once
// Forwards the contacts of a collider below the laser head (the beam's tip)
// to the laser. The collider needs a body of its own (a kinematic Rigidbody
// on the same object): contacts of a collider that belongs to the laser's
// body would reach the laser directly as well, and burn twice.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "tools/LaserTool.h"

namespace Gameplay {

class TriggerHelper : public platform::Component {
    BREAKIN_COMPONENT(TriggerHelper)
public:
    platform::Ref<Tools::LaserTool> MyLaserObject;  // scene-set

    static void Fields(platform::FieldTable<TriggerHelper>& t) {
        t.Add("MyLaserObject", &TriggerHelper::MyLaserObject);
    }

    void OnTriggerStay(platform::Collider& other) override;
};

}  // namespace Gameplay
