/*
 * Replaces the base health countdown with a walk through layers, where curLayer is the index of
 * the next look to show. On the last look the object goes off, which leads through the inherited
 * OnDisable to Break.
 */
#include "level/ConnectorChange.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"

namespace Gameplay::Game {

using namespace platform;

void ConnectorChange::Start() {
    startHealth = health;
}

// The time step is ignored. A power of 2.4 advances two looks, and one below 0.5 advances none.
void ConnectorChange::Hit(float, float power) {
    if (!gameObject().activeInHierarchy()) return;
    const long n = std::lround(power);
    for (long i = 0; i < n; ++i) {
        if (curLayer >= static_cast<int32_t>(layers.size())) {
            gameObject().SetActive(false);
            return;
        }
        ShowNext();
        // The last look has switched the connector off, so any steps left over are dropped.
        if (!gameObject().activeInHierarchy()) return;
    }
}

void ConnectorChange::ShowNext() {
    Engine& engine = Engine::Get();
    if (MeshRenderer* r = gameObject().GetComponent<MeshRenderer>()) r->SetEnabled(false);
    if (GameObject* old = layerObject.Get()) engine.Destroy(old);
    layerObject.Reset();

    // Hit has already checked that curLayer is below layers.size().
    const bool last = curLayer == static_cast<int32_t>(layers.size()) - 1;
    GameObject* tmpl = layers[static_cast<size_t>(curLayer)].Get();
    // Counted before the copy: switching off below breaks the connector.
    health = startHealth;
    curLayer += 1;
    if (last) {
        if (tmpl) {
            Transform& self = transform();
            // Placed beside the connector, not under it, so it stays visible once the connector
            // goes off.
            GameObject* copy = engine.Instantiate(*tmpl, self.parent());
            copy->transform().SetPosition(self.position());
            copy->transform().SetLocalRotation(self.rotation());
            copy->transform().SetLocalScale(self.localScale());
        }
        gameObject().SetActive(false);
    } else if (tmpl) {
        GameObject* copy = engine.Instantiate(*tmpl, &transform());
        copy->transform().SetLocalPosition(Vec3(0));
        copy->transform().SetLocalRotation(Quat(1, 0, 0, 0));
        layerObject = copy;
    }
}

}  // namespace Gameplay::Game

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::ConnectorChange)
