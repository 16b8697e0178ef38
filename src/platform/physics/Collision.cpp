/*
 * Resolves which object and transform stand for the other side of a contact.
 */
#include "platform/physics/Collision.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

GameObject* Collision::gameObject() const {
    // The body comes first because it may sit on a parent of the collider's object.
    if (Rigidbody* rb = rigidbody()) return &rb->gameObject();
    Collider* c = collider();
    return c ? &c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    GameObject* go = gameObject();
    return go ? &go->transform() : nullptr;
}

}  // namespace platform
