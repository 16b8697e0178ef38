/*
 * Gives neutral answers for subclasses to override, so an activator that overrides nothing keeps
 * its poller waiting.
 */
#include "level/BaseActivator.h"

namespace Gameplay::Game {

bool BaseActivator::IsDone() {
    return false;
}
void BaseActivator::Done() {}
float BaseActivator::GetProgress() {
    return 0.f;
}
void BaseActivator::ForceDone() {}

}  // namespace Gameplay::Game

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::BaseActivator)
