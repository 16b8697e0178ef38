// Layer names, masks and the collision matrix, including changes while
// colliders touch.
#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "platform/physics/Physics.h"

using namespace platform;
using namespace physics_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Exercises layer lookups and the pairwise collision matrix, first as static state and then
// through a stepped world. Names and ignored pairs are shared by all callers, so the plain tests
// call Layers::Reset() before and after their changes. The world tests set ignored pairs, place
// overlapping boxes, call Step, and read the recorded contact lines. Take drains those lines, so
// each check sees only what happened since the previous Take, and Of narrows them to one receiver.
TEST(Layers, GameLayersByNameAndNumber) {
    Layers::Reset();
    struct Row {
        const char* name;
        int number;
    };
    for (Row r : {Row{"Default", 0}, Row{"InputPlane", 8}, Row{"Cube", 9}, Row{"Brick", 10},
                  Row{"Iron", 11}, Row{"Loot", 12}, Row{"AlarmDetector", 13}, Row{"Tap", 15},
                  Row{"Done", 20}, Row{"Wire", 21}}) {
        EXPECT_EQ(Layers::NameToLayer(r.name), r.number) << r.name;
        EXPECT_EQ(Layers::LayerToName(r.number), r.name);
    }
    EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    EXPECT_EQ(Layers::LayerToName(-1), "");
    // An unknown name adds no bit: layers 9 and 10 give 0x200 | 0x400 = 0x600. Its -1 must not be
    // used as a shift count.
    EXPECT_EQ(LayerMask::GetMask({"Cube", "Brick", "NoSuchLayer"}).value, (1u << 9) | (1u << 10));
    EXPECT_TRUE(LayerMask::Of(21).Contains(21));
    EXPECT_FALSE(LayerMask::Of(21).Contains(20));
    // Shifting a 32-bit 1 by 40 is undefined in C++, so an out-of-range layer has to yield an
    // empty mask rather than a wrapped bit 8.
    EXPECT_EQ(LayerMask::Of(40).value, 0u);

    EXPECT_TRUE(Layers::SetLayerName(30, "Extra"));
    EXPECT_EQ(Layers::NameToLayer("Extra"), 30);
    EXPECT_FALSE(Layers::SetLayerName(32, "Nope"));
    Layers::Reset();
    EXPECT_EQ(Layers::NameToLayer("Extra"), -1);
}

TEST(Layers, MatrixIsSymmetricAndBounded) {
    Layers::Reset();
    EXPECT_TRUE(Layers::Collides(9, 13));
    // Set as (9, 13) and read back as (13, 9), so a matrix that stored only one direction would
    // fail here.
    Physics::IgnoreLayerCollision(9, 13);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(13, 9));
    EXPECT_FALSE(Layers::Collides(9, 13));
    EXPECT_EQ(Layers::CollisionMask(9) & (1u << 13), 0u);
    // Only bit 13 leaves row 9; its neighbour 12 must stay set.
    EXPECT_NE(Layers::CollisionMask(9) & (1u << 12), 0u);
    Physics::IgnoreLayerCollision(13, 9, false);
    EXPECT_TRUE(Layers::Collides(9, 13));
    // Out-of-range layers collide with nothing, at both ends of the range 0 to 31.
    EXPECT_FALSE(Layers::Collides(-1, 0));
    EXPECT_FALSE(Layers::Collides(0, 32));
    Layers::Reset();
}

struct MatrixCase {
    const char* name;
    int triggerLayer, cubeLayer;
    std::vector<std::pair<int, int>> ignored;
    bool reports;
};

class LayerMatrix : public PhysicsTest, public ::testing::WithParamInterface<MatrixCase> {};

// One flag predicts both kinds of contact. The cube spans x from -0.5 to 0.5 and the tool from 0
// to 1, so they overlap from the start, while the drop begins 0.1 above the floor.
TEST_P(LayerMatrix, ContactsOnlyBetweenLayersThatCollide) {
    const MatrixCase& c = GetParam();
    for (auto [a, b] : c.ignored)
        Physics::IgnoreLayerCollision(a, b);
    GameObject* cube = Box("Cube", Vec3(0), Vec3(1), false, c.cubeLayer);
    GameObject* tool = Box("Tool", Vec3(0.5f, 0, 0), Vec3(1), true, c.triggerLayer);
    Body(tool, true);
    // A falling solid on the trigger's layer, to cover collisions as well.
    GameObject* drop = Box("Drop", Vec3(3, 1.1f, 0), Vec3(1), false, c.triggerLayer);
    Box("Floor", Vec3(3, 0, 0), Vec3(1), false, c.cubeLayer);
    Body(drop, false);
    (void)cube;
    // Twenty steps of 0.02 s are 0.4 s. An unhindered drop falls about 0.8 in that time, from 1.1
    // to about 0.3, while a supported one rests at 1.0; the 0.5 limit below separates the two.
    Step(20);
    auto all = Take();
    EXPECT_EQ(!Of(all, "Cube").empty(), c.reports);
    EXPECT_EQ(!Of(all, "Tool").empty(), c.reports);
    EXPECT_EQ(!Of(all, "Floor").empty(), c.reports);
    // Without a collision the drop falls through the floor.
    EXPECT_EQ(drop->transform().position().y > 0.5f, c.reports);
}

// OtherPairIgnored ignores a pair involving each of the two layers but never the two together, so
// filtering by single layer instead of by pair would fail it. The case name becomes part of the
// test name, so it must stay alphanumeric and unique.
INSTANTIATE_TEST_SUITE_P(
    Physics, LayerMatrix,
    ::testing::Values(MatrixCase{"SameLayer", 9, 9, {}, true},
                      MatrixCase{"DifferentLayers", 13, 9, {}, true},
                      MatrixCase{"PairIgnored", 13, 9, {{9, 13}}, false},
                      MatrixCase{"PairIgnoredReversed", 13, 9, {{13, 9}}, false},
                      MatrixCase{"OtherPairIgnored", 13, 9, {{9, 10}, {12, 13}}, true},
                      MatrixCase{"LayerIgnoresItself", 20, 20, {{20, 20}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

class LayerChanges : public PhysicsTest {};

TEST_F(LayerChanges, MovingATouchingObjectToAnIgnoredLayerEndsTheContact) {
    Physics::IgnoreLayerCollision(13, 20);
    Physics::IgnoreLayerCollision(9, 21);
    GameObject* cube = Box("Cube", Vec3(0), Vec3(1), false, 9);
    GameObject* tool = Box("Tool", Vec3(0.5f, 0, 0), Vec3(1), true, 13);
    Body(tool, true);
    Step();
    // One enter line for each side of the pair.
    EXPECT_EQ(Take().size(), 2u);
    cube->SetLayer(20);
    Step();
    EXPECT_THAT(Of(Take(), "Tool"), ElementsAre("Tool:TriggerExit:Cube"));
    // The objects still overlap, so this shows that the exit is not repeated and no new enter
    // follows.
    Step(2);
    EXPECT_THAT(Take(), IsEmpty());
    cube->SetLayer(9);
    Step();
    EXPECT_THAT(Of(Take(), "Tool"), ElementsAre("Tool:TriggerEnter:Cube"));
    tool->SetLayer(21);  // the moving side changes this time
    Step();
    EXPECT_THAT(Of(Take(), "Tool"), ElementsAre("Tool:TriggerExit:Cube"));
}

// Neither object moves or changes layer here, so the existing overlap has to be judged again
// because of the matrix alone.
TEST_F(LayerChanges, ChangingTheMatrixWhileTouching) {
    Box("Cube", Vec3(0), Vec3(1), false, 9);
    GameObject* tool = Box("Tool", Vec3(0.5f, 0, 0), Vec3(1), true, 13);
    Body(tool, true);
    Step();
    Take();
    Physics::IgnoreLayerCollision(9, 13);
    Step();
    EXPECT_THAT(Of(Take(), "Tool"), ElementsAre("Tool:TriggerExit:Cube"));
    Physics::IgnoreLayerCollision(9, 13, false);
    Step();
    EXPECT_THAT(Of(Take(), "Tool"), ElementsAre("Tool:TriggerEnter:Cube"));
}

TEST_F(LayerChanges, EachPartOfABodyCollidesByItsOwnLayer) {
    // Two parts side by side; the floor ignores the second part's layer.
    Physics::IgnoreLayerCollision(10, 0);
    Box("Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* body = engine().CreateObject("Body");
    body->transform().SetPosition(Vec3(0, 1, 0));
    GameObject* held = Box("Held", Vec3(-1, 1, 0), Vec3(1), false, 9);
    GameObject* passes = Box("Passes", Vec3(1, 1, 0), Vec3(1), false, 10);
    // Parenting comes after placing, and the parts must keep their world positions: taken as local
    // offsets, they would ride 1 above the body and the final height would be wrong.
    held->transform().SetParent(&body->transform());
    passes->transform().SetParent(&body->transform());
    Rigidbody* rb = Body(body, false);
    rb->SetConstraints(kFreezeRotation);  // keep it level: one part carries it
    Step(60);
    auto all = Take();
    EXPECT_FALSE(Of(all, "Held").empty());
    EXPECT_THAT(Of(all, "Passes"), IsEmpty());
    // The held part is 1 high and the floor's top is at 0, so the body comes down from 1 to rest
    // at 0.5.
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.03f);
}
