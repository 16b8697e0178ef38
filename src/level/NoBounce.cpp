/*
 * Start caches the body and FixedUpdate clips its upward velocity, so falling and sliding go on
 * unchanged; without a Rigidbody the step does nothing.
 */
#include "level/NoBounce.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::NoBounce)

namespace Gameplay::Game {

void NoBounce::Start() {
    rb = gameObject().GetComponent<platform::Rigidbody>();
}

void NoBounce::FixedUpdate() {
    platform::Rigidbody* body = rb.Get();
    if (!body) return;
    platform::Vec3 v = body->velocity();
    if (v.y > 0) body->SetVelocity({v.x, 0, v.z});
}

}  // namespace Gameplay::Game
