/*
 * Checks the conventions callers of the maths helpers lean on: which edges of a box or rectangle
 * count as inside, which ends of a random range can come up, and that angles survive a trip
 * through quaternions.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

using namespace platform;

TEST(MathTest, EulerRoundTrips) {
    for (Vec3 e : {Vec3(0, 0, 0), Vec3(10, 20, 30), Vec3(350, 45, 90), Vec3(0, 180, 0),
                   Vec3(45, 270, 135)}) {
        Quat q = EulerToQuat(e);
        Quat back = EulerToQuat(QuatToEuler(q));
        // q and -q are the same rotation, so the sign of the dot product is ignored.
        EXPECT_GT(std::abs(glm::dot(q, back)), 0.9999f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(MathTest, BoundsAndRects) {
    Bounds b = Bounds::FromMinMax({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_TRUE(b.Contains({2, 2, 2}));
    EXPECT_FALSE(b.Contains({2.1f, 1, 1}));
    b.Encapsulate(Vec3(-1, 0, 0));
    EXPECT_EQ(b.Min(), Vec3(-1, 0, 0));
    Rect r{0, 0, 10, 5};
    EXPECT_TRUE(r.Contains({9.9f, 4.9f}));
    EXPECT_FALSE(r.Contains({10, 1}));
}

TEST(MathTest, RandomReplaysFromItsSeed) {
    Random::Seed(7);
    std::vector<int> a;
    for (int i = 0; i < 20; ++i)
        a.push_back(Random::Range(0, 10));
    Random::Seed(7);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Random::Range(0, 10), a[i]);
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(3, 5);
        // The integer form leaves out its upper end, so 5 must not appear; the float form may
        // return either end.
        EXPECT_TRUE(v == 3 || v == 4);
        float f = Random::Range(1.f, 2.f);
        EXPECT_TRUE(f >= 1.f && f <= 2.f);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
}
