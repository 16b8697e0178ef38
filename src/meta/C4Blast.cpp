/*
 * Start builds the whole effect once and Update ages it frame by frame. The fireball and the
 * debris chunks are created as children of this object, so the timed Destroy at the end of Start
 * takes them along. Update advances age_, which drives both the fading of the light and the final
 * shrinking of the chunks, and it moves the chunks itself from the velocity and spin kept in
 * chunks_.
 */
#include "meta/C4Blast.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Boosters::C4Blast)

namespace Gameplay::Boosters {

using platform::GameObject;
using platform::Vec3;

void C4Blast::Start() {
    platform::Engine& e = platform::Engine::Get();
    platform::ParticleSystem* fire =
        platform::ParticleSystem::Create(platform::ParticlePreset::Explosion, &transform());
    fire->gameObject().transform().SetLocalScale(Vec3(fireScale));
    fire->Play();
    // Update scales from this stored value, not from the light's current one, or the fade would
    // compound from frame to frame.
    if (platform::Light* l = flash.Get()) flashIntensity_ = l->intensity;
    if (GameObject* tmpl = debris.Get()) {
        for (int i = 0; i < debrisCount; ++i) {
            GameObject* chunk = e.Instantiate(*tmpl, &transform());
            chunk->transform().SetLocalPosition(Vec3(0));
            chunk->SetActive(true);
            // Outward in every direction, more towards the viewer and up than
            // into the wall behind.
            Vec3 dir(platform::Random::Range(-1.f, 1.f), platform::Random::Range(-0.2f, 1.f),
                     platform::Random::Range(-1.f, -0.1f));
            // z is at most -0.1, so the vector can't have zero length here.
            dir = glm::normalize(dir);
            const float speed = debrisSpeed * platform::Random::Range(0.5f, 1.f);
            const float size = platform::Random::Range(0.6f, 1.3f);
            chunk->transform().SetLocalScale(chunk->transform().localScale() * size);
            chunks_.push_back({chunk, dir * speed,
                               Vec3(platform::Random::Range(-540.f, 540.f),
                                    platform::Random::Range(-540.f, 540.f),
                                    platform::Random::Range(-540.f, 540.f))});
        }
    }
    e.Destroy(&gameObject(), lifetime);
}

void C4Blast::Update() {
    const float dt = platform::Time::deltaTime();
    age_ += dt;
    if (platform::Light* l = flash.Get()) {
        // With flashTime 0.45 and age 0.225, k is 0.5 and the squared fade leaves a quarter of the
        // intensity. A flashTime of zero puts the light out on the first update.
        const float k = flashTime > 0 ? std::clamp(1.f - age_ / flashTime, 0.f, 1.f) : 0.f;
        l->intensity = flashIntensity_ * k * k;
        if (k <= 0) l->gameObject().SetActive(false);
    }
    for (Chunk& c : chunks_) {
        GameObject* go = c.go.Get();
        if (!go) continue;
        c.velocity.y -= 9.8f * dt;
        // Drag of about 60 % per second; the max keeps a frame longer than 1.67 s from reversing
        // the motion.
        c.velocity *= std::max(0.f, 1.f - 0.6f * dt);
        platform::Transform& t = go->transform();
        t.SetPosition(t.position() + c.velocity * dt);
        t.SetRotation(t.rotation() * platform::EulerToQuat(c.spin * dt));
        // Chunks shrink away in the effect's last second.
        const float left = lifetime - age_;
        // With 0.5 s left and dt 0.1 the factor is 0.8, and the factors chain into an even shrink
        // to nothing. Once left is no more than dt the factor is 0, so the scale can't turn
        // negative.
        if (left < 1.f)
            t.SetLocalScale(t.localScale() * std::max(0.f, 1.f - dt / std::max(left, dt)));
    }
}

}  // namespace Gameplay::Boosters
