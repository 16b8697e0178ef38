// Particle systems: emission over time and in bursts, the play/stop life
// cycle with children, time scale, limits, presets and the drawn quads.
#include "RenderTestUtil.h"
#include "platform/render/ParticleSystem.h"

using namespace platform;

namespace {

class ParticleTest : public RenderTest {
protected:
    // Builds an inactive object whose system is neutral: particles live 100 seconds, do not move
    // and are not emitted by rate. The count a test reads is therefore what its own settings
    // emitted, with no deaths mixed in. The caller must switch the object on after its last
    // setting.
    ParticleSystem* System(Transform* parent = nullptr) {
        auto* go = engine().CreateObject("fx", parent);
        go->SetActive(false);  // configure before playOnAwake sees it
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->startLifetime = {100, 100};
        ps->startSpeed = {0, 0};
        ps->rateOverTime = 0;
        return ps;
    }
    // Treats a second as 60 frames. Adding 0.5 before the cast rounds to the nearest frame, so a
    // product that lands just under a whole number does not lose one: 23.99 becomes 24, not 23.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(ParticleTest, EmissionOverTimeAndBursts) {
    struct Case {
        const char* name;
        float rate;
        std::vector<ParticleBurst> bursts;
        float duration;
        bool looping;
        float startDelay;
        float seconds;
        int want;
    } cases[] = {
        {"rate over one second", 30, {}, 5, true, 0, 1, 30},
        {"rate over a looped cycle boundary", 20, {}, 0.5f, true, 0, 1.5f, 30},
        {"rate stops after the only cycle", 20, {}, 0.5f, false, 0, 2, 10},
        {"burst at the start", 0, {{0, 7}}, 1, false, 0, 0.1f, 7},
        {"bursts fire as their time passes", 0, {{0, 5}, {0.5f, 4}}, 1, false, 0, 0.4f, 5},
        {"both bursts", 0, {{0, 5}, {0.5f, 4}}, 1, false, 0, 0.75f, 9},
        {"bursts once per loop", 0, {{0, 3}}, 0.5f, true, 0, 1.6f, 12},
        {"a burst past the duration never fires", 0, {{2, 9}}, 1, true, 0, 3, 0},
        {"start delay holds emission", 0, {{0, 6}}, 1, false, 0.5f, 0.4f, 0},
        {"after the delay", 0, {{0, 6}}, 1, false, 0.5f, 0.6f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = System();
        ps->rateOverTime = c.rate;
        ps->bursts = c.bursts;
        ps->duration = c.duration;
        ps->looping = c.looping;
        ps->startDelay = c.startDelay;
        ps->gameObject().SetActive(true);  // plays on awake
        Seconds(c.seconds);
        // Emission by rate may fall a particle to either side of a frame boundary, so it gets a
        // tolerance of one; bursts must match exactly.
        EXPECT_NEAR(ps->particleCount(), c.want, c.rate > 0 ? 1 : 0);
        engine().DestroyImmediate(&ps->gameObject());
    }
}

TEST_F(ParticleTest, OneShotPlaysUntilItsLastParticleDies) {
    ParticleSystem* ps = System();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 0.5f;
    ps->bursts = {{0, 10}};
    ps->startLifetime = {1, 1};
    ps->gameObject().SetActive(true);
    Seconds(0.5f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    Seconds(0.75f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 10);
    Seconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    ps->Play();  // plays again from the start
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleTest, PlayStopAndClearReachChildren) {
    ParticleSystem* root = System();
    ParticleSystem* child = System(&root->gameObject().transform());
    ParticleSystem* grandchild = System(&child->gameObject().transform());
    for (ParticleSystem* ps : {root, child, grandchild}) {
        ps->playOnAwake = false;
        ps->rateOverTime = 60;
        ps->gameObject().SetActive(true);
    }
    Frames(1);
    EXPECT_FALSE(child->isPlaying());

    root->Play(false);
    EXPECT_TRUE(root->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    root->Play();  // with children
    EXPECT_TRUE(child->isPlaying() && grandchild->isPlaying());
    Seconds(0.5f);
    EXPECT_GT(grandchild->particleCount(), 20);

    root->Stop();  // particles live on
    const int before = grandchild->particleCount();
    // The 100 second lifetime keeps particles from dying here, so an equal count shows that
    // emission ended too.
    Seconds(0.5f);
    EXPECT_FALSE(grandchild->isPlaying());
    EXPECT_EQ(grandchild->particleCount(), before);

    child->Clear(false);
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_GT(grandchild->particleCount(), 0);
    // Playing again first gives the stop a running tree to act on. Counts cannot be negative, so a
    // sum of zero means that all three systems are empty.
    root->Play();
    root->Stop(true, true);  // stop and clear
    EXPECT_EQ(root->particleCount() + child->particleCount() + grandchild->particleCount(), 0);
}

TEST_F(ParticleTest, PausedGameTimeFreezesUnlessUnscaled) {
    ParticleSystem* scaled = System();
    ParticleSystem* unscaled = System();
    unscaled->useUnscaledTime = true;
    for (ParticleSystem* ps : {scaled, unscaled}) {
        ps->rateOverTime = 60;
        ps->gameObject().SetActive(true);
    }
    // The time scale is set through static calls, outside the two systems, so it goes back to 1 as
    // soon as the frozen half second is over.
    Time::SetTimeScale(0);
    Seconds(0.5f);
    Time::SetTimeScale(1);
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_NEAR(unscaled->particleCount(), 30, 1);
}

TEST_F(ParticleTest, MotionAndLimits) {
    ParticleSystem* ps = System();
    ps->maxParticles = 25;
    ps->bursts = {{0, 100}};
    ps->startSpeed = {2, 2};
    ps->shape = ParticleShape::Point;  // straight along +z
    ps->gravityModifier = 1;
    ps->gameObject().transform().SetPosition({0, 5, 0});
    ps->gameObject().SetActive(true);
    Seconds(0.5f);
    // The burst of 100 is cut at maxParticles. Being an ASSERT, this also keeps the loop below
    // from passing on an empty list.
    ASSERT_EQ(ps->particleCount(), 25);
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(p.velocity.z, 2, 1e-4f);
        EXPECT_LT(p.velocity.y, -4);  // about g * 0.5 s
        EXPECT_LT(p.position.y, 5);
        EXPECT_TRUE(ps->bounds().Contains(p.position));
    }
}

TEST_F(ParticleTest, DrawsOneQuadPerVisibleParticle) {
    MakeCamera({0, 0, -10});
    ParticleSystem* ps = System();
    ps->bursts = {{0, 12}};
    ps->gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(renderer().stats().drawablesDrawn, 1);
    const auto& geo = renderer().lastPlan().passes[0].geometry;
    // Four vertices and six indices a particle: 12 * 4 = 48 and 12 * 6 = 72. The whole system
    // counts as one drawable above.
    EXPECT_EQ(geo.vertices.size(), 48u);
    EXPECT_EQ(geo.indices.size(), 72u);
    ps->gameObject().transform().SetPosition({0, 0, -30});  // behind the camera
    // The twelve particles from before the move are dropped and three new ones emitted, so nothing
    // is left near the old position to keep the system in view.
    ps->Clear();
    ps->Emit(3);
    Frames(1);
    EXPECT_EQ(renderer().stats().drawablesDrawn, 0);
    EXPECT_EQ(renderer().stats().drawablesCulled, 1);
}

TEST_F(ParticleTest, PresetsPlayAndFinish) {
    MakeCamera({0, 0, -10});
    ParticleSystem* boom = ParticleSystem::Create(ParticlePreset::Explosion);
    ParticleSystem* confetti = ParticleSystem::Create(ParticlePreset::Confetti);
    ParticleSystem* sparks = ParticleSystem::Create(ParticlePreset::Sparks);
    ParticleSystem* glitter = ParticleSystem::Create(ParticlePreset::Glitter);
    auto family = boom->gameObject().GetComponentsInChildren<ParticleSystem>();
    ASSERT_EQ(family.size(), 3u);  // fire, smoke, sparks
    Seconds(0.2f);
    for (ParticleSystem* ps : family)
        EXPECT_GT(ps->particleCount(), 0) << ps->name();
    EXPECT_GT(sparks->particleCount(), 5);
    EXPECT_GT(glitter->particleCount(), 0);
    // Confetti takes its colours from the palette.
    for (const Particle& p : confetti->particles())
        EXPECT_NE(std::find(confetti->palette.begin(), confetti->palette.end(), p.color),
                  confetti->palette.end());
    Seconds(4);
    for (ParticleSystem* ps : family)
        EXPECT_FALSE(ps->isAlive()) << ps->name();
    EXPECT_FALSE(confetti->isAlive());
    EXPECT_TRUE(sparks->isPlaying());  // looping effects go on until stopped
    sparks->Stop();
    // Stop leaves living particles to age out, so a wait has to come before the check.
    Seconds(1);
    EXPECT_FALSE(sparks->isAlive());
}

}  // namespace
