#pragma once
// The cutters' tap target for a connector: a tap on this object cuts the
// connector it names with one full cutters stroke.
#include "level/Connector.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Gameplay::Game {

class ConnectorActivator : public platform::Component {
    BREAKIN_COMPONENT(ConnectorActivator)
public:
    platform::Ref<Connector> connector;

    static void Fields(platform::FieldTable<ConnectorActivator>& t) {
        t.Add("connector", &ConnectorActivator::connector);
    }

    // One cutters stroke: connector.Hit(1, cuttersPower) when a connector is
    // set. The caller passes the cutters' power (ToolsManager.GetPower of the
    // cutters), since the tool holder lives above the level flow.
    void Hit(float cuttersPower);
};

}  // namespace Gameplay::Game
