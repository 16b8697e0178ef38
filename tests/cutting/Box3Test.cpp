/*
 * Pins down the box arithmetic with small numbers that can be checked by hand: measures, corner
 * order, overlap, containment, nearest corner and segment tests. The bounds count as part of the
 * box throughout, so touching a face or an edge is a hit. The tests build their own boxes and
 * share no state, so they can run in any order.
 */
#include "cutting/Box3.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Gameplay::CuttingSystem {
namespace {

TEST(Box3, ConstructorsAndMeasures) {
    EXPECT_EQ(Box3(-1.f, 2.f), Box3(Vec3(-1.f), Vec3(2.f)));
    const Box3 b(1.f, 2.f, 3.f, 5.f, 6.f, 9.f);  // minX, maxX, minY, maxY, minZ, maxZ
    EXPECT_EQ(b.Min, Vec3(1.f, 3.f, 6.f));
    EXPECT_EQ(b.Max, Vec3(2.f, 5.f, 9.f));
    EXPECT_EQ(b.Center(), Vec3(1.5f, 4.f, 7.5f));
    EXPECT_EQ(b.Size(), Vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(b.Width(), 1.f);
    EXPECT_EQ(b.Height(), 2.f);
    EXPECT_EQ(b.Depth(), 3.f);
    EXPECT_EQ(b.Area(), 6.f);  // the volume
    // Two of each face: 2 * (1 * 2 + 2 * 3 + 1 * 3) = 22.
    EXPECT_EQ(b.SurfaceArea(), 22.f);

    // The bounds are inverted on purpose: taking the min and max with a first point yields exactly
    // that point, so a box can be grown from here without a special case.
    const Box3 e = Box3::Empty();
    EXPECT_EQ(e.Min, Vec3(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(e.Max, Vec3(-std::numeric_limits<float>::infinity()));
}

TEST(Box3, CornersInOrderAndListGrown) {
    const Box3 b(1.f, 2.f, 3.f, 4.f, 5.f, 6.f);
    // Once round the face at minimum y, then the same round at maximum y. Callers that index
    // corners depend on this order.
    const std::vector<Vec3> expected = {{1, 3, 5}, {1, 3, 6}, {2, 3, 6}, {2, 3, 5},
                                        {1, 4, 5}, {1, 4, 6}, {2, 4, 6}, {2, 4, 5}};
    std::vector<Vec3> corners(10, Vec3(-7.f));
    b.GetCorners(corners);
    ASSERT_EQ(corners.size(), 10u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], expected[i]) << i;
    EXPECT_EQ(corners[8], Vec3(-7.f));  // entries past 8 untouched

    std::vector<Vec4> corners4;  // too short: grown instead of written past the end
    b.GetCorners(corners4);
    ASSERT_EQ(corners4.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners4[i], Vec4(expected[i], 1.f)) << i;
}

TEST(Box3, BoxOverlapAndContainmentIncludeTheBounds) {
    const Box3 b(0.f, 1.f);
    EXPECT_TRUE(b.Intersects(Box3(Vec3(1.f, 0.f, 0.f), Vec3(2.f, 1.f, 1.f))));  // shares a face
    EXPECT_TRUE(b.Intersects(Box3(0.25f, 0.75f)));
    // A gap on one axis is enough: y is apart by 0.01 while x and z overlap fully.
    EXPECT_FALSE(b.Intersects(Box3(Vec3(0.f, 1.01f, 0.f), Vec3(1.f, 2.f, 1.f))));
    EXPECT_FALSE(b.Intersects(Box3(Vec3(0.f, 0.f, -2.f), Vec3(1.f, 1.f, -0.01f))));

    EXPECT_TRUE(b.Contains(Vec3(1.f, 0.5f, 0.f)));  // on a face and an edge
    EXPECT_TRUE(b.Contains(Vec3(0.f)));
    EXPECT_FALSE(b.Contains(Vec3(0.5f, 1.0001f, 0.5f)));
    EXPECT_FALSE(b.Contains(Vec3(-0.0001f, 0.5f, 0.5f)));
}

TEST(Box3, ClosestAlwaysGivesTheNearestCorner) {
    const Box3 b(Vec3(0.f, 0.f, 0.f), Vec3(2.f, 4.f, 8.f));
    struct Case {
        Vec3 p;
        Vec3 expected;
    };
    // Each axis picks its bound on its own. In the fourth row x = -5 takes 0, y = 9 takes 4, and z
    // = 4.1 lies just over the middle of 0..8 and takes 8.
    const Case cases[] = {
        {{0.5f, 1.f, 3.f}, {0.f, 0.f, 0.f}},   // inside, near Min: a corner, not the point
        {{1.5f, 3.f, 7.f}, {2.f, 4.f, 8.f}},   // inside, near Max
        {{1.f, 2.f, 4.f}, {2.f, 4.f, 8.f}},    // exactly the middle goes to Max
        {{-5.f, 9.f, 4.1f}, {0.f, 4.f, 8.f}},  // outside below and above
        {{2.f, 0.f, 3.99f}, {2.f, 0.f, 0.f}},  // on the bounds
    };
    for (const Case& c : cases)
        EXPECT_EQ(b.Closest(c.p), c.expected) << c.p.x << "," << c.p.y;
}

TEST(Box3, SegmentTest) {
    const Box3 b(0.f, 1.f);
    struct Case {
        const char* name;
        Vec3 p1, p2;
        bool expected;
    };
    // The corner rows follow from a sum: the box reaches x + y = 2 at most, so a segment along x +
    // y = 2.5 misses it and one along x + y = 1.5 cuts through.
    const Case cases[] = {
        {"crosses", {-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, true},
        {"inside", {0.2f, 0.2f, 0.2f}, {0.8f, 0.8f, 0.8f}, true},
        {"ends on a face", {1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, true},
        {"runs along an edge", {0, 0, -1}, {0, 0, 2}, true},
        {"point inside", {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"point outside", {1.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}, false},
        {"apart on x", {2, 0, 0}, {3, 1, 1}, false},
        {"short of the box", {-2, 0.5f, 0.5f}, {-0.1f, 0.5f, 0.5f}, false},
        // Overlapping on every axis yet passing a corner: only the
        // cross-axis tests reject these.
        {"past the x-y corner", {2.5f, 0, 0.5f}, {0, 2.5f, 0.5f}, false},
        {"past the y-z corner", {0.5f, 2.5f, 0}, {0.5f, 0, 2.5f}, false},
        {"past the z-x corner", {0, 0.5f, 2.5f}, {2.5f, 0.5f, 0}, false},
        {"through the x-y corner region", {1.5f, 0, 0.5f}, {0, 1.5f, 0.5f}, true},
    };
    // Swapping the ends flips the sign of the direction, which must not change the answer.
    for (const Case& c : cases) {
        EXPECT_EQ(b.Intersects(c.p1, c.p2), c.expected) << c.name;
        EXPECT_EQ(b.Intersects(c.p2, c.p1), c.expected) << c.name << " (reversed)";
    }
}

}  // namespace
}  // namespace Gameplay::CuttingSystem
