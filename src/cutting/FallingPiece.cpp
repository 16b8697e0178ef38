/*
 * Sends a cut piece falling and later shrinks it out of sight. The static helpers give the push
 * and the dust and need no instance, while the shrink runs on the component. Start records the
 * parts with their scales, Update decides when the piece must go, and Leave sets the clock that
 * the shrink is computed from. Once that clock runs, the view is no longer checked and the shrink
 * goes on to its end.
 */
#include "cutting/FallingPiece.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::CuttingSystem::FallingPiece)

namespace Gameplay::CuttingSystem {

using platform::Random;
using platform::Vec3;

void FallingPiece::Launch(platform::Rigidbody& body, int cubes) {
    body.AddForce(Vec3(0, 0, -2), platform::ForceMode::Impulse);
    if (cubes <= kSmallBits) {
        // Bits fly apart a little and spin as they go.
        body.SetVelocity(body.velocity() +
                         Vec3(Random::Range(-0.8f, 0.8f), Random::Range(0.2f, 1.2f), 0));
        body.SetAngularVelocity(
            Vec3(Random::Range(-8.f, 8.f), Random::Range(-8.f, 8.f), Random::Range(-8.f, 8.f)));
    } else {
        // A chunk tips over as it falls, more slowly the bigger it is.
        const float spin = std::clamp(40.f / std::sqrt(static_cast<float>(cubes)), 0.6f, 3.f);
        // The clamp holds spin between 0.6 and 3: 100 cubes give 4, cut to 3; 400 give 2; 10000
        // give 0.4, raised to 0.6. The x part is always negative and at least half of spin, so
        // chunks all tip the same way, while y and z only add a wobble.
        body.SetAngularVelocity(Vec3(-spin * Random::Range(0.5f, 1.f),
                                     Random::Range(-0.3f, 0.3f) * spin,
                                     Random::Range(-0.5f, 0.5f) * spin));
    }
}

void FallingPiece::Dust(const Vec3& at, platform::Transform* parent, int cubes) {
    platform::GameObject* go = platform::Engine::Get().CreateObject("Dust", parent);
    go->transform().SetPosition(at);
    auto* ps = go->AddComponent<platform::ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.2f;
    ps->rateOverTime = 0;
    // The division is whole: 12 cubes give 6 particles, and 120 or more give 24, which stays below
    // the limit of 32 set further down.
    ps->bursts = {{0, std::clamp(4 + cubes / 6, 4, 24)}};
    ps->startLifetime = {0.5f, 1.1f};
    ps->startSpeed = {0.2f, 0.7f};
    ps->startSize = {0.08f, 0.18f};
    ps->endSize = 3.f;
    ps->startColor = {0.62f, 0.6f, 0.56f, 0.55f};
    ps->startColor2 = {0.45f, 0.43f, 0.4f, 0.45f};
    ps->drag = 2.f;
    ps->gravityModifier = -0.03f;
    ps->shape = platform::ParticleShape::Sphere;
    ps->shapeRadius = 0.08f;
    ps->maxParticles = 32;
    ps->SetSharedMaterial(
        platform::RendererComponent::DefaultMaterial(platform::ShaderKind::Particle));
    ps->Play();
    // The delay must outlast the longest particle life, 1.1 seconds, or puffs would be cut off in
    // sight.
    platform::Engine::Get().Destroy(go, 1.5f);
}

platform::ParticleSystem* FallingPiece::MakeWearDust(platform::Transform* parent) {
    platform::GameObject* go = platform::Engine::Get().CreateObject("WearDust", parent);
    auto* ps = go->AddComponent<platform::ParticleSystem>();
    // With no play on awake and a rate of zero, this system gives particles only when Puff asks
    // for them.
    ps->playOnAwake = false;
    ps->looping = false;
    ps->rateOverTime = 0;
    ps->startLifetime = {0.35f, 0.7f};
    ps->startSpeed = {0.15f, 0.45f};
    ps->startSize = {0.04f, 0.08f};
    ps->endSize = 2.5f;
    ps->startColor = {0.64f, 0.61f, 0.56f, 0.45f};
    ps->startColor2 = {0.5f, 0.47f, 0.43f, 0.35f};
    ps->drag = 2.5f;
    ps->gravityModifier = -0.02f;
    ps->shape = platform::ParticleShape::Sphere;
    ps->shapeRadius = 0.03f;
    // A pool: old puffs make room for new ones, nothing is allocated while cutting.
    ps->maxParticles = 24;
    ps->SetSharedMaterial(
        platform::RendererComponent::DefaultMaterial(platform::ShaderKind::Particle));
    return ps;
}

void FallingPiece::Puff(platform::ParticleSystem& dust, const Vec3& at) {
    // Moved before emitting, so the new particles start at this cut and not at the last one.
    dust.transform().SetPosition(at);
    dust.Emit(2);
}

bool FallingPiece::InCloseView(const platform::Bounds& box, const platform::Camera& cam,
                               float ahead) {
    const Vec3 from = cam.transform().position();
    const Vec3 dir = cam.transform().forward();
    // The segment from the lens to `ahead` in front, against the box (slabs).
    const Vec3 lo = box.Min(), hi = box.Max();
    // t0 to t1 is the part of the view line still inside all slabs so far, in metres as long as
    // dir has unit length. Starting at 0 leaves out boxes behind the lens but keeps one that
    // surrounds it.
    float t0 = 0, t1 = ahead;
    for (int a = 0; a < 3; ++a) {
        // A line parallel to this slab never crosses its planes, and dividing by a near-zero dir
        // would give useless numbers, so only the starting point decides.
        if (std::abs(dir[a]) < 1e-6f) {
            if (from[a] < lo[a] || from[a] > hi[a]) return false;
            continue;
        }
        float ta = (lo[a] - from[a]) / dir[a], tb = (hi[a] - from[a]) / dir[a];
        // Looking towards the negative side meets the high plane first. With the lens at 0 looking
        // along +z and ahead = 2, a box from 1 to 1.2 leaves 1 to 1.2 and is a hit; one from 3 to
        // 4 gives t0 = 3 over t1 = 2 and is not.
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

void FallingPiece::Start() {
    born_ = platform::Time::time();
    platform::GameObject& self = gameObject();
    auto* own = self.GetComponent<platform::MeshRenderer>();
    // A disabled renderer counts as none, so a grid whose own mesh is hidden is shrunk through its
    // direct children.
    if (own && own->enabled()) {
        parts_.push_back({&self, self.transform().localScale()});
    } else {
        // A grid's cubes (or a region's): each shrinks where it is.
        for (platform::Transform* c : self.transform().children())
            parts_.push_back({&c->gameObject(), c->localScale()});
    }
}

platform::Bounds FallingPiece::WorldBounds() const {
    bool any = false;
    platform::Bounds b;
    for (auto* r : gameObject().GetComponentsInChildren<platform::MeshRenderer>()) {
        if (!r->enabled()) continue;
        // The first box replaces b outright, so the default value of b never stretches the union.
        if (!any)
            b = r->bounds();
        else
            b.Encapsulate(r->bounds());
        any = true;
    }
    // With nothing visible, a box of no size at the object's position still gives the view check
    // something to test.
    if (!any) b = {gameObject().transform().position(), Vec3(0)};
    return b;
}

void FallingPiece::Leave(float seconds) {
    // The first call wins; restarting the clock would make a half-shrunk piece jump back to full
    // size.
    if (isLeaving()) return;
    leaveAt_ = platform::Time::time();
    // The floor keeps the division in Update away from zero.
    leaveFor_ = std::max(seconds, 0.01f);
}

void FallingPiece::Update() {
    const double now = platform::Time::time();
    if (!isLeaving()) {
        // With the defaults, 3 and 0.5, the shrink starts 2.5 seconds after Start and so ends at
        // 3.
        if (now - born_ >= lifeSeconds - shrinkSeconds) {
            Leave(shrinkSeconds);
        } else if (--checkIn_ <= 0) {
            // The counter starts at 0, so the first update checks at once and then every fourth
            // one does.
            checkIn_ = 4;  // a few times a tenth of a second is enough to notice
            const platform::Camera* cam = platform::Camera::main();
            platform::Bounds b = WorldBounds();
            // The margin makes the piece leave slightly before it reaches the view line itself.
            b.extents += Vec3(0.15f);
            if (cam && InCloseView(b, *cam, clearAhead)) Leave(0.3f);
        }
        if (!isLeaving()) return;
    }
    // Halfway through, k is 0.5 and shown_ is 0.75.
    const float k = std::clamp(static_cast<float>((now - leaveAt_) / leaveFor_), 0.f, 1.f);
    // Slow at first, then quickly down to nothing.
    shown_ = 1.f - k * k;
    // Scales are worked out from the recorded ones, not the current ones, so the shrink does not
    // compound. A part may have been destroyed meanwhile, hence the check.
    for (const Part& p : parts_)
        if (platform::GameObject* go = p.object.Get())
            go->transform().SetLocalScale(p.scale * std::max(shown_, 0.f));
    if (k < 1.f) return;
    if (destroyAtEnd) {
        platform::Engine::Get().Destroy(&gameObject());
    } else {
        gameObject().SetActive(false);
    }
}

}  // namespace Gameplay::CuttingSystem
