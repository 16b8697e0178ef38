/*
 * Forwards the six contact callbacks through one template, Relay, which pairs each callback's
 * scene hook with its code listener.
 */
#include "feedback/OnCollisionEvent.h"

BREAKIN_REGISTER_COMPONENT(OnCollisionEvent)

namespace {
// Arg deduces as a const Collision for collisions and as a plain Collider for triggers, so one
// body serves both.
template <class Listener, class Arg>
void Relay(const platform::EventHook& hook, const Listener& listener, Arg& arg) {
    hook.Invoke();
    // Calling an empty std::function throws, so an unset listener is skipped.
    if (listener) listener(arg);
}
}  // namespace

void OnCollisionEvent::OnCollisionEnter(const platform::Collision& c) {
    Relay(onCollisionEnter, collisionEnter, c);
}
void OnCollisionEvent::OnCollisionStay(const platform::Collision& c) {
    Relay(onCollisionStay, collisionStay, c);
}
void OnCollisionEvent::OnCollisionExit(const platform::Collision& c) {
    Relay(onCollisionExit, collisionExit, c);
}
void OnCollisionEvent::OnTriggerEnter(platform::Collider& other) {
    Relay(onTriggerEnter, triggerEnter, other);
}
void OnCollisionEvent::OnTriggerStay(platform::Collider& other) {
    Relay(onTriggerStay, triggerStay, other);
}
void OnCollisionEvent::OnTriggerExit(platform::Collider& other) {
    Relay(onTriggerExit, triggerExit, other);
}
