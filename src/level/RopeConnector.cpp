/*
 * Overrides the connector's hit so that a single call, whatever its arguments, frees the item; an
 * inactive connector ignores hits.
 */
#include "level/RopeConnector.h"

#include "platform/core/GameObject.h"

namespace Gameplay::Game {

void RopeConnector::Hit(float, float) {
    if (!gameObject().activeInHierarchy()) return;
    if (platform::Rope* r = binding.Get()) r->SetEnabled(false);
    if (platform::Collider* c = itemCollider.Get()) c->SetEnabled(true);
}

}  // namespace Gameplay::Game

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::RopeConnector)
