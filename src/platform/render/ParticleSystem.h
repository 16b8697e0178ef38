#pragma once
// CPU particles drawn as camera-facing quads: continuous emission and bursts,
// a cone, sphere or box emitter, random start values between two ends,
// gravity and drag, colour and size over the particle's life. Play, Stop and
// Clear reach child systems too unless told otherwise. Simulation runs in
// Update with scaled time (unscaled on request), so a paused game pauses its
// effects.
#include <algorithm>
#include <random>
#include <vector>

#include "platform/render/RendererComponent.h"

namespace platform {

class Transform;

enum class ParticleShape { Point = 0, Cone = 1, Sphere = 2, Box = 3 };
enum class ParticleRenderMode {
    Billboard = 0,  // faces the camera, turned by its rotation
    Stretched = 1,  // drawn along its velocity (sparks)
    Fluttering = 2  // a billboard whose width swings as if it tumbles (confetti)
};
enum class ParticleSpace { Local = 0, World = 1 };
enum class ParticlePreset { Sparks, Glitter, Confetti, Explosion };

template <>
struct EnumNames<ParticleShape> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Point", 0}, {"Cone", 1}, {"Sphere", 2}, {"Box", 3}};
    }
};
template <>
struct EnumNames<ParticleRenderMode> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Billboard", 0}, {"Stretched", 1}, {"Fluttering", 2}};
    }
};
template <>
struct EnumNames<ParticleSpace> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"Local", 0}, {"World", 1}}; }
};

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
    static void Fields(FieldTable<ParticleBurst>& t) {
        t.Add("time", &ParticleBurst::time);
        t.Add("count", &ParticleBurst::count);
    }
};

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    Color color;
    float size = 1;
    float rotation = 0;         // degrees
    float angularVelocity = 0;  // degrees per second
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public RendererComponent {
    BREAKIN_COMPONENT(ParticleSystem)
public:
    // ---- main ----
    float duration = 1;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    Vec2 startLifetime{1, 1};  // random between x and y
    Vec2 startSpeed{5, 5};
    Vec2 startSize{0.1f, 0.1f};
    Vec2 startRotation{0, 0};  // degrees
    Vec2 angularVelocity{0, 0};
    Color startColor = Color::White();
    Color startColor2 = Color::White();  // start colours blend randomly between the two
    std::vector<Color> palette;          // when set, each particle takes one of these instead
    float gravityModifier = 0;
    float drag = 0;  // velocity lost per second, as a fraction
    int maxParticles = 1000;
    ParticleSpace simulationSpace = ParticleSpace::World;
    bool useUnscaledTime = false;
    // ---- emission ----
    float rateOverTime = 10;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    // ---- shape ----
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;     // cone half angle, degrees
    float shapeRadius = 0.1f;  // cone base and sphere radius
    Vec3 shapeBox{1, 1, 1};
    // ---- over lifetime ----
    bool fadeOut = true;              // alpha falls to zero at the end
    Color endColor = Color::White();  // colour multiplier reached at the end
    float endSize = 1;                // size multiplier reached at the end
    // ---- drawing ----
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 1.5f;  // stretched: length per size
    float speedScale = 0.04f;  // stretched: extra length per unit of speed
    int seed = 0;              // 0: a seed of its own

    static void Fields(FieldTable<ParticleSystem>& t);

    void Play(bool withChildren = true);
    // Stops emitting; the particles alive live out their lives unless cleared.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Runs the simulation forward (also while stopped, for tests and previews).
    void Simulate(float seconds);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const {
        return playing_ && time_ >= startDelay &&
               (looping || time_ - startDelay < std::max(duration, 0.01f));
    }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // A new object with a system set up for the preset (an explosion brings
    // child systems for smoke and sparks). Not playing until Play.
    static ParticleSystem* Create(ParticlePreset preset, Transform* parent = nullptr);
    static void ApplyPreset(ParticleSystem& ps, ParticlePreset preset);

    Bounds bounds() const override;
    void BuildGeometry(const ViewInfo& view, DynamicGeometry& out) const override;
    ShaderKind defaultShader() const override { return ShaderKind::Particle; }

    void OnEnable() override;
    void Update() override;

private:
    void Step(float dt);
    void Spawn(int count);
    float RandomIn(Vec2 range);
    Color StartColor();
    Vec3 WorldPosition(const Particle& p) const;
    std::vector<ParticleSystem*> Family(bool withChildren);

    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    Bounds bounds_;
    std::minstd_rand rng_;
    bool seeded_ = false;
};

}  // namespace platform
