// Trigger boxes: the overlap test they get instead of Bullet's contact
// clipping, and the callbacks a tool sliding over a row of cubes hears.
#include <gmock/gmock.h>
#include <glm/gtc/quaternion.hpp>

#include <random>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsBullet.h"
#include "platform/physics/ShapeTests.h"

using namespace platform;
using namespace physics_test;
using ::testing::ElementsAre;

namespace {

btTransform Pose(const Quat& q, const Vec3& p) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

}  // namespace

TEST(TriggerBoxes, OverlapAgreesWithTheExactTestAndItsDepthSeparates) {
    // Random pairs against the double-precision box test; pairs within 1e-3
    // of touching are too close to call in floats. Moving a by the depth
    // along the normal (plus a little) must part them.
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> u(0, 1);
    int overlapping = 0, apart = 0;
    for (int i = 0; i < 600; ++i) {
        const Vec3 ha(0.1f + u(rng), 0.1f + u(rng), 0.1f + u(rng));
        const Vec3 hb(0.1f + u(rng), 0.1f + u(rng), 0.1f + u(rng));
        const Quat qa = glm::normalize(Quat(u(rng) - 0.5f, u(rng) - 0.5f, u(rng) - 0.5f, u(rng)));
        const Quat qb = glm::normalize(Quat(u(rng) - 0.5f, u(rng) - 0.5f, u(rng) - 0.5f, u(rng)));
        const Vec3 pa(0), pb = glm::normalize(Vec3(u(rng) - 0.5f, u(rng) - 0.5f, u(rng) - 0.5f)) *
                               (0.2f + 2.5f * u(rng));

        ShapeDesc a;
        a.kind = ShapeKind::Box;
        a.halfExtents = ha;
        PlacedShape placed;
        placed.desc = &a;
        placed.position = DVec3(pa);
        placed.rotation = DMat3(glm::mat3_cast(qa));
        const bool exact =
            ShapeTests::OverlapsBox(placed, DVec3(pb), DVec3(hb), DMat3(glm::mat3_cast(qb)));
        bool nearTouch = false;
        for (float d : {-1e-3f, 1e-3f}) {
            const DVec3 grown = DVec3(hb) + DVec3(d);
            nearTouch |= ShapeTests::OverlapsBox(placed, DVec3(pb), grown,
                                                 DMat3(glm::mat3_cast(qb))) != exact;
        }
        if (nearTouch) continue;

        btVector3 normal, point;
        btScalar depth = -1;
        const bool got =
            physics_detail::BoxesOverlap(Pose(qa, pa), btVector3(ha.x, ha.y, ha.z), Pose(qb, pb),
                                         btVector3(hb.x, hb.y, hb.z), normal, depth, point);
        ASSERT_EQ(got, exact) << i;
        (got ? overlapping : apart)++;
        if (!got) continue;
        EXPECT_GE(depth, 0) << i;
        EXPECT_NEAR(normal.length(), 1, 1e-4) << i;
        const Vec3 moved = pa + physics_detail::ToVec(normal) * (depth + 2e-3f);
        btVector3 n2, p2;
        btScalar d2;
        EXPECT_FALSE(physics_detail::BoxesOverlap(Pose(qa, moved), btVector3(ha.x, ha.y, ha.z),
                                                  Pose(qb, pb), btVector3(hb.x, hb.y, hb.z), n2, d2,
                                                  p2))
            << i;
    }
    EXPECT_GT(overlapping, 100);
    EXPECT_GT(apart, 100);
}

class TriggerSweep : public PhysicsTest {};

TEST_F(TriggerSweep, ToolOverARowOfCubesEntersAndLeavesEachWhereTheyMeet) {
    // A tool head turned 45 degrees about z slides along x over three cubes
    // 0.5 wide and 1 apart: its corner meets a cube 0.25 + 0.15 * sqrt(2)
    // from the cube's centre. Stays are left out of the list.
    std::vector<GameObject*> cubes;
    for (int i = 0; i < 3; ++i)
        cubes.push_back(
            Box("C" + std::to_string(i), Vec3(float(i), 0, 0), Vec3(0.5f), false, 0, false));
    GameObject* tool = Box("T", Vec3(-1, 0, 0), Vec3(0.3f, 0.3f, 2), true);
    tool->transform().SetRotation(glm::angleAxis(glm::radians(45.f), Vec3(0, 0, 1)));
    Body(tool, true, false);
    const float reach = 0.25f + 0.15f * std::sqrt(2.f);  // from a centre to first touch
    std::vector<std::string> log;
    for (float x = -1; x <= 3.01f; x += 0.05f) {
        tool->transform().SetPosition(Vec3(x, 0, 0));
        Step();
        for (const std::string& l : Take())
            if (l.find("Stay") == std::string::npos) log.push_back(l);
        // Between cubes (more than reach from each) nothing may be touched.
        bool between = true;
        for (int i = 0; i < 3; ++i)
            between &= std::abs(x - float(i)) > reach + 0.01f;
        if (between) {
            EXPECT_EQ(world().touchingPairCount(), 0u) << x;
        }
        // Over a cube's middle, that cube only.
        for (int i = 0; i < 3; ++i) {
            if (std::abs(x - float(i)) < reach - 0.01f) {
                EXPECT_EQ(world().touchingPairCount(), 1u) << x;
            }
        }
    }
    EXPECT_THAT(log, ElementsAre("T:TriggerEnter:C0", "T:TriggerExit:C0", "T:TriggerEnter:C1",
                                 "T:TriggerExit:C1", "T:TriggerEnter:C2", "T:TriggerExit:C2"));
}
