// Rigid bodies: forces, gravity, sleep, compound bodies and bodies added to
// or removed from objects that already have colliders.
#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;
using namespace physics_test;

// Builds small scenes from boxes and other colliders, gives some of them a Rigidbody, steps the
// world and compares positions, velocities and raycast hits with numbers worked out by hand. The
// expected values rest on a step of 0.02 s, so ten steps are 0.2 s, and on a default mass of 1.
// Bodies and Forces tests place their own objects, while Compound starts from a static 4 by 4 wall
// of cubes, some of which move under a new object before that object gets its body. Colliders come
// before the body in these scenes, so attaching and recomputing the centre of mass are exercised
// too.
class Bodies : public PhysicsTest {};

TEST_F(Bodies, FallingAwayImpulseMovesTowardsTheViewer) {
    // A cube that was part of a static grid gets a body and the impulse.
    GameObject* cube = Box("Cube", Vec3(0, 0, 5), Vec3(1), false, 9, false);
    // Stepping before the body exists makes the world take the cube in as static first, which is
    // the state the later Body call has to convert.
    Step();
    Rigidbody* rb = Body(cube, false, false);
    rb->AddForce(Vec3(0, 0, -2), ForceMode::Impulse);
    EXPECT_EQ(rb->velocity(), Vec3(0, 0, -2));  // at once, for a mass of 1
    Step(10);
    // Ten steps of 0.02 s at 2 units/s cover 0.4, so the cube ends at z 4.6.
    EXPECT_NEAR(cube->transform().position().z, 5 - 2 * 0.2f, 1e-4);
    EXPECT_NEAR(cube->transform().position().x, 0, 1e-6);
    // Queries find it where it went (z 4.1 to 5.1), not where it was.
    EXPECT_FALSE(Physics::Raycast(Vec3(-5, 0, 5.3f), Vec3(1, 0, 0), 20, 1u << 9));
    // The two rays tell old from new: z 5.3 lies only in the former extent (4.5 to 5.5) and z 4.3
    // only in the present one, so a query shape left behind would fail both checks.
    EXPECT_TRUE(Physics::Raycast(Vec3(-5, 0, 4.3f), Vec3(1, 0, 0), 20, 1u << 9));
}

// One row per force mode. The rows share a mass of 2 so that modes which divide by mass give other
// results than those which ignore it.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    Vec3 input;
    // Worked out for one 0.02 s step: Force gives 10 / 2 * 0.02 = 0.1, Acceleration 10 * 0.02 =
    // 0.2, Impulse -2 / 2 = -1, and VelocityChange the input itself, 3.
    Vec3 velocityAfterOneStep;
};

class Forces : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, VelocityChangePerMode) {
    const ForceCase& c = GetParam();
    GameObject* go = Box("B", Vec3(0), Vec3(1), false, 0, false);
    Rigidbody* rb = Body(go, false, false);
    // The mass must be set before the push, because an impulse is turned into velocity at once
    // with the mass of that moment.
    rb->SetMass(c.mass);
    rb->SetAngularDrag(0);
    rb->AddForce(c.input, c.mode);
    Step();
    EXPECT_NEAR(glm::length(rb->velocity() - c.velocityAfterOneStep), 0, 1e-5);
    Step();  // forces last one step; impulses are not repeated
    EXPECT_NEAR(glm::length(rb->velocity() - c.velocityAfterOneStep), 0, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Forces,
    ::testing::Values(
        ForceCase{"Force", ForceMode::Force, 2, {10, 0, 0}, {0.1f, 0, 0}},
        ForceCase{"Acceleration", ForceMode::Acceleration, 2, {10, 0, 0}, {0.2f, 0, 0}},
        ForceCase{"Impulse", ForceMode::Impulse, 2, {0, 0, -2}, {0, 0, -1}},
        ForceCase{"VelocityChange", ForceMode::VelocityChange, 2, {0, 3, 0}, {0, 3, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two equal boxes fall side by side, one with gravity and one without, so the second serves as the
// control for the first.
TEST_F(Bodies, GravityAndItsSwitch) {
    GameObject* a = Box("A", Vec3(0, 10, 0), Vec3(1), false, 0, false);
    GameObject* b = Box("B", Vec3(5, 10, 0), Vec3(1), false, 0, false);
    Body(a, false);
    Rigidbody* rb = Body(b, false, false);
    Step(50);  // one second
    // The exact fall is 4.905. An integrator that updates velocity first would give 9.81 * 0.0004
    // * 1275 = 5.003 over 50 steps, so the tolerance leaves room for the stepping method.
    EXPECT_NEAR(a->transform().position().y, 10 - 9.81f / 2, 0.15f);
    // Compared exactly: without gravity nothing acts on this body, so not even rounding drift is
    // accepted.
    EXPECT_EQ(b->transform().position().y, 10);
    rb->SetUseGravity(true);
    // One step is enough to see the switch work on a body already in the world: the drop is about
    // 0.004.
    Step();
    EXPECT_LT(b->transform().position().y, 10);
}

TEST_F(Bodies, SleepingBodiesStayUntilWokenByAnImpulse) {
    GameObject* go = Box("B", Vec3(0, 10, 0), Vec3(1), false, 0, false);
    Rigidbody* rb = Body(go, false);
    // One step of falling gives the body some speed, so the zero velocity expected after Sleep is
    // a real change.
    Step();
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->velocity(), Vec3(0));
    float y = go->transform().position().y;
    Step(20);
    EXPECT_EQ(go->transform().position().y, y);  // held in the air
    rb->AddForce(Vec3(0, 0, -2), ForceMode::Impulse);
    EXPECT_FALSE(rb->IsSleeping());
    Step(5);
    // Five steps at 2 units/s come to 0.2, which clears the limit of 0.15.
    EXPECT_LT(go->transform().position().z, -0.15f);
    // The impulse has no y part, so a lower y shows that waking also brought gravity back.
    EXPECT_LT(go->transform().position().y, y);
    // The second sleep is ended by WakeUp alone, with no force involved.
    rb->Sleep();
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(Bodies, RestingBodyFallsAsleepByItself) {
    // The floor's top face is at y 0 and the box's centre at 0.5, so the box starts in contact and
    // has no fall to settle from.
    Box("Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), false, 0, false);
    GameObject* go = Box("B", Vec3(0, 0.5f, 0), Vec3(1), false, 0, false);
    Rigidbody* rb = Body(go, false);
    // One second at rest must be too short for sleep, while the four seconds reached after the
    // next call must be enough. Changing the sleep delay can break either check.
    Step(50);
    EXPECT_FALSE(rb->IsSleeping());
    Step(150);
    EXPECT_TRUE(rb->IsSleeping());
}

TEST_F(Bodies, SleepingBodyHitByAnotherWakes) {
    Box("Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), false, 0, false);
    GameObject* low = Box("Low", Vec3(0, 0.5f, 0), Vec3(1), false, 0, false);
    Rigidbody* lowRb = Body(low, false);
    Step(5);
    // Put to sleep by hand, so the test does not have to wait for the body to settle by itself.
    lowRb->Sleep();
    GameObject* ball = engine().CreateObject("Ball");
    ball->transform().SetPosition(Vec3(-3, 0.5f, 0));
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Rigidbody* ballRb = Body(ball, false);
    ballRb->SetMass(5);
    // The gap between the ball's surface at x -2.5 and the box's face at -0.5 is 2 units, about
    // ten steps at this speed, which leaves some twenty steps for the push.
    ballRb->SetVelocity(Vec3(10, 0, 0));
    Step(30);
    // No force is ever applied to this box directly, so it can only have moved by being woken
    // through the contact.
    EXPECT_GT(low->transform().position().x, 0.2f);
}

// A region of cubes re-parented under a new object falls as one body.
class Compound : public PhysicsTest {
protected:
    GameObject* grid = nullptr;
    // Stored row by row from the bottom, so the index is y * 4 + x: cube 6 is x 2, y 1 and sits at
    // (2, 2.5, 3).
    std::vector<GameObject*> cubes;
    void SetUp() override {
        grid = engine().CreateObject("Grid");
        // The grid is deliberately away from the origin: a cube whose local position was mistaken
        // for its world position would show up in the wrong place.
        grid->transform().SetPosition(Vec3(1, 2, 3));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                GameObject* c =
                    Box("C" + std::to_string(x) + std::to_string(y),
                        Vec3(1 + x * 0.5f, 2 + y * 0.5f, 3), Vec3(0.5f), false, 9, false);
                c->transform().SetParent(&grid->transform());
                cubes.push_back(c);
            }
        // Lets the world take in the cubes as static colliders before a test detaches some of
        // them.
        Step();
    }
    // G at the world origin takes the given cubes, keeping their placement.
    GameObject* Detach(const std::vector<int>& which, Vec3* mean = nullptr) {
        GameObject* g = engine().CreateObject("G");
        Vec3 sum(0);
        for (int i : which) {
            // Summed in world space, so the mean does not depend on which parent the cube has at
            // this moment.
            sum += cubes[static_cast<size_t>(i)]->transform().position();
            cubes[static_cast<size_t>(i)]->transform().SetParent(&g->transform());
        }
        // The plain average equals the centre of mass because the cubes have equal size. The list
        // must not be empty when a mean is asked for, as the division would then give NaN.
        if (mean) *mean = sum / static_cast<float>(which.size());
        return g;
    }
};

TEST_F(Compound, CentreOfMassIsTheMeanOfItsCubes) {
    Vec3 mean;
    // A lopsided choice, so the result differs from the middle of the bounding box: x is (1.5 + 2
    // + 1.5 + 2 + 2.5) / 5 = 1.9 and y is 2.8.
    GameObject* g = Detach({5, 6, 9, 10, 11}, &mean);
    Rigidbody* rb = Body(g, false);
    EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - mean), 0, 1e-5);
    EXPECT_NEAR(glm::length(rb->centerOfMass() - mean), 0, 1e-5);  // G sits at the origin
    // Five colliders share a single body, the one on their parent.
    EXPECT_EQ(world().bodyCount(), 1u);
}

TEST_F(Compound, FallsAsOneWhileTheRestStays) {
    // Two cubes of the bottom row: nothing of the grid holds them up.
    const std::vector<int> region{1, 2};
    GameObject* g = Detach(region);
    std::vector<Vec3> before;
    for (int i : region)
        before.push_back(cubes[static_cast<size_t>(i)]->transform().position());
    Rigidbody* rb = Body(g, false);
    rb->AddForce(Vec3(0, 0, -2), ForceMode::Impulse);
    Step(25);
    // Cube 1 is the first entry of the region, so it pairs with before[0]. Its shift is the
    // reference for the other cube.
    Vec3 moved = cubes[1]->transform().position() - before[0];
    EXPECT_LT(moved.z, -0.9f);  // half a second at 2 units/s
    EXPECT_LT(moved.y, -1);     // and falling
    int k = 0;
    for (int i : region) {
        Vec3 d = cubes[static_cast<size_t>(i)]->transform().position() -
                 before[static_cast<size_t>(k++)];
        EXPECT_NEAR(glm::length(d - moved), 0, 1e-4) << i;  // rigid: all moved alike
    }
    EXPECT_EQ(cubes[0]->transform().position(), Vec3(1, 2, 3));
    // Queries find the moved cubes where they went, as parts of the body.
    RaycastHit hit;
    Vec3 at = cubes[1]->transform().position();
    // Starts 5 units in front of the cube's new centre and reaches 10, so the cube is found
    // wherever the fall took it.
    ASSERT_TRUE(Physics::Raycast(at + Vec3(0, 0, -5), Vec3(0, 0, 1), hit, 10, 1u << 9));
    // The hit names the cube that was struck, although the body belongs to its parent.
    EXPECT_EQ(&hit.collider()->gameObject(), cubes[1]);
    EXPECT_EQ(hit.rigidbody(), rb);
}

TEST_F(Compound, CubesWithCollidersOffFallWithTheCentreSetByHand) {
    // The grid's own way: colliders off, centre of mass set to the mean.
    Vec3 mean;
    GameObject* g = Detach({5, 6, 9, 10}, &mean);
    // The colliders go off before the body is added, so there are no active shapes to work out a
    // centre from and SetCenterOfMass has to supply it.
    for (int i : {5, 6, 9, 10})
        cubes[static_cast<size_t>(i)]->GetComponent<BoxCollider>()->SetEnabled(false);
    Rigidbody* rb = Body(g, false);
    rb->SetCenterOfMass(mean);
    rb->AddForce(Vec3(0, 0, -2), ForceMode::Impulse);
    EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - mean), 0, 1e-5);
    Step(10);
    // G starts at the origin and moves 0.2 s at 2 units/s. The centre of mass is far from that
    // origin, so an unwanted turn would also shift this position.
    EXPECT_NEAR(g->transform().position().z, -0.4f, 1e-4);
    EXPECT_NEAR(glm::length(g->transform().eulerAngles()), 0,
                1e-3);  // a central push turns nothing
    engine().Destroy(g, 3);
    // The delay of 3 s is 150 steps, and ten more leave a margin for the removal.
    Step(160);
    EXPECT_EQ(world().bodyCount(), 0u);
    // The 16 cubes less the four destroyed along with G.
    EXPECT_EQ(world().colliderCount(), 12u);
}

TEST_F(Compound, RemovingTheBodyLeavesStaticCubesWhereTheyAre) {
    GameObject* g = Detach({1, 2});
    Rigidbody* rb = Body(g, false);
    rb->AddForce(Vec3(0, 0, -2), ForceMode::Impulse);
    Step(10);
    // Read while the cubes are still moving, just before the body goes. Any speed left over would
    // break the exact comparison ten steps later.
    Vec3 at = cubes[1]->transform().position();
    engine().DestroyImmediate(rb);
    Step(10);
    EXPECT_EQ(cubes[1]->transform().position(), at);  // static now
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at + Vec3(0, 0, -5), Vec3(0, 0, 1), hit, 10, 1u << 9));
    EXPECT_EQ(&hit.collider()->gameObject(), cubes[1]);
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(Compound, CubeTakenOutOfTheBodyBecomesStatic) {
    GameObject* g = Detach({5, 6});
    Rigidbody* rb = Body(g, false, false);
    Step();
    // The grid has no body, so this cube has no body above it any more and must turn static.
    cubes[6]->transform().SetParent(&grid->transform());
    // Set after the cube has left: if it were still attached, it would travel 0.2 in the ten steps
    // below.
    rb->SetVelocity(Vec3(0, 0, -1));
    Vec3 stays = cubes[6]->transform().position();
    Step(10);
    EXPECT_EQ(cubes[6]->transform().position(), stays);
    EXPECT_EQ(cubes[6]->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(cubes[5]->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    // The body's centre follows its one remaining cube.
    EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - cubes[5]->transform().position()), 0, 1e-4);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushes) {
    Box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), false, 0, false);
    GameObject* pusher = Box("Pusher", Vec3(-2, 0.5f, 0), Vec3(1), false, 0, false);
    Rigidbody* krb = Body(pusher, true);
    GameObject* box = Box("Box", Vec3(0, 0.5f, 0), Vec3(1), false, 0, false);
    Body(box, false);
    Step(5);
    for (int i = 0; i < 40; ++i) {
        // The transform is moved before each step, and the kinematic body gets its velocity from
        // that shift: 0.05 / 0.02 = 2.5. After 40 rounds the pusher has gone from x -2 to 0.
        pusher->transform().Translate(Vec3(0.05f, 0, 0));  // 2.5 units/s
        Step();
    }
    EXPECT_NEAR(pusher->transform().position().x, 0, 1e-4);  // not moved by physics
    // The pusher's front face ends at x 0.5 and the box is half a unit deep, so its centre should
    // be near 1. The limit allows for some overlap.
    EXPECT_GT(box->transform().position().x, 0.9f);          // pushed ahead of it
    EXPECT_NEAR(krb->velocity().x, 2.5f, 0.01f);
}

TEST_F(Bodies, ConstraintsFreezeAxes) {
    GameObject* go = Box("B", Vec3(0, 10, 0), Vec3(1), false, 0, false);
    Rigidbody* rb = Body(go, false);
    // Gravity stays on and a torque is added below, so both frozen parts have something to resist,
    // while x remains free.
    rb->SetConstraints(kFreezePositionY | kFreezeRotation);
    rb->AddForce(Vec3(1, 0, 0), ForceMode::VelocityChange);
    rb->AddTorque(Vec3(0, 0, 5), ForceMode::VelocityChange);
    Step(10);
    EXPECT_EQ(go->transform().position().y, 10);
    EXPECT_NEAR(go->transform().position().x, 0.2f, 1e-4);
    EXPECT_NEAR(glm::length(go->transform().eulerAngles()), 0, 1e-3);
}

TEST_F(Bodies, CentreOfMassShapesTheTurnOfAnOffCentrePush) {
    GameObject* go = Box("B", Vec3(0), Vec3(1), false, 0, false);
    Rigidbody* rb = Body(go, false, false);
    EXPECT_NEAR(glm::length(rb->worldCenterOfMass()), 0, 1e-6);
    // The lever is 0.5 along x, so the turning impulse is (0, -0.5, 0). A uniform unit cube of
    // mass 1 has inertia 1/6, which makes about -3 rad/s.
    rb->AddForceAtPosition(Vec3(0, 0, 1), Vec3(0.5f, 0, 0), ForceMode::Impulse);
    // The speed gained is that of a central push; the offset adds spin without taking anything
    // from it.
    EXPECT_NEAR(rb->velocity().z, 1, 1e-5);
    EXPECT_LT(rb->angularVelocity().y, -0.5f);  // pushing +z at +x turns about -y
    GameObject* other = Box("C", Vec3(5, 0, 0), Vec3(1), false, 0, false);
    Rigidbody* rb2 = Body(other, false, false);
    // Given in the body's local space: the box is at x 5, so the world centre becomes 5.5, exactly
    // where the next push lands.
    rb2->SetCenterOfMass(Vec3(0.5f, 0, 0));
    rb2->AddForceAtPosition(Vec3(0, 0, 1), Vec3(5.5f, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(glm::length(rb2->angularVelocity()), 0, 1e-5);  // through the centre
    EXPECT_NEAR(glm::length(rb2->worldCenterOfMass() - Vec3(5.5f, 0, 0)), 0, 1e-5);
}

TEST_F(Bodies, RoundAndConvexBodiesComeToRestOnTheirSurface) {
    Box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), false, 0, false);
    GameObject* ball = engine().CreateObject("Ball");
    ball->transform().SetPosition(Vec3(-4, 2, 0));
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Body(ball, false);
    GameObject* pill = engine().CreateObject("Pill");
    pill->transform().SetPosition(Vec3(0, 2, 0));
    auto* cap = pill->AddComponent<CapsuleCollider>();
    // Lying down, the capsule rests at its radius of 0.2. Upright it would rest at half its
    // height, 0.5, so the final check also covers the direction.
    cap->SetRadius(0.2f);
    cap->SetHeight(1);
    cap->SetDirection(0);  // lying along x
    Body(pill, false);
    GameObject* chunk = engine().CreateObject("Chunk");
    chunk->transform().SetPosition(Vec3(4, 2, 0));
    // A squat fragment with a flat base 0.3 below its origin.
    chunk->AddComponent<MeshCollider>()->SetPoints({{-0.4f, -0.3f, -0.4f},
                                                    {0.4f, -0.3f, -0.4f},
                                                    {0.4f, -0.3f, 0.4f},
                                                    {-0.4f, -0.3f, 0.4f},
                                                    {0, 0.3f, 0}});
    Body(chunk, false);
    // Three seconds, of which the fall takes about 0.6, leave time to settle. Each body should
    // then sit as high as its origin is above its lowest surface.
    Step(150);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(pill->transform().position().y, 0.2f, 0.02f);
    EXPECT_NEAR(chunk->transform().position().y, 0.3f, 0.02f);
}

TEST_F(Bodies, KinematicSwitchAtRunTime) {
    GameObject* go = Box("B", Vec3(0, 5, 0), Vec3(1), false, 0, false);
    Rigidbody* rb = Body(go, true);
    Step(10);
    EXPECT_EQ(go->transform().position().y, 5);  // held by its transform
    rb->SetIsKinematic(false);
    Step(10);
    // Free fall for 0.2 s is roughly 0.2 units, well past the 0.1 asked for.
    EXPECT_LT(go->transform().position().y, 4.9f);
    rb->SetIsKinematic(true);
    // Taken after the switch back, when the body still had falling speed from the steps before;
    // that speed must not carry on.
    float y = go->transform().position().y;
    Step(10);
    EXPECT_EQ(go->transform().position().y, y);
}

TEST_F(Bodies, NestedBodiesEachTakeTheirNearestColliders) {
    GameObject* outer = Box("Outer", Vec3(0, 10, 0), Vec3(1), false, 0, false);
    GameObject* inner = Box("Inner", Vec3(3, 10, 0), Vec3(1), false, 0, false);
    inner->transform().SetParent(&outer->transform());
    // The outer body comes first, when Inner is already its child, so the next Body call must take
    // Inner's collider away from it.
    Rigidbody* outerRb = Body(outer, false, false);
    Rigidbody* innerRb = Body(inner, false, false);
    EXPECT_EQ(outer->GetComponent<BoxCollider>()->attachedRigidbody(), outerRb);
    EXPECT_EQ(inner->GetComponent<BoxCollider>()->attachedRigidbody(), innerRb);
    EXPECT_NEAR(glm::length(outerRb->worldCenterOfMass() - Vec3(0, 10, 0)), 0, 1e-5);
    // Destroys just the component. Inner and its collider stay, and the collider passes to the
    // next body up the hierarchy.
    engine().DestroyImmediate(innerRb);
    EXPECT_EQ(inner->GetComponent<BoxCollider>()->attachedRigidbody(), outerRb);
    // Two equal boxes at x 0 and 3 now count together, so the centre moves to 1.5.
    EXPECT_NEAR(glm::length(outerRb->worldCenterOfMass() - Vec3(1.5f, 10, 0)), 0, 1e-5);
}

TEST_F(Bodies, WorldGravityCanChange) {
    GameObject* go = Box("B", Vec3(0), Vec3(1), false, 0, false);
    Rigidbody* rb = Body(go, false);
    // Changed after the body was made, so the new value must reach bodies that already exist.
    Physics::SetGravity(Vec3(0, 0, -10));
    EXPECT_EQ(Physics::gravity(), Vec3(0, 0, -10));
    Step(5);
    // Five steps of 0.02 s at 10 give a speed of 1. The y check below shows that the former
    // gravity is replaced, not added to.
    EXPECT_NEAR(rb->velocity().z, -1, 1e-4);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-6);
}

TEST_F(Bodies, CopiesOfATemplateKeepTheirColliderAndBody) {
    GameObject* tpl = engine().CreateDetached("Crate");
    auto* box = tpl->AddComponent<BoxCollider>();
    box->SetSize(Vec3(2, 1, 1));
    box->SetCenter(Vec3(0, 0.5f, 0));
    auto* rb = tpl->AddComponent<Rigidbody>();
    rb->SetMass(3);
    rb->SetUseGravity(false);
    GameObject* copy = engine().Instantiate(*tpl);
    copy->transform().SetPosition(Vec3(0, 0, 10));
    auto* cbox = copy->GetComponent<BoxCollider>();
    auto* crb = copy->GetComponent<Rigidbody>();
    EXPECT_EQ(cbox->size(), Vec3(2, 1, 1));
    EXPECT_EQ(crb->mass(), 3);
    EXPECT_FALSE(crb->useGravity());
    // The copy's collider must be tied to the copy's own body, not to that of the template.
    EXPECT_EQ(cbox->attachedRigidbody(), crb);
    RaycastHit hit;
    // The point (0.9, 0.9) is inside the box only with the copied size and centre: a unit box
    // would end at x 0.5, and an uncentred one at y 0.5.
    ASSERT_TRUE(Physics::Raycast(Vec3(0.9f, 0.9f, 0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider(), cbox);
    crb->AddForce(Vec3(0, 0, -3), ForceMode::Impulse);
    // An impulse of 3 on a mass of 3 gives a speed of 1, which shows that the copied mass is in
    // use and not merely stored.
    EXPECT_NEAR(crb->velocity().z, -1, 1e-5);
    engine().DestroyImmediate(tpl);
}
