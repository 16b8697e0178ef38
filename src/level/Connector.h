#pragma once
// One thing that holds an activated object in place: a bolt, a hinge, a wire.
// Tools wear it down through Hit; when its health is gone it switches itself
// off, and the switch-off is the break: it lets go of its object, throws off
// its animation pieces and, for an exploding connector, bursts into
// fragments. A connector with no health left breaks on the first hit.
#include <vector>

#include "level/ActivatedObject.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Gameplay::Game {

class Connector : public platform::Component {
    BREAKIN_COMPONENT(Connector)
public:
    platform::Ref<ActivatedObject> activatedObject;
    // Pieces thrown off when the connector breaks (each copied once).
    std::vector<platform::Ref<platform::GameObject>> animationObjects;
    bool isExplode = false;
    float health = 0;

    static void Fields(platform::FieldTable<Connector>& t) {
        t.Add("activatedObject", &Connector::activatedObject)
            .Add("animationObjects", &Connector::animationObjects)
            .Add("isExplode", &Connector::isExplode)
            .Add("health", &Connector::health);
    }

    // Damage from a tool: dt × power off the health; at 0 or below the
    // connector switches off (and so breaks). Nothing while switched off.
    virtual void Hit(float dt, float power);

    void Awake() override;
    void OnDisable() override;

    // How long thrown-off pieces and burst copies live, seconds.
    static constexpr float kAnimationLifetime = 20.f;
    static constexpr float kExplodeLifetime = 3.f;

protected:
    // The break itself; runs when the connector's object is switched off.
    void Break();
};

}  // namespace Gameplay::Game
