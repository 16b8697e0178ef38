/*
 * Applies a preset, clamped to the three known kinds, then lays the scene's own values over it
 * where they are set.
 */
#include "minigames/PartyEffect.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

BREAKIN_REGISTER_COMPONENT(PartyEffect)

void PartyEffect::Awake() {
    auto* ps = gameObject().GetComponent<platform::ParticleSystem>();
    if (!ps) ps = gameObject().AddComponent<platform::ParticleSystem>();
    const int kind = std::clamp<int>(preset, 0, 2);
    platform::ParticleSystem::ApplyPreset(*ps, static_cast<platform::ParticlePreset>(kind));
    ps->playOnAwake = false;
    if (count > 0) ps->bursts = {{0, count}};
    if (startSpeed.y > 0) ps->startSpeed = startSpeed;
    // A startSize of 2 gives the pair (1.2, 2).
    if (startSize > 0) ps->startSize = platform::Vec2(startSize * 0.6f, startSize);
    if (!palette.empty()) ps->palette = palette;
}
