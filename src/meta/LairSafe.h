#pragma once
// The tap area of the lair's safe model: a tap empties a full safe (through
// its rewarded advertisement), like the take button.
#include "platform/core/Component.h"

class LairSafe : public platform::Component {
    BREAKIN_COMPONENT(LairSafe)
public:
    void OnTapped() override;
};
