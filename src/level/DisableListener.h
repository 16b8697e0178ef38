#pragma once
// Tells an activator when the object it sits on is switched off (a breakable
// view broken by the player). Added at run time by the activators that watch
// an object.
#include "level/BaseActivator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Gameplay::Game {

class DisableListener : public platform::Component {
    BREAKIN_COMPONENT(DisableListener)
public:
    platform::Ref<BaseActivator> activator;

    static void Fields(platform::FieldTable<DisableListener>& t) {
        t.Add("activator", &DisableListener::activator);
    }

    void Init(BaseActivator* a) { activator = a; }
    void OnDisable() override;
};

}  // namespace Gameplay::Game
