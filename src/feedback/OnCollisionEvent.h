#pragma once
// Passes the physics contacts of its object on to hooks, so a scene can wire
// a contact to another component without code. Scene hooks call their
// methods (with the argument stored in the scene); code that needs the
// contact itself listens with the matching std::function, which receives
// the collision or the other collider.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

class OnCollisionEvent : public platform::Component {
    BREAKIN_COMPONENT(OnCollisionEvent)
public:
    platform::EventHook onCollisionEnter, onCollisionStay, onCollisionExit;
    platform::EventHook onTriggerEnter, onTriggerStay, onTriggerExit;

    using CollisionListener = std::function<void(const platform::Collision&)>;
    using TriggerListener = std::function<void(platform::Collider&)>;
    CollisionListener collisionEnter, collisionStay, collisionExit;
    TriggerListener triggerEnter, triggerStay, triggerExit;

    static void Fields(platform::FieldTable<OnCollisionEvent>& t) {
        t.Add("onCollisionEnter", &OnCollisionEvent::onCollisionEnter)
            .Add("onCollisionStay", &OnCollisionEvent::onCollisionStay)
            .Add("onCollisionExit", &OnCollisionEvent::onCollisionExit)
            .Add("onTriggerEnter", &OnCollisionEvent::onTriggerEnter)
            .Add("onTriggerStay", &OnCollisionEvent::onTriggerStay)
            .Add("onTriggerExit", &OnCollisionEvent::onTriggerExit);
    }

    void OnCollisionEnter(const platform::Collision& c) override;
    void OnCollisionStay(const platform::Collision& c) override;
    void OnCollisionExit(const platform::Collision& c) override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};
