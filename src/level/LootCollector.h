#pragma once
// Tap input of the loot phase, added to the live level by Level::StartLevel:
// a press casts a ray from the main camera through the pointer against the
// "Loot" layer and takes the piece it hits.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Gameplay::Game {

class Level;

class LootCollector : public platform::Component {
    BREAKIN_COMPONENT(LootCollector)
public:
    platform::Ref<Level> level;
    uint32_t mask = 0;  // the "Loot" layer

    void Init(Level* boundLevel);
    void Update() override;
};

}  // namespace Gameplay::Game
