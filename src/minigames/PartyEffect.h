#pragma once
// Sets up the particle system on its object from one of the engine's
// presets (sparks, glitter, confetti), with this scene's own count, speed
// and colours: the bonus levels' bursts and confetti. It must come before
// the particle system on its object, so the system starts with it.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

class PartyEffect : public platform::Component {
    BREAKIN_COMPONENT(PartyEffect)
public:
    int32_t preset = 2;               // 0 sparks, 1 glitter, 2 confetti
    int32_t count = 0;                // particles of the burst (0: the preset's)
    platform::Vec2 startSpeed{0, 0};  // (0, 0): the preset's
    float startSize = 0;              // 0: the preset's
    std::vector<platform::Color> palette;

    static void Fields(platform::FieldTable<PartyEffect>& t) {
        t.Add("preset", &PartyEffect::preset)
            .Add("count", &PartyEffect::count)
            .Add("startSpeed", &PartyEffect::startSpeed)
            .Add("startSize", &PartyEffect::startSize)
            .Add("palette", &PartyEffect::palette);
    }

    void Awake() override;
};
