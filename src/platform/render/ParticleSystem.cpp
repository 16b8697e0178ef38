/*
 * Simulates particles on the CPU and turns them into quads. Update or Simulate calls Step, which
 * ages and moves the living particles, runs the emission clock, hands counts to Spawn and then
 * refreshes the cached bounds. Spawn takes its start values from one random generator, so the
 * order of the draws decides what a fixed seed produces. BuildGeometry changes no particle:
 * colour, size and facing are worked out from age and velocity at drawing time. Positions and
 * velocities are stored in world or local space as simulationSpace says, and WorldPosition hides
 * the difference.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

BREAKIN_REGISTER_COMPONENT(platform::ParticleSystem)

namespace platform {

namespace {
constexpr float kGravity = 9.81f;

// Made on the first call and then shared by the systems whose preset asks for it, so an edit to
// this material shows in all of them. The source factor is alpha, so a particle that fades out
// adds less and less light.
const MaterialPtr& AdditiveMaterial() {
    static const MaterialPtr m = [] {
        auto mat = Material::Create("Particle-Additive", ShaderKind::Particle);
        mat->SetInt("_SrcBlend", static_cast<int>(BlendFactor::SrcAlpha));
        mat->SetInt("_DstBlend", static_cast<int>(BlendFactor::One));
        return mat;
    }();
    return m;
}
}  // namespace

// Only settings are listed. Runtime state such as the live particles, the clock and the random
// generator stays out of the table.
void ParticleSystem::Fields(FieldTable<ParticleSystem>& t) {
    BaseFields(t);
    t.Add("duration", &ParticleSystem::duration);
    t.Add("looping", &ParticleSystem::looping);
    t.Add("playOnAwake", &ParticleSystem::playOnAwake);
    t.Add("startDelay", &ParticleSystem::startDelay);
    t.Add("startLifetime", &ParticleSystem::startLifetime);
    t.Add("startSpeed", &ParticleSystem::startSpeed);
    t.Add("startSize", &ParticleSystem::startSize);
    t.Add("startRotation", &ParticleSystem::startRotation);
    t.Add("angularVelocity", &ParticleSystem::angularVelocity);
    t.Add("startColor", &ParticleSystem::startColor);
    t.Add("startColor2", &ParticleSystem::startColor2);
    t.Add("palette", &ParticleSystem::palette);
    t.Add("gravityModifier", &ParticleSystem::gravityModifier);
    t.Add("drag", &ParticleSystem::drag);
    t.Add("maxParticles", &ParticleSystem::maxParticles);
    t.Add("simulationSpace", &ParticleSystem::simulationSpace);
    t.Add("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    t.Add("rateOverTime", &ParticleSystem::rateOverTime);
    t.Add("bursts", &ParticleSystem::bursts);
    t.Add("shape", &ParticleSystem::shape);
    t.Add("shapeAngle", &ParticleSystem::shapeAngle);
    t.Add("shapeRadius", &ParticleSystem::shapeRadius);
    t.Add("shapeBox", &ParticleSystem::shapeBox);
    t.Add("fadeOut", &ParticleSystem::fadeOut);
    t.Add("endColor", &ParticleSystem::endColor);
    t.Add("endSize", &ParticleSystem::endSize);
    t.Add("renderMode", &ParticleSystem::renderMode);
    t.Add("lengthScale", &ParticleSystem::lengthScale);
    t.Add("speedScale", &ParticleSystem::speedScale);
    t.Add("seed", &ParticleSystem::seed);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) {
        // A system that is already playing is left alone, so a repeated Play does not restart its
        // clock. After a Stop, Play starts again from time zero, with the start delay and early
        // bursts ahead; particles still alive stay.
        if (ps->playing_) continue;
        ps->playing_ = true;
        ps->time_ = 0;
        ps->emitCarry_ = 0;
    }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    for (ParticleSystem* ps : Family(withChildren)) {
        ps->playing_ = false;
        if (clear) ps->particles_.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren))
        ps->particles_.clear();
}

// Works whether or not the system is playing, since Update keeps stepping while particles are
// alive. The maxParticles limit still applies.
void ParticleSystem::Emit(int count) {
    Spawn(count);
}

void ParticleSystem::Simulate(float seconds) {
    // In steps no longer than a frame, so bursts and lifetimes resolve the same.
    while (seconds > 1e-6f) {
        // For example, 0.05 seconds runs as one step of 1/30 and one of about 0.0167. The small
        // threshold in the loop condition ends it when only rounding error is left.
        const float dt = std::min(seconds, 1.f / 30.f);
        Step(dt);
        seconds -= dt;
    }
}

void ParticleSystem::OnEnable() {
    RendererComponent::OnEnable();
    // Only this system is started, as child systems have their own OnEnable and their own
    // playOnAwake. One that was still playing when disabled carries on from its old clock.
    if (playOnAwake && !playing_) Play(false);
}

void ParticleSystem::Update() {
    if (!playing_ && particles_.empty()) return;
    Step(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

float ParticleSystem::RandomIn(Vec2 r) {
    // Equal ends return without drawing a random number, so giving a range some width also shifts
    // the random values that come after it.
    if (r.x == r.y) return r.x;
    return r.x + (r.y - r.x) * std::uniform_real_distribution<float>(0.f, 1.f)(rng_);
}

Color ParticleSystem::StartColor() {
    // A palette takes precedence over both start colours. Otherwise a single factor blends all
    // channels together, so the result lies on the line between the two colours.
    if (!palette.empty()) {
        const auto i = std::uniform_int_distribution<size_t>(0, palette.size() - 1)(rng_);
        return palette[i];
    }
    if (startColor == startColor2) return startColor;
    return Lerp(startColor, startColor2, std::uniform_real_distribution<float>(0.f, 1.f)(rng_));
}

void ParticleSystem::Step(float dt) {
    // A step of zero moves and emits nothing, but the bounds are still refreshed.
    if (dt < 0) dt = 0;
    // Existing particles first, so new ones start this frame at age zero.
    const Vec3 worldGravity(0, -kGravity * gravityModifier, 0);
    // Local particles store local velocities, so world gravity is turned into the object's space
    // first; that way they fall down in the world even when the object is tilted.
    const Vec3 gravity = simulationSpace == ParticleSpace::World
                             ? worldGravity
                             : transform().InverseTransformDirection(worldGravity);
    // Clamped at zero so that strong drag in a long step stops a particle instead of reversing it:
    // drag 3 with a step of 0.5 would otherwise give -0.5.
    const float keep = std::max(0.f, 1.f - drag * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which makes removal cheap but does not preserve
            // order. The index stays put because the particle moved here has not been stepped yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position, so the move below already uses this step's gravity and
        // drag.
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }

    if (playing_) {
        // The lower limit avoids division by zero and endless tiny cycles when duration is zero.
        // isEmitting uses the same limit.
        const float cycle = std::max(duration, 0.01f);
        // The emission clock runs from the end of the start delay; bursts fire
        // when it passes their time within a cycle, [from, to) per step.
        float from = std::max(time_ - startDelay, 0.f);
        time_ += dt;
        // During the start delay this is zero or less, so the loop does not run. With a delay of
        // 0.5, a clock at 0.48 and a step of 0.04, emission covers 0 to 0.02.
        const float to = time_ - startDelay;
        // A step that crosses a cycle's end is handled in pieces: with a cycle of 1, going from
        // 0.9 to 1.2 covers [0.9, 1) and then [0, 0.2) of the next cycle. The guard bounds the
        // work when a step spans a huge number of cycles.
        for (int guard = 0; from < to && guard < 10000; ++guard) {
            // The small offset puts a start that rounding left just below a cycle boundary into
            // the next cycle; otherwise the piece could be empty and from would not advance.
            const float k = std::floor(from / cycle + 1e-5f);
            if (!looping && k >= 1) break;
            const float cycleStart = k * cycle;
            const float end = std::min(to, cycleStart + cycle);
            const float c0 = std::max(from - cycleStart, 0.f), c1 = end - cycleStart;
            // Fractions of a particle carry over to later steps. At 14 per second and steps of
            // 0.05 the carry goes 0.7, 1.4, 1.1, which spawns 0, 1 and 1 particles.
            emitCarry_ += rateOverTime * std::max(c1 - c0, 0.f);
            const int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Spawn(n);
            // The half-open window fires a burst once per cycle, even when its time falls exactly
            // between two steps. A burst at time 0 fires in the first piece; one at or after the
            // cycle length does not fire.
            for (const ParticleBurst& bu : bursts)
                if (bu.time >= c0 && bu.time < c1) Spawn(bu.count);
            from = end >= to ? to : cycleStart + cycle;
        }
        // Past its only cycle a system plays until its last particle dies.
        if (!looping && to >= cycle && particles_.empty()) playing_ = false;
    }

    // Bounds for culling.
    if (particles_.empty()) {
        bounds_ = {transform().position(), Vec3(0)};
        return;
    }
    // Inverted extremes, so the first particle sets both corners.
    Vec3 mn(1e30f), mx(-1e30f);
    float biggest = 0;
    for (const Particle& p : particles_) {
        const Vec3 w = WorldPosition(p);
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
        // Size runs in a straight line from the start size to endSize times it, so the larger of
        // the two ends covers the whole life.
        biggest = std::max(biggest, p.size * std::max(endSize, 1.f));
    }
    const float pad = biggest * std::max(lengthScale, 1.f) + 0.5f;
    bounds_ = Bounds::FromMinMax(mn - Vec3(pad), mx + Vec3(pad));
}

void ParticleSystem::Spawn(int count) {
    if (count <= 0) return;
    // Seeding waits for the first spawn, so seed can be set after construction; later changes to
    // it have no effect. With seed 0 the object's id index is mixed in, so systems do not all
    // repeat one sequence.
    if (!seeded_) {
        seeded_ = true;
        rng_.seed(seed != 0 ? static_cast<unsigned>(seed) : 0x9E3779B9u ^ Id().index * 2654435761u);
    }
    // Particles beyond the limit are dropped, not kept for later: with 990 alive and a limit of
    // 1000, a burst of 45 yields 10.
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    const Mat4& m = transform().localToWorldMatrix();
    const Quat rot = transform().rotation();
    std::uniform_real_distribution<float> u01(0.f, 1.f);
    const float pi = 3.14159265f;
    for (int i = 0; i < count; ++i) {
        // Local +z is the default direction, which the point and box shapes keep.
        Vec3 pos(0), dir(0, 0, 1);
        switch (shape) {
            case ParticleShape::Point:
                break;
            case ParticleShape::Cone: {
                const float cosA = std::cos(std::clamp(shapeAngle, 0.f, 90.f) * kDeg2Rad);
                // An even spread in z between cos(angle) and 1 covers the cap of the sphere
                // evenly; picking the angle itself evenly would crowd the axis. At 30 degrees z
                // lies between about 0.866 and 1.
                const float z = cosA + (1 - cosA) * u01(rng_);
                const float phi = 2 * pi * u01(rng_);
                const float s = std::sqrt(std::max(0.f, 1 - z * z));
                dir = {s * std::cos(phi), s * std::sin(phi), z};
                // The square root spreads starts evenly over the disc instead of bunching them at
                // its centre. Sharing phi with the direction makes particles fan outwards rather
                // than cross the axis.
                const float r = shapeRadius * std::sqrt(u01(rng_));
                pos = {r * std::cos(phi), r * std::sin(phi), 0};
                break;
            }
            case ParticleShape::Sphere: {
                const float z = 2 * u01(rng_) - 1, phi = 2 * pi * u01(rng_);
                const float s = std::sqrt(std::max(0.f, 1 - z * z));
                dir = {s * std::cos(phi), s * std::sin(phi), z};
                // The cube root fills the volume evenly, and starting along dir means particles
                // fly straight away from the centre.
                pos = dir * shapeRadius * std::cbrt(u01(rng_));
                break;
            }
            case ParticleShape::Box:
                pos = (Vec3(u01(rng_), u01(rng_), u01(rng_)) - 0.5f) * shapeBox;
                break;
        }
        Particle p;
        const float speed = RandomIn(startSpeed);
        if (simulationSpace == ParticleSpace::World) {
            // The full matrix places the start point, scale included, but velocity is only
            // rotated, so scaling the object does not change particle speed.
            p.position = Vec3(m * Vec4(pos, 1));
            p.velocity = rot * dir * speed;
        } else {
            p.position = pos;
            p.velocity = dir * speed;
        }
        // Kept above zero because BuildGeometry divides age by lifetime.
        p.lifetime = std::max(RandomIn(startLifetime), 1e-3f);
        p.size = RandomIn(startSize);
        p.rotation = RandomIn(startRotation);
        p.angularVelocity = RandomIn(angularVelocity);
        p.color = StartColor();
        particles_.push_back(p);
    }
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == ParticleSpace::World) return p.position;
    return transform().TransformPoint(p.position);
}

Bounds ParticleSystem::bounds() const {
    return bounds_;
}

void ParticleSystem::BuildGeometry(const ViewInfo& view, DynamicGeometry& out) const {
    if (particles_.empty()) return;
    // Indices are sorted instead of particles, since this method is const and the particle order
    // must stay as it is.
    std::vector<uint32_t> order(particles_.size());
    std::iota(order.begin(), order.end(), 0u);
    // Alpha-blended particles (smoke) need far ones first; added light does not.
    const RenderState& st = drawMaterial().state();
    if (st.dst == BlendFactor::OneMinusSrcAlpha) {
        // Depth is measured along the view direction, once per particle, so the sort does not
        // transform positions again in its comparisons.
        std::vector<float> depth(particles_.size());
        for (size_t i = 0; i < particles_.size(); ++i)
            depth[i] = glm::dot(WorldPosition(particles_[i]) - view.position, view.forward);
        std::sort(order.begin(), order.end(),
                  [&](uint32_t a, uint32_t b) { return depth[a] > depth[b]; });
    }
    for (uint32_t idx : order) {
        const Particle& p = particles_[idx];
        const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        Color c = p.color;
        const Color mul = Lerp(Color::White(), endColor, t);
        c = {c.r * mul.r, c.g * mul.g, c.b * mul.b, c.a * mul.a};
        // The fade is slow at first and quick at the end: alpha is still 75 percent at half life.
        if (fadeOut) c.a *= 1 - t * t;
        // With a start size of 0.5 and endSize 2.2, half life gives 0.5 * 1.6 = 0.8.
        const float size = p.size * (1 + (endSize - 1) * t);
        const float h = size * 0.5f;
        const Vec3 centre = WorldPosition(p);
        Vec3 r, u;
        if (renderMode == ParticleRenderMode::Stretched) {
            Vec3 vel = simulationSpace == ParticleSpace::World
                           ? p.velocity
                           : transform().TransformDirection(p.velocity);
            const float speed = glm::length(vel);
            // A particle at rest has no direction, so the camera's up stands in and avoids a
            // division by zero.
            const Vec3 axis = speed > 1e-5f ? vel / speed : view.up;
            // Orthographic view rays are parallel, so one direction serves for all particles; in
            // perspective it depends on the particle's place.
            const Vec3 toEye = view.orthographic ? -view.forward : view.position - centre;
            Vec3 side = glm::cross(axis, toEye);
            const float l = glm::length(side);
            // Flying straight along the line of sight leaves no usable cross product, so the
            // camera's right is used.
            side = l > 1e-6f ? side / l : view.right;
            r = side * h;
            // This is half the length. A spark of size 0.04 at speed 5 with lengthScale 1.5 and
            // speedScale 0.035 gives 0.03 + 0.175, a streak 0.41 long.
            u = axis * (h * lengthScale + speed * speedScale);
        } else {
            const float a = p.rotation * kDeg2Rad;
            const float cs = std::cos(a), sn = std::sin(a);
            // The camera's right and up are turned together, so the quad stays square and keeps
            // facing the viewer.
            r = (view.right * cs + view.up * sn) * h;
            u = (view.up * cs - view.right * sn) * h;
            if (renderMode == ParticleRenderMode::Fluttering)
                r *= std::max(0.15f, std::abs(std::cos(a * 2.3f)));
        }
        out.AddQuad(centre - r - u, centre + r - u, centre + r + u, centre - r + u, c);
    }
}

// ---- presets ------------------------------------------------------------------

void ParticleSystem::ApplyPreset(ParticleSystem& ps, ParticlePreset preset) {
    // Common settings for all presets. A field that neither this part nor the chosen case assigns
    // keeps its value, so drag set by Sparks survives a later Glitter.
    ps.playOnAwake = true;
    ps.renderMode = ParticleRenderMode::Billboard;
    ps.bursts.clear();
    ps.palette.clear();
    ps.SetShadowCastingMode(ShadowCastingMode::Off);
    switch (preset) {
        case ParticlePreset::Sparks:  // hot streaks from a grinding disc
            ps.duration = 1;
            ps.looping = true;
            // With lifetimes averaging 0.3 seconds, about 21 sparks are alive at a time.
            ps.rateOverTime = 70;
            ps.startLifetime = {0.15f, 0.45f};
            ps.startSpeed = {3, 8};
            ps.startSize = {0.025f, 0.05f};
            ps.startColor = {1, 0.93f, 0.55f};
            ps.startColor2 = {1, 0.55f, 0.12f};
            ps.endColor = {1, 0.35f, 0.1f};
            ps.gravityModifier = 1.2f;
            ps.drag = 0.5f;
            ps.shape = ParticleShape::Cone;
            ps.shapeAngle = 30;
            ps.shapeRadius = 0.02f;
            ps.renderMode = ParticleRenderMode::Stretched;
            ps.lengthScale = 1.5f;
            ps.speedScale = 0.035f;
            ps.SetSharedMaterial(AdditiveMaterial());
            break;
        case ParticlePreset::Glitter:  // slow twinkles around a prize
            ps.duration = 2;
            ps.looping = true;
            ps.rateOverTime = 14;
            ps.startLifetime = {0.6f, 1.3f};
            ps.startSpeed = {0.05f, 0.3f};
            ps.startSize = {0.06f, 0.16f};
            ps.startColor = {1, 0.9f, 0.5f};
            ps.startColor2 = {1, 1, 1};
            ps.startRotation = {0, 360};
            ps.angularVelocity = {-90, 90};
            // Negative gravity lets the twinkles drift gently upwards.
            ps.gravityModifier = -0.02f;
            ps.shape = ParticleShape::Sphere;
            ps.shapeRadius = 0.6f;
            ps.endSize = 0.3f;
            ps.SetSharedMaterial(AdditiveMaterial());
            break;
        case ParticlePreset::Confetti:  // one cheerful burst of paper
            ps.duration = 3;
            ps.looping = false;
            ps.rateOverTime = 0;
            ps.bursts = {{0, 140}};
            ps.startLifetime = {2, 3.2f};
            ps.startSpeed = {4, 9};
            ps.startSize = {0.08f, 0.15f};
            ps.palette = {{0.98f, 0.26f, 0.32f}, {1, 0.8f, 0.15f},      {0.2f, 0.75f, 0.4f},
                          {0.2f, 0.55f, 0.98f},  {0.75f, 0.35f, 0.95f}, {1, 1, 1}};
            ps.startRotation = {0, 360};
            ps.angularVelocity = {-400, 400};
            ps.gravityModifier = 0.45f;
            // Drag against gravity settles the fall at roughly 0.45 * 9.81 / 1.4, about 3 units
            // per second, so the paper floats down after its fast start.
            ps.drag = 1.4f;
            ps.shape = ParticleShape::Cone;
            ps.shapeAngle = 35;
            ps.shapeRadius = 0.2f;
            ps.renderMode = ParticleRenderMode::Fluttering;
            ps.SetSharedMaterial(RendererComponent::DefaultMaterial(ShaderKind::Sprite));
            break;
        case ParticlePreset::Explosion:  // the fireball; Create adds smoke and sparks
            ps.duration = 1;
            ps.looping = false;
            ps.rateOverTime = 0;
            ps.bursts = {{0, 45}};
            ps.startLifetime = {0.35f, 0.7f};
            ps.startSpeed = {1.5f, 5};
            ps.startSize = {0.5f, 1.1f};
            ps.startColor = {1, 0.85f, 0.4f};
            ps.startColor2 = {1, 0.45f, 0.1f};
            ps.endColor = {0.8f, 0.15f, 0.05f};
            ps.endSize = 2.2f;
            // Strong drag makes the fireball swell and then hang: even the fastest particle, at
            // speed 5, travels less than 5 / 3 units.
            ps.drag = 3;
            ps.startRotation = {0, 360};
            ps.angularVelocity = {-60, 60};
            ps.shape = ParticleShape::Sphere;
            ps.shapeRadius = 0.25f;
            ps.SetSharedMaterial(AdditiveMaterial());
            break;
    }
}

ParticleSystem* ParticleSystem::Create(ParticlePreset preset, Transform* parent) {
    // Indexed by the preset's value, so the order must match ParticlePreset and a new preset needs
    // a name here.
    static const char* names[] = {"Sparks", "Glitter", "Confetti", "Explosion"};
    Engine& e = Engine::Get();
    GameObject* go = e.CreateObject(names[static_cast<int>(preset)], parent);
    // Set up while inactive so the preset's own settings decide the first play.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ApplyPreset(*ps, preset);
    if (preset == ParticlePreset::Explosion) {
        GameObject* smokeGo = e.CreateObject("Smoke", &go->transform());
        auto* smoke = smokeGo->AddComponent<ParticleSystem>();
        ApplyPreset(*smoke, ParticlePreset::Explosion);
        // Starting from the fireball settings, the smoke comes slightly later and lives up to 2
        // seconds against the fire's 0.7. The returned system's isAlive covers the fire alone and
        // can be false while smoke remains.
        smoke->bursts = {{0.05f, 30}};
        smoke->startLifetime = {1.1f, 2};
        smoke->startSpeed = {0.4f, 1.6f};
        smoke->startSize = {0.6f, 1.2f};
        smoke->startColor = {0.35f, 0.33f, 0.32f, 0.8f};
        smoke->startColor2 = {0.18f, 0.17f, 0.17f, 0.8f};
        smoke->endColor = {0.6f, 0.6f, 0.6f, 1};
        smoke->endSize = 2.8f;
        smoke->drag = 1.2f;
        smoke->gravityModifier = -0.08f;
        smoke->SetSharedMaterial(RendererComponent::DefaultMaterial(ShaderKind::Particle));
        smoke->sortingOrder = -1;  // behind the fire
        GameObject* sparkGo = e.CreateObject("Sparks", &go->transform());
        auto* sparks = sparkGo->AddComponent<ParticleSystem>();
        ApplyPreset(*sparks, ParticlePreset::Sparks);
        // The looping spark preset becomes a single burst: no steady rate, and the sphere shape
        // throws sparks in all directions instead of a cone.
        sparks->looping = false;
        sparks->duration = 1;
        sparks->rateOverTime = 0;
        sparks->bursts = {{0, 60}};
        sparks->shape = ParticleShape::Sphere;
        sparks->shapeRadius = 0.2f;
        sparks->startSpeed = {5, 12};
        sparks->startLifetime = {0.3f, 0.8f};
    }
    // Switched on last, when the child systems are configured too.
    go->SetActive(true);
    return ps;
}

}  // namespace platform
