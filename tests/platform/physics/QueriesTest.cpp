// Ray casts, sphere casts, overlaps and taps against colliders in a scene.
#include <gmock/gmock.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;
using namespace physics_test;
using ::testing::ElementsAre;

namespace {

// Empty when the hit holds no collider, as once the collider has been destroyed, so the name can
// be compared or printed without a check.
std::string NameOf(const RaycastHit& h) {
    return h.collider() ? h.collider()->gameObject().name() : "";
}

std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits)
        out.push_back(NameOf(h));
    return out;
}

std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs)
        out.push_back(c->gameObject().name());
    return out;
}

}  // namespace

// A small scene, all static: a wall of cubes at z = 5, a sphere, a capsule
// and a hull further on, a trigger in front of the wall and a plane on the
// input layer far behind.
class Queries : public PhysicsTest {
protected:
    // The expected values below follow from these numbers. The cubes are centred at x = 0, 2 and
    // 4, each fills z from 4.5 to 5.5, and neighbours leave a gap 1 wide. They sit on layer 9 and
    // the plane on layer 8, so a mask can pick either alone.
    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            Box("Cube" + std::to_string(i), Vec3(i * 2.f, 0, 5), Vec3(1), false, 9, false);
        Box("Trigger", Vec3(0, 0, 2), Vec3(1), true, 0, false);
        GameObject* s = engine().CreateObject("Sphere");
        s->transform().SetPosition(Vec3(0, 5, 10));
        s->AddComponent<SphereCollider>()->SetRadius(1);
        GameObject* c = engine().CreateObject("Capsule");
        c->transform().SetPosition(Vec3(0, -5, 10));
        auto* cap = c->AddComponent<CapsuleCollider>();
        cap->SetRadius(0.5f);
        // The height includes the round caps: with radius 0.5 the straight part is 2 long and the
        // tips lie 1.5 to each side of the centre.
        cap->SetHeight(3);
        cap->SetDirection(0);  // along x
        GameObject* h = engine().CreateObject("Hull");
        h->transform().SetPosition(Vec3(5, 5, 10));
        // A pyramid: square base at z = -1, tip at z = 1.
        h->AddComponent<MeshCollider>()->SetPoints(
            {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {0, 0, 1}});
        // It reaches 500 to each side, so a ray along +z that passes the other solids ends on its
        // near face at z = 49.95.
        GameObject* plane = Box("Plane", Vec3(0, 0, 50), Vec3(1000, 1000, 0.1f), false, 8, false);
        (void)plane;
    }
};

// One row of the ray table. The distance and normal are read only if a hit is expected, so rows
// for a miss leave them at zero.
struct RayCase {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
    uint32_t mask;
    bool triggers;
    const char* hit;  // "" for none
    float distance;
    Vec3 normal;
};

// Joins the scene to the table: SetUp builds a new scene for every row, so no row sees what
// another did.
class RayCases : public Queries, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCases, NearestHit) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
    // On a mismatch the name of what was hit is printed, which tells a wrong collider from a plain
    // miss.
    ASSERT_EQ(got, std::string(c.hit) != "") << NameOf(hit);
    if (!got) return;
    EXPECT_EQ(NameOf(hit), c.hit);
    // The tolerance grows with the distance. At 100004.5 it is about 10, so for the far origin the
    // tight check is the one on the hit point below, which stays at 0.001.
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f * std::max(1.f, c.distance));
    EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 1e-4f);
    // Distances count world units, not multiples of the given direction: with direction (0, 0, 7)
    // the cube's face is still 4.5 away.
    Vec3 unit = glm::normalize(c.direction);
    Vec3 expected = c.origin + unit * c.distance;
    EXPECT_NEAR(glm::length(hit.point - expected), 0, 1e-3f);
}

constexpr uint32_t kAll = LayerMask::kEverything;
constexpr float kInf = Physics::kInfinity;

INSTANTIATE_TEST_SUITE_P(
    Physics, RayCases,
    ::testing::Values(
        RayCase{
            "TriggerFirst", {0, 0, 0}, {0, 0, 1}, kInf, kAll, true, "Trigger", 1.5f, {0, 0, -1}},
        RayCase{
            "TriggersLeftOut", {0, 0, 0}, {0, 0, 1}, kInf, kAll, false, "Cube0", 4.5f, {0, 0, -1}},
        RayCase{"MaskSkipsCubes",
                {2, 0, 0},
                {0, 0, 1},
                kInf,
                1u << 8,
                true,
                "Plane",
                49.95f,
                {0, 0, -1}},
        RayCase{"TooShort", {2, 0, 0}, {0, 0, 1}, 4.4f, kAll, true, "", 0, {}},
        RayCase{
            "JustLongEnough", {2, 0, 0}, {0, 0, 1}, 4.5f, kAll, true, "Cube1", 4.5f, {0, 0, -1}},
        RayCase{"UnnormalisedDirection",
                {4, 0, 0},
                {0, 0, 7},
                1e6f,
                kAll,
                true,
                "Cube2",
                4.5f,
                {0, 0, -1}},
        RayCase{"FromTheSide", {10, 0, 5}, {-1, 0, 0}, kInf, kAll, true, "Cube2", 5.5f, {1, 0, 0}},
        RayCase{"BetweenCubes", {1, 0, 0}, {0, 0, 1}, 20, 1u << 9, true, "", 0, {}},
        RayCase{"FarOrigin",
                {4, 0, -100000},
                {0, 0, 1},
                1e6f,
                kAll,
                true,
                "Cube2",
                100004.5f,
                {0, 0, -1}},
        RayCase{"Sphere", {0, 5, 0}, {0, 0, 1}, kInf, kAll, true, "Sphere", 9, {0, 0, -1}},
        RayCase{"SphereFromInside",
                {0, 5, 10},
                {0, 0, 1},
                kInf,
                kAll,
                true,
                "Plane",
                39.95f,
                {0, 0, -1}},
        RayCase{
            "CapsuleSide", {0, -5, 0}, {0, 0, 1}, kInf, kAll, true, "Capsule", 9.5f, {0, 0, -1}},
        RayCase{
            "CapsuleCap", {10, -5, 10}, {-1, 0, 0}, kInf, kAll, true, "Capsule", 8.5f, {1, 0, 0}},
        RayCase{"HullBase", {5, 5, 0}, {0, 0, 1}, kInf, kAll, true, "Hull", 9, {0, 0, -1}},
        RayCase{"ZeroDirection", {0, 0, 0}, {0, 0, 0}, kInf, kAll, true, "", 0, {}},
        RayCase{"NegativeLength", {0, 0, 0}, {0, 0, 1}, -1, kAll, true, "", 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, RayToThePyramidTipHitsItsSlopes) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(5, 5, 20), Vec3(0, 0, -1), hit));
    EXPECT_EQ(NameOf(hit), "Hull");
    EXPECT_NEAR(hit.point.z, 11, 1e-4);
    // Four slopes meet at the tip, so which one gives the normal is left open. Each rises 2 over a
    // run of 1, so its unit normal has z = 1 / sqrt(5), about 0.447, just above the limit.
    EXPECT_GT(hit.normal.z, 0.4f);  // one of the slopes, facing up the ray
}

TEST_F(Queries, AllHitsInOrderOfDistance) {
    // Along the wall, through all three cubes, then the plane beyond.
    auto hits = Physics::RaycastAll(Vec3(-10, 0, 5), Vec3(1, 0, 0));
    // The ray stays at z = 5, parallel to the plane, so only the cubes are met.
    EXPECT_THAT(Names(hits), ElementsAre("Cube0", "Cube1", "Cube2"));
    ASSERT_EQ(hits.size(), 3u);
    for (size_t i = 0; i < hits.size(); ++i) {
        // The left faces lie at x = -0.5, 1.5 and 3.5, which from x = -10 gives 9.5, 11.5 and
        // 13.5.
        EXPECT_NEAR(hits[i].distance, 9.5f + 2 * i, 1e-4);
        EXPECT_EQ(hits[i].normal, Vec3(-1, 0, 0));
    }
    // A length of 12 keeps the second cube at 11.5 and cuts off the third at 13.5.
    auto some = Physics::RaycastAll(Ray{Vec3(-10, 0, 5), Vec3(1, 0, 0)}, 12);
    EXPECT_THAT(Names(some), ElementsAre("Cube0", "Cube1"));
    // The trigger is counted although no flag is passed, and the order follows the distances 2.5,
    // 5.5 and 50.95.
    auto straight = Physics::RaycastAll(Vec3(0, 0, -1), Vec3(0, 0, 1), 1e6f);
    EXPECT_THAT(Names(straight), ElementsAre("Trigger", "Cube0", "Plane"));
}

// No Step is called here, so each query has to pick up the changes made since the one before by
// itself.
TEST_F(Queries, SeesMovesAndChangesMadeThisFrame) {
    GameObject* cube = Box("Mover", Vec3(20, 0, 5), Vec3(1), false, 9, false);
    RaycastHit hit;
    // The mask for layer 9 matters: without it the plane behind would be hit wherever a miss is
    // expected.
    EXPECT_TRUE(Physics::Raycast(Vec3(20, 0, 0), Vec3(0, 0, 1), hit, 100, 1u << 9));
    cube->transform().SetPosition(Vec3(30, 0, 5));
    EXPECT_FALSE(Physics::Raycast(Vec3(20, 0, 0), Vec3(0, 0, 1), hit, 100, 1u << 9));
    EXPECT_TRUE(Physics::Raycast(Vec3(30, 0, 0), Vec3(0, 0, 1), hit, 100, 1u << 9));
    // A depth of 3 around z = 5 puts the near face at 3.5.
    cube->GetComponent<BoxCollider>()->SetSize(Vec3(1, 1, 3));
    ASSERT_TRUE(Physics::Raycast(Vec3(30, 0, 0), Vec3(0, 0, 1), hit, 100, 1u << 9));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4);
    // The scale multiplies the collider's size: 3 * 2 = 6 deep, so the near face moves to z = 2.
    cube->transform().SetLocalScale(Vec3(1, 1, 2));
    ASSERT_TRUE(Physics::Raycast(Vec3(30, 0, 0), Vec3(0, 0, 1), hit, 100, 1u << 9));
    EXPECT_NEAR(hit.distance, 2, 1e-4);
    cube->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vec3(30, 0, 0), Vec3(0, 0, 1), hit, 100, 1u << 9));
    cube->GetComponent<BoxCollider>()->SetEnabled(true);
    // The collider is enabled again first, so the miss that follows can only come from the layer.
    // The same ray then hits with the bit for layer 10.
    cube->SetLayer(10);
    EXPECT_FALSE(Physics::Raycast(Vec3(30, 0, 0), Vec3(0, 0, 1), hit, 100, 1u << 9));
    EXPECT_TRUE(Physics::Raycast(Vec3(30, 0, 0), Vec3(0, 0, 1), hit, 100, 1u << 10));
}

TEST_F(Queries, MovesAreSeenHoweverManyOtherTransformsChangedSince) {
    // The world looks only at transforms that changed since its last look,
    // unless so many changed that a look at every collider is cheaper, or
    // more than the stamps it can look back on: every way must find the move,
    // whether the collider's object moved or a parent did.
    for (int i = 0; i < 200; ++i)
        Box("Row" + std::to_string(i), Vec3(float(i), 40, 5), Vec3(0.5f), false, 9, false);
    GameObject* parent = engine().CreateObject("Parent");
    GameObject* mover = Box("Mover", Vec3(20, 0, 5), Vec3(1), false, 9, false);
    mover->transform().SetParent(&parent->transform());
    GameObject* other = engine().CreateObject("Other");
    // The counts below are taken from this constant, so the last one stays beyond the journal if
    // its size is changed.
    const uint64_t journal = Transform::kStampJournal;
    float x = 20;
    for (uint64_t others : {uint64_t{0}, uint64_t{3}, uint64_t{150}, journal + 5}) {
        for (bool byParent : {false, true}) {
            RaycastHit hit;
            // This cast also brings the world up to date, so the move below is the first change it
            // has not yet seen.
            ASSERT_TRUE(Physics::Raycast(Vec3(x, 0, 0), Vec3(0, 0, 1), hit, 100, 1u << 9));
            const float next = x + 10;
            if (byParent) {
                // The mover's own local position stays as it is; its world position shifts by 10
                // because it is a child.
                parent->transform().SetPosition(parent->transform().position() + Vec3(10, 0, 0));
            } else {
                mover->transform().SetPosition(Vec3(next, 0, 5));
            }
            // Made after the move, so that they pile up on top of it. The object has no collider,
            // and k % 7 gives each write a different position from the one before.
            for (uint64_t k = 0; k < others; ++k)
                other->transform().SetPosition(Vec3(float(k % 7), 0, 0));
            // Both places are tested: a hit at the old one means the world kept a stale shape, a
            // miss at the new one means it lost the move.
            EXPECT_FALSE(Physics::Raycast(Vec3(x, 0, 0), Vec3(0, 0, 1), hit, 100, 1u << 9))
                << others << (byParent ? " by the parent" : "");
            EXPECT_TRUE(Physics::Raycast(Vec3(next, 0, 0), Vec3(0, 0, 1), hit, 100, 1u << 9))
                << others << (byParent ? " by the parent" : "");
            x = next;
        }
    }
}

TEST_F(Queries, HitKeptAcrossFramesReadsEmptyOnceItsColliderIsGone) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(4, 0, 0), Vec3(0, 0, 1), hit));
    GameObject* cube = &hit.collider()->gameObject();
    // The collider has no body above it, so the transform is that of its own object.
    EXPECT_EQ(hit.transform(), &cube->transform());
    engine().Destroy(cube);
    // A frame is run after Destroy before the kept hit is read again. From here on cube must not
    // be used.
    Step();
    EXPECT_EQ(hit.collider(), nullptr);
    EXPECT_EQ(hit.transform(), nullptr);
    // The same hit object is filled anew, and with Cube2 gone the ray at x = 4 runs on to the
    // plane.
    EXPECT_TRUE(Physics::Raycast(Vec3(4, 0, 0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(NameOf(hit), "Plane");
}

// The distance is how far the sphere's centre travels, and the point is where the sphere touches
// the solid, not where its centre is.
struct SweepCase {
    const char* name;
    Vec3 origin, direction;
    float radius;
    const char* hit;
    float distance;
    Vec3 point;
};

class SweepCases : public Queries, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweepCases, FirstTouch) {
    const SweepCase& c = GetParam();
    RaycastHit hit;
    // Triggers are left out, or the one at z = 2 would stop the sweeps that are meant for Cube0.
    bool got = Physics::SphereCast(c.origin, c.radius, c.direction, hit, 200, kAll, false);
    ASSERT_EQ(got, std::string(c.hit) != "");
    if (!got) return;
    EXPECT_EQ(NameOf(hit), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 2e-4f);
    EXPECT_NEAR(glm::length(hit.point - c.point), 0, 2e-3f);
    // The normal leads from the touch point to the sphere's centre there.
    Vec3 centre = c.origin + glm::normalize(c.direction) * hit.distance;
    EXPECT_NEAR(glm::length(hit.normal - glm::normalize(centre - hit.point)), 0, 2e-3f);
}

// The centre passes 0.05 beside the edge at x = 0.5, so a sphere of radius 0.1 touches it
// sqrt(0.01 - 0.0025), about 0.0866, before the face at 4.5. That makes about 4.4134.
const float kEdge = 4.5f - std::sqrt(0.1f * 0.1f - 0.05f * 0.05f);

// Head on, the distance is the gap to the face less the radius: 4.5 - 0.1 = 4.4 for the cube. At x
// = 0.65 the sphere passes 0.15 from the edge, more than its radius, and goes on to the plane:
// 49.95 + 1 - 0.1 = 50.85.
INSTANTIATE_TEST_SUITE_P(
    Physics, SweepCases,
    ::testing::Values(
        SweepCase{"BoxFace", {0, 0, 0}, {0, 0, 1}, 0.1f, "Cube0", 4.4f, {0, 0, 4.5f}},
        // Passing 0.55 beside a cube's edge: touches the rounded edge only.
        SweepCase{"BoxEdge", {0.55f, 0, 0}, {0, 0, 1}, 0.1f, "Cube0", kEdge, {0.5f, 0, 4.5f}},
        SweepCase{"BoxMissedBeyondRadius",
                  {0.65f, 0, -1},
                  {0, 0, 1},
                  0.1f,
                  "Plane",
                  50.85f,
                  {0.65f, 0, 49.95f}},
        SweepCase{"Sphere", {0, 5, 0}, {0, 0, 1}, 0.5f, "Sphere", 8.5f, {0, 5, 9}},
        SweepCase{"CapsuleSide", {0, -5, 0}, {0, 0, 1}, 0.25f, "Capsule", 9.25f, {0, -5, 9.5f}},
        SweepCase{"HullBase", {5, 5, 0}, {0, 0, 1}, 0.25f, "Hull", 8.75f, {5, 5, 9}},
        // Starting in touch with the cube: it is left out, the plane is next.
        SweepCase{
            "StartsOverlapping", {0, 0, 4.45f}, {0, 0, 1}, 0.1f, "Plane", 45.4f, {0, 0, 49.95f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, SphereCastAllIsOrdered) {
    // The sphere touches the left faces after 9.25, 11.25 and 13.25, all within the length of 15.
    auto hits = Physics::SphereCastAll(Vec3(-10, 0, 5), 0.25f, Vec3(1, 0, 0), 15, kAll, true);
    EXPECT_THAT(Names(hits), ElementsAre("Cube0", "Cube1", "Cube2"));
}

TEST_F(Queries, Overlaps) {
    // The point x = 1 is 0.5 from the cubes on both sides, so a radius of 0.55 reaches both and
    // 0.45 neither.
    EXPECT_THAT(Names(Physics::OverlapSphere(Vec3(1, 0, 5), 0.55f)), ElementsAre("Cube0", "Cube1"));
    EXPECT_THAT(Names(Physics::OverlapSphere(Vec3(1, 0, 5), 0.45f)), ElementsAre());
    EXPECT_THAT(Names(Physics::OverlapSphere(Vec3(1, 0, 5), 0.55f, 1u << 0)), ElementsAre());
    EXPECT_THAT(Names(Physics::OverlapSphere(Vec3(0, 0, 2), 0.1f, kAll, false)), ElementsAre());
    EXPECT_THAT(Names(Physics::OverlapSphere(Vec3(0, 0, 2), 0.1f)), ElementsAre("Trigger"));
    // A sphere wholly inside a solid counts as overlapping, unlike a ray that starts inside, which
    // does not hit it.
    EXPECT_THAT(Names(Physics::OverlapSphere(Vec3(5, 5, 10), 0.1f)), ElementsAre("Hull"));
    EXPECT_THAT(Names(Physics::OverlapSphere(Vec3(1.5f, -5, 10), 0.05f)), ElementsAre("Capsule"));
    // The box is given by half lengths: 0.55 to each side of x = 1 passes both faces at 0.5 and
    // 1.5.
    EXPECT_THAT(Names(Physics::OverlapBox(Vec3(1, 0, 5), Vec3(0.55f, 0.1f, 0.1f))),
                ElementsAre("Cube0", "Cube1"));
    // Turned 45° about z, a thin box of half length 0.6 spans 0.42 in x.
    Quat turn = EulerToQuat(Vec3(0, 0, 45));
    EXPECT_THAT(Names(Physics::OverlapBox(Vec3(1, 0, 5), Vec3(0.6f, 0.01f, 0.01f), turn)),
                ElementsAre());
    // Turned the same way, 0.8 * cos 45° is about 0.57, enough to cross the gap of 0.5 on each
    // side.
    EXPECT_THAT(Names(Physics::OverlapBox(Vec3(1, 0, 5), Vec3(0.8f, 0.01f, 0.01f), turn)),
                ElementsAre("Cube0", "Cube1"));
    EXPECT_THAT(Names(Physics::OverlapBox(Vec3(0, 5, 8.95f), Vec3(0.1f))), ElementsAre("Sphere"));
    // The tip is at z = 11. A box that starts at 10.95 contains it, and one that starts at 11.1 is
    // clear of it.
    EXPECT_THAT(Names(Physics::OverlapBox(Vec3(5, 5, 11.05f), Vec3(0.1f))), ElementsAre("Hull"));
    EXPECT_THAT(Names(Physics::OverlapBox(Vec3(5, 5, 11.2f), Vec3(0.1f))), ElementsAre());
}

TEST_F(Queries, PartsOfABodyAreHitWhereTheBodyIs) {
    GameObject* g = engine().CreateObject("G");
    GameObject* a = Box("PartA", Vec3(20, 0, 5), Vec3(1), false, 9, false);
    GameObject* b = Box("PartB", Vec3(22, 0, 5), Vec3(1), false, 9, false);
    a->transform().SetParent(&g->transform());
    b->transform().SetParent(&g->transform());
    Body(g, true);
    // Only the parent is moved; both parts must follow to y = 10, where the ray runs clear of the
    // wall of cubes.
    g->transform().SetPosition(Vec3(0, 10, 0));
    auto hits = Physics::RaycastAll(Vec3(10, 10, 5), Vec3(1, 0, 0), 20);
    EXPECT_THAT(Names(hits), ElementsAre("PartA", "PartB"));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[0].distance, 9.5f, 1e-4);
    // A part's hit reports the body of its parent, and its transform is the body's too, while the
    // collider is still the part's own.
    EXPECT_EQ(hits[0].rigidbody(), g->GetComponent<Rigidbody>());
    EXPECT_EQ(hits[0].transform(), &g->transform());
}

TEST_F(Queries, PartMovedInsideItsMovingBodyIsHitWhereItIsNow) {
    GameObject* g = engine().CreateObject("G");
    GameObject* a = Box("PartA", Vec3(20, 0, 5), Vec3(1), false, 9, false);
    a->transform().SetParent(&g->transform());
    Body(g, true);
    // A step before the changes, so that the world already knows the body and its part when they
    // move.
    Step();
    // The body moves and, in the same frame, the part moves inside it.
    g->transform().SetPosition(Vec3(0, 10, 0));
    a->transform().SetLocalPosition(Vec3(25, 0, 5));
    auto hits = Physics::RaycastAll(Vec3(10, 10, 5), Vec3(1, 0, 0), 40);
    ASSERT_EQ(hits.size(), 1u);
    // The part is now at world x = 25, so its face is at 24.5 and 14.5 from the start. Its old
    // place in the body would give 9.5.
    EXPECT_NEAR(hits[0].distance, 14.5f, 1e-4);
}

TEST_F(Queries, ColliderRayAndBounds) {
    GameObject* go = Box("Alone", Vec3(0, 0, -20), Vec3(2, 1, 1), false, 0, false);
    go->transform().SetEulerAngles(Vec3(0, 0, 90));
    auto* box = go->GetComponent<BoxCollider>();
    // The bounds are along the world axes: turned by 90°, the box's long side lies along y, so the
    // half sizes swap to 0.5 and 1.
    Bounds b = box->bounds();
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5);
    EXPECT_NEAR(b.extents.y, 1, 1e-5);
    EXPECT_NEAR(glm::length(b.center - Vec3(0, 0, -20)), 0, 1e-5);
    RaycastHit hit;
    // Only this collider is asked. Its top is at y = 1, so from y = 5 the distance is 4, and the
    // length of 3 below falls short.
    EXPECT_TRUE(box->Raycast(Ray{Vec3(0, 5, -20), Vec3(0, -1, 0)}, hit, 10));
    EXPECT_NEAR(hit.distance, 4, 1e-4);
    EXPECT_FALSE(box->Raycast(Ray{Vec3(0, 5, -20), Vec3(0, -1, 0)}, hit, 3));
    EXPECT_FALSE(box->Raycast(Ray{Vec3(0, 0, -20), Vec3(0, -1, 0)}, hit, 10));  // from inside
}

TEST_F(Queries, TapGoesToTheNearestObjectOnly) {
    // The front box is a trigger, which shows that a trigger can take a tap and keep it from the
    // solid box behind.
    GameObject* front = Box("Front", Vec3(0, 20, 0), Vec3(1), true, 15);
    GameObject* back = Box("Back", Vec3(0, 20, 3), Vec3(1), false, 15);
    Collider* tapped = Physics::DispatchTap(Ray{Vec3(0, 20, -10), Vec3(0, 0, 1)});
    EXPECT_EQ(tapped, front->GetComponent<BoxCollider>());
    EXPECT_EQ(front->GetComponent<Recorder>()->taps, 1);
    EXPECT_EQ(back->GetComponent<Recorder>()->taps, 0);
    // Limited to the input layer, the tap passes the front and lands on the plane.
    Collider* plane = Physics::DispatchTap(Ray{Vec3(0, 20, -10), Vec3(0, 0, 1)}, kInf, 1u << 8);
    // The plane has no Recorder, yet the tap still returns its collider.
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->gameObject().name(), "Plane");
    EXPECT_EQ(front->GetComponent<Recorder>()->taps, 1);
    // This ray leads away from the whole scene, so there is nothing to tap and the result is null.
    EXPECT_EQ(Physics::DispatchTap(Ray{Vec3(0, 40, -10), Vec3(0, 0, -1)}), nullptr);
}
