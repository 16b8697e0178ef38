#pragma once
// A connector that passes through several looks before it breaks (a bolt
// turned out step by step). Each hit advances by as many looks as the tool's
// power, rounded; the last look stays behind in the scene as the broken
// connector and the connector itself switches off (and so breaks).
#include <cstdint>
#include <vector>

#include "level/Connector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Gameplay::Game {

class ConnectorChange : public Connector {
    BREAKIN_COMPONENT(ConnectorChange)
public:
    // Templates of the successive looks.
    std::vector<platform::Ref<platform::GameObject>> layers;
    int32_t curLayer = 0;
    float startHealth = 0;
    // The look currently shown (a child of the connector).
    platform::Ref<platform::GameObject> layerObject;

    static void Fields(platform::FieldTable<ConnectorChange>& t) {
        t.Add("activatedObject", &ConnectorChange::activatedObject)
            .Add("animationObjects", &ConnectorChange::animationObjects)
            .Add("isExplode", &ConnectorChange::isExplode)
            .Add("health", &ConnectorChange::health)
            .Add("layers", &ConnectorChange::layers)
            .Add("curLayer", &ConnectorChange::curLayer);
    }

    void Start() override;
    void Hit(float dt, float power) override;

private:
    void ShowNext();
};

}  // namespace Gameplay::Game
