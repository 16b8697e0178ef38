/*
 * In LateUpdate, copies the target's world position and rotation onto this object, which stays put
 * without a target.
 */
#include "level/AttachObject.h"

namespace Gameplay::Game {

void AttachObject::LateUpdate() {
    platform::GameObject* t = target.Get();
    if (!t) return;
    transform().SetPositionAndRotation(t->transform().position(), t->transform().rotation());
}

}  // namespace Gameplay::Game

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::AttachObject)
