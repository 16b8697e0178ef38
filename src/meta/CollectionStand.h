#pragma once
// The tap area of the collection's stand in the lair overview: a tap takes
// the lair camera to the shelf.
#include "platform/core/Component.h"

class CollectionStand : public platform::Component {
    BREAKIN_COMPONENT(CollectionStand)
public:
    void OnTapped() override;
};
