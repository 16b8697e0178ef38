// Texture scroll, spin and contact relay.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "GameServicesFixture.h"
#include "feedback/OnCollisionEvent.h"
#include "feedback/Rotate.h"
#include "feedback/UVAnimation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace {

using platform::Vec3;

// Builds small scenes by hand, steps the engine at 60 frames a second and reads back what the
// components did to a material, a transform or a list of contacts. The scroll and spin tests turn
// frame counts into seconds, so their expected values depend on that fixed step. The contact tests
// share a fixture that sets up physics first and drops the same box, and they rely on the order in
// which it meets things on its way down.
class SceneUtilitiesTest : public GameServicesTest {};

TEST_F(SceneUtilitiesTest, TextureScrollsInStepsOfOneFrameOnTheRenderersOwnMaterial) {
    platform::GameObject* belt = engine().CreateObject("Belt");
    auto* renderer = belt->AddComponent<platform::MeshRenderer>();
    auto shared = std::make_shared<platform::Material>("Belt");
    renderer->SetSharedMaterial(shared);
    // Speed and step are left at their defaults, so the figures below hold only for those.
    auto* uv = belt->AddComponent<UVAnimation>();
    uv->Renderer = renderer;

    // At 60 frames a second a step of 1/60 in y comes about every 0.05 s
    // (the first frame past it), and the offset holds between steps.
    std::vector<float> offsets;
    for (int i = 0; i < 60; ++i) {
        engine().Frame();
        offsets.push_back(renderer->material()->mainTextureOffset.y);
    }
    int steps = 0;
    for (size_t i = 1; i < offsets.size(); ++i) {
        const float d = offsets[i] - offsets[i - 1];
        // An exact comparison is enough: an offset nobody touched between two frames differs by
        // exactly zero.
        if (d == 0) continue;
        ++steps;
        EXPECT_NEAR(d, 1.f / 60.f, 1e-5f) << "frame " << i;
    }
    // Sixty frames are one second. A step on every third frame gives 20, one on every fourth gives
    // 15, and the lower bound allows one fewer because the 60 readings give only 59 differences.
    EXPECT_GE(steps, 14);
    EXPECT_LE(steps, 20);
    EXPECT_EQ(renderer->material()->mainTextureOffset.x, 0.f);
    EXPECT_EQ(shared->mainTextureOffset, platform::Vec2(0)) << "the shared material stays put";
}

TEST_F(SceneUtilitiesTest, AMaterialIndexARendererDoesNotHaveScrollsNothingAndSaysSoOnce) {
    platform::GameObject* belt = engine().CreateObject("Belt");
    auto* renderer = belt->AddComponent<platform::MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<platform::Material>("Belt"));
    auto* uv = belt->AddComponent<UVAnimation>();
    uv->Renderer = renderer;
    // The renderer has a single material, so only index 0 exists.
    uv->materialIndex = 2;
    Frames(20);
    EXPECT_EQ(renderer->sharedMaterial()->mainTextureOffset, platform::Vec2(0));
    // Twenty frames are a third of a second, time for several steps at the default pace, so a
    // message per step would show up as a higher count.
    EXPECT_EQ(log.Count("UVAnimation on Belt: material 2 does not exist"), 1);
}

TEST_F(SceneUtilitiesTest, RotateTurnsOnceASecondAboutItsForwardAxis) {
    platform::GameObject* fan = engine().CreateObject("Fan");
    fan->transform().SetEulerAngles(Vec3(0, 30, 0));  // its own forward, not the world's
    const Vec3 forward = fan->transform().forward();
    const Vec3 right = fan->transform().right();
    const Vec3 up = fan->transform().up();
    fan->AddComponent<Rotate>();
    Frames(15);  // a quarter of a second
    // The 30 degree yaw gives this check its force: a quarter turn about the world's z axis would
    // leave right about 0.52 away from up, and a turn the wrong way would leave it 2 away.
    EXPECT_LT(glm::length(fan->transform().right() - up), 1e-3f)
        << "a quarter turn takes right to up";
    Frames(45);
    EXPECT_LT(glm::length(fan->transform().right() - right), 1e-3f) << "a whole turn in 1 s";
    EXPECT_LT(glm::length(fan->transform().forward() - forward), 1e-4f);
}

class ContactRelay : public GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        // Asked for before a test adds colliders or bodies; the returned world is not needed here.
        platform::PhysicsWorld::For(engine());
    }
    // A box that falls through a trigger and lands on a floor under it.
    platform::GameObject* Box() {
        platform::GameObject* box = engine().CreateObject("Box");
        box->transform().SetPosition(Vec3(0, 2, 0));
        box->AddComponent<platform::BoxCollider>()->SetSize(Vec3(0.5f));
        box->AddComponent<platform::Rigidbody>();
        return box;
    }
};

TEST_F(ContactRelay, EachContactReachesItsHookAndListenerWithTheOtherSide) {
    platform::GameObject* zone = engine().CreateObject("Zone");
    zone->transform().SetPosition(Vec3(0, 1, 0));
    auto* trigger = zone->AddComponent<platform::BoxCollider>();
    // The zone spans y 0.75 to 1.25 and the floor's top is at 0.1. The box, half a unit high, has
    // left the zone once its centre is below 0.5 and comes to rest with its centre near 0.35, so
    // the exit comes before the landing.
    trigger->SetSize(Vec3(2, 0.5f, 2));
    trigger->SetIsTrigger(true);
    auto* zoneRelay = zone->AddComponent<OnCollisionEvent>();
    platform::GameObject* floor = engine().CreateObject("Floor");
    floor->AddComponent<platform::BoxCollider>()->SetSize(Vec3(4, 0.2f, 4));
    auto* floorRelay = floor->AddComponent<OnCollisionEvent>();
    platform::GameObject* lamp = engine().CreateObject("Lamp");
    // Scene wiring: entering the zone switches the lamp off.
    ASSERT_TRUE(zoneRelay->onTriggerEnter.Add(lamp, "SetActive", false));

    std::vector<std::string> seen;
    // All three callbacks append to one list, so the order of events across the two relays can be
    // checked as well as the events themselves.
    zoneRelay->triggerEnter = [&](platform::Collider& c) {
        seen.push_back("enter " + c.gameObject().name());
    };
    zoneRelay->triggerExit = [&](platform::Collider& c) {
        seen.push_back("exit " + c.gameObject().name());
    };
    floorRelay->collisionEnter = [&](const platform::Collision& c) {
        // The other side of a collision is a pointer that may be null, unlike the collider
        // reference a trigger hands over.
        seen.push_back("land " + (c.gameObject() ? c.gameObject()->name() : std::string("?")));
    };
    Box();
    Frames(120);
    EXPECT_FALSE(lamp->activeSelf());
    // Stops the test before the indexing below if contacts are missing. Further entries are
    // accepted, as a box may touch the floor more than once.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "enter Box");
    EXPECT_EQ(seen[1], "exit Box");
    EXPECT_EQ(seen[2], "land Box");
}

TEST_F(ContactRelay, UnwiredHooksDoNothing) {
    platform::GameObject* floor = engine().CreateObject("Floor");
    floor->AddComponent<platform::BoxCollider>()->SetSize(Vec3(4, 0.2f, 4));
    // No callback is set and no listener added, so the landing has to pass through empty hooks.
    floor->AddComponent<OnCollisionEvent>();
    platform::GameObject* box = Box();
    Frames(120);
    EXPECT_TRUE(box->activeSelf());
    // The box starts at y 2 and rests near 0.35, so being below 1 shows that it fell and a contact
    // could take place.
    EXPECT_LT(box->transform().position().y, 1.f) << "it landed";
}

}  // namespace
