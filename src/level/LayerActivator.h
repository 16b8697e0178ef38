#pragma once
// On a stage's root: starts the stage's lock when the camera has arrived.
#include "level/LockActivator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace Gameplay::Game {

class LayerActivator : public platform::Component {
    BREAKIN_COMPONENT(LayerActivator)
public:
    platform::Ref<LockActivator> limbLock;
    platform::Ref<LockActivator> digitalLock;

    static void Fields(platform::FieldTable<LayerActivator>& t) {
        t.Add("limbLock", &LayerActivator::limbLock)
            .Add("digitalLock", &LayerActivator::digitalLock);
    }

    void Active();
};

}  // namespace Gameplay::Game
