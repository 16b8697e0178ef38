#pragma once
// A connector that holds an item on a rope. A hit releases the item: the
// rope lets go and the item's collider switches on, so the item falls and
// tools can reach it. The connector itself stays on and stays registered,
// so its activated object counts it as holding until it is forced.
#include "level/Connector.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/sdk/Rope.h"

namespace Gameplay::Game {

class RopeConnector : public Connector {
    BREAKIN_COMPONENT(RopeConnector)
public:
    platform::Ref<platform::Rope> binding;
    platform::Ref<platform::Collider> itemCollider;

    static void Fields(platform::FieldTable<RopeConnector>& t) {
        t.Add("activatedObject", &RopeConnector::activatedObject)
            .Add("animationObjects", &RopeConnector::animationObjects)
            .Add("isExplode", &RopeConnector::isExplode)
            .Add("health", &RopeConnector::health)
            .Add("binding", &RopeConnector::binding)
            .Add("itemCollider", &RopeConnector::itemCollider);
    }

    void Hit(float dt, float power) override;
};

}  // namespace Gameplay::Game
