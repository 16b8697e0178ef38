/*
 * Forwards one stroke with dt fixed at 1, so frame time never scales it.
 */
#include "level/ConnectorActivator.h"

namespace Gameplay::Game {

void ConnectorActivator::Hit(float cuttersPower) {
    if (Connector* c = connector.Get()) c->Hit(1.f, cuttersPower);
}

}  // namespace Gameplay::Game

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::ConnectorActivator)
