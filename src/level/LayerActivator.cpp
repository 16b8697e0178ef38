/*
 * Activates whichever of a stage's two locks are set; an empty reference is skipped.
 */
#include "level/LayerActivator.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::LayerActivator)

namespace Gameplay::Game {

void LayerActivator::Active() {
    if (LockActivator* l = limbLock.Get()) l->Activate();
    if (LockActivator* l = digitalLock.Get()) l->Activate();
}

}  // namespace Gameplay::Game
