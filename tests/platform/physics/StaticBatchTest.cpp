// Hundreds of static colliders entering physics in one step (a grid being
// built) go in as a batch; rays, contacts and removal must see them exactly
// as they see colliders added one by one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

using namespace platform;
using namespace physics_test;

namespace {

class StaticBatch : public PhysicsTest {
public:
    // side × side unit cubes at z = 0, named "c<x>_<y>", centres on integers
    // from `at`; no recorders, as grid cubes have none.
    std::vector<GameObject*> Grid(int side, Vec3 at, const std::string& prefix = "c") {
        std::vector<GameObject*> out;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                out.push_back(Box(prefix + std::to_string(x) + "_" + std::to_string(y),
                                  at + Vec3(x, y, 0), Vec3(1), false, 0, false));
        return out;
    }
    std::string HitFromFront(Vec3 p) {
        RaycastHit hit;
        if (!Physics::Raycast(Vec3(p.x, p.y, -10), Vec3(0, 0, 1), hit)) return "";
        return hit.collider()->gameObject().name();
    }
};

TEST_F(StaticBatch, EveryCubeOfABatchIsHitWhereItIs) {
    // Colliders already in the tree are rebuilt into it with the new ones.
    GameObject* before = Box("before", Vec3(-5, 0, 0), Vec3(1), false, 0, false);
    Step();
    std::vector<GameObject*> grid = Grid(20, Vec3(0));
    Step();
    EXPECT_EQ(HitFromFront(Vec3(-5, 0, 0)), before->name());
    for (GameObject* c : grid)
        EXPECT_EQ(HitFromFront(c->transform().position()), c->name());
    EXPECT_EQ(HitFromFront(Vec3(30, 30, 0)), "");

    // Removal, then a second batch next to the first.
    engine().Destroy(grid[0]);
    engine().Destroy(grid[399]);
    Step();
    std::vector<GameObject*> more = Grid(18, Vec3(25, 0, 0), "d");
    Step();
    EXPECT_EQ(HitFromFront(Vec3(0, 0, 0)), "");
    EXPECT_EQ(HitFromFront(Vec3(19, 19, 0)), "");
    EXPECT_EQ(HitFromFront(Vec3(1, 0, 0)), "c1_0");
    for (GameObject* c : more)
        EXPECT_EQ(HitFromFront(c->transform().position()), c->name());
    EXPECT_EQ(world().colliderCount(), 1u + 398u + 324u);
}

TEST_F(StaticBatch, BodiesAlreadyThereMeetTheNewCubes) {
    // A trigger that follows a kinematic body, over four cubes' corner, and a
    // falling box resting on the grid's spot before the grid exists.
    GameObject* tool = Box("tool", Vec3(10.5f, 10.5f, 0), Vec3(0.5f, 0.5f, 2), true);
    Body(tool, true);
    GameObject* crate = Box("crate", Vec3(3, 3, -1.05f), Vec3(0.8f), false);
    Body(crate, false, false)->AddForce(Vec3(0, 0, 5), ForceMode::VelocityChange);
    Step();
    Take();
    Grid(20, Vec3(0));
    Step(3);
    std::vector<std::string> seen = Take();
    std::vector<std::string> toolLines = Of(seen, "tool");
    for (const char* cube : {"c10_10", "c11_10", "c10_11", "c11_11"})
        EXPECT_NE(
            std::find(toolLines.begin(), toolLines.end(), std::string("tool:TriggerEnter:") + cube),
            toolLines.end())
            << cube;
    EXPECT_EQ(toolLines.size(), 4u + 4u * 2u);  // four enters, then stays
    std::vector<std::string> crateLines = Of(seen, "crate");
    ASSERT_FALSE(crateLines.empty());
    EXPECT_EQ(crateLines.front(), "crate:CollisionEnter:c3_3");
}

}  // namespace
