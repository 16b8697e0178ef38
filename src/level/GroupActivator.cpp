/*
 * Ends the group once: isDone is set before the items move and the objects go off, so a repeated
 * Done changes nothing.
 */
#include "level/GroupActivator.h"

namespace Gameplay::Game {

bool GroupActivator::IsDone() {
    return isDone;
}

void GroupActivator::Done() {
    Activate();
}

void GroupActivator::ForceDone() {
    ActivatedObject::ForceDone();
}

void GroupActivator::Activate() {
    if (isDone) return;
    isDone = true;
    MoveItemsToLayer();
    DisableObjects();
}

}  // namespace Gameplay::Game

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::GroupActivator)
