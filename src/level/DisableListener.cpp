#include "level/DisableListener.h"

#include "platform/core/GameObject.h"

namespace Gameplay::Game {

void DisableListener::OnDisable() {
    // Destroying the watched object (a view replaced by its next part, a
    // level torn down) is not the switch-off the activator waits for.
    if (IsDestroying() || gameObject().IsDestroying()) return;
    if (gameObject().activeInHierarchy()) return;  // only the listener disabled
    if (BaseActivator* a = activator.Get()) a->Done();
}

}  // namespace Gameplay::Game

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::DisableListener)
