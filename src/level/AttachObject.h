#pragma once
// Keeps its object on a target without being its child: after every frame's
// updates it takes the target's world position and rotation.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Gameplay::Game {

class AttachObject : public platform::Component {
    BREAKIN_COMPONENT(AttachObject)
public:
    platform::Ref<platform::GameObject> target;

    static void Fields(platform::FieldTable<AttachObject>& t) {
        t.Add("target", &AttachObject::target);
    }

    void LateUpdate() override;
};

}  // namespace Gameplay::Game
