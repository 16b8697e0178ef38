// The exact ray, sweep and overlap tests against single solids.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <random>

#include "platform/physics/ShapeTests.h"

using namespace platform;

namespace {

ShapeDesc BoxSpec(Vec3 half) {
    ShapeDesc s;
    s.kind = ShapeKind::Box;
    s.halfExtents = half;
    return s;
}

// Only a pointer to the description is kept, so s must outlive the result and must not be a
// temporary. For a hull, the caller still has to set the hull and convex pointers.
PlacedShape Place(const ShapeDesc& s, DVec3 pos, DMat3 rot = DMat3(1)) {
    PlacedShape p;
    p.desc = &s;
    p.position = pos;
    p.rotation = rot;
    return p;
}

// The point must be given in the box's own frame, with the box centred at the origin. Clamping
// finds the nearest point of the box, so the distance is 0 for a point inside.
double BoxDistance(const DVec3& h, const DVec3& p) {
    DVec3 q = glm::clamp(p, -h, h);
    return glm::length(p - q);
}

// An exactly orthonormal rotation (degrees about x, y, z).
DMat3 Rot(double x, double y, double z) {
    return glm::mat3_cast(glm::dquat(glm::radians(DVec3(x, y, z))));
}

// Three independent normal values favour no direction, so the result is spread evenly over the
// sphere; scaling a random point of a cube would favour its corners.
DVec3 RandomUnit(std::mt19937& rng) {
    std::normal_distribution<double> n;
    DVec3 v(n(rng), n(rng), n(rng));
    return glm::normalize(v);
}

}  // namespace

TEST(ShapeTests, RaysAgainstEachSolid) {
    ShapeDesc box = BoxSpec(Vec3(1, 2, 3));
    ShapeDesc sphere;
    sphere.kind = ShapeKind::Sphere;
    sphere.radius = 2;
    ShapeDesc capsule;
    capsule.kind = ShapeKind::Capsule;
    capsule.radius = 0.5f;
    capsule.halfHeight = 1;
    capsule.axis = 2;
    // The turn brings the half length of 2 to face the ray, so the hit comes at 10 - 2 = 8 instead
    // of 9.
    DMat3 turned = Rot(0, 0, 90);  // x -> y
    struct Case {
        const char* name;
        const ShapeDesc* desc;
        DMat3 rot;
        DVec3 origin, dir;
        bool hit;
        double t;
        DVec3 normal;
    };
    // Touching counts: a ray along a face plane or just grazing the sphere is a hit. The capsule's
    // halfHeight leaves out the caps, so its tip is at 1 + 0.5 = 1.5 and is met after 8.5. At z =
    // 1.3 the ray passes 0.3 above the cap's centre and enters sqrt(0.25 - 0.09) = 0.4 before the
    // axis, after 9.6, with normal (-0.4, 0, 0.3) / 0.5.
    const Case cases[] = {
        {"box x face", &box, DMat3(1), {-10, 0, 0}, {1, 0, 0}, true, 9, {-1, 0, 0}},
        {"box turned", &box, turned, {-10, 0, 0}, {1, 0, 0}, true, 8, {-1, 0, 0}},
        {"box from inside", &box, DMat3(1), {0, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"box behind", &box, DMat3(1), {10, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"box parallel outside", &box, DMat3(1), {-10, 2.5, 0}, {1, 0, 0}, false, 0, {}},
        {"box on its face plane", &box, DMat3(1), {-10, 2, 0}, {1, 0, 0}, true, 9, {-1, 0, 0}},
        {"sphere", &sphere, DMat3(1), {0, -10, 0}, {0, 1, 0}, true, 8, {0, -1, 0}},
        {"sphere grazed", &sphere, DMat3(1), {2, -10, 0}, {0, 1, 0}, true, 10, {1, 0, 0}},
        {"sphere missed", &sphere, DMat3(1), {2.001, -10, 0}, {0, 1, 0}, false, 0, {}},
        {"capsule cap", &capsule, DMat3(1), {0, 0, 10}, {0, 0, -1}, true, 8.5, {0, 0, 1}},
        {"capsule side", &capsule, DMat3(1), {-10, 0, 0.9}, {1, 0, 0}, true, 9.5, {-1, 0, 0}},
        {"capsule cap edge",
         &capsule,
         DMat3(1),
         {-10, 0, 1.3},
         {1, 0, 0},
         true,
         10 - std::sqrt(0.25 - 0.09),
         {-0.8, 0, 0.6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CastResult r;
        bool got = ShapeTests::Ray(Place(*c.desc, DVec3(0), c.rot), c.origin, c.dir, 100, r);
        ASSERT_EQ(got, c.hit);
        if (!got) continue;
        EXPECT_NEAR(r.distance, c.t, 1e-9);
        EXPECT_NEAR(glm::length(r.normal - c.normal), 0, 1e-9);
        EXPECT_NEAR(glm::length(r.point - (c.origin + c.dir * c.t)), 0, 1e-9);
    }
}

TEST(ShapeTests, FarRaysLandOnTheSurface) {
    // A small cube a million units away in every direction still gets an
    // exact hit point: the cast is worked out in its own frame.
    ShapeDesc cube = BoxSpec(Vec3(0.05f));
    PlacedShape p = Place(cube, DVec3(3, -2, 7));
    // The seed is fixed, so each run casts the same rays and a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 100; ++i) {
        DVec3 dir = RandomUnit(rng);
        // The shift moves the rays off the cube's centre by at most 0.027, less than its half
        // length of 0.05, so every ray must still hit.
        DVec3 origin = p.position - dir * 1e6 + DVec3(0.01, -0.02, 0.015);
        CastResult r;
        ASSERT_TRUE(ShapeTests::Ray(p, origin, dir, 2e6, r));
        DVec3 local = r.point - p.position;
        // A point is on the cube's surface exactly when its largest coordinate, without sign,
        // equals the half length.
        double onFace = std::max({std::abs(local.x), std::abs(local.y), std::abs(local.z)});
        // Compared with the float value the shape holds: 0.05f is about 7.5e-10 more than 0.05,
        // which would use up most of the tolerance.
        EXPECT_NEAR(onFace, double(0.05f), 1e-9);
    }
}

TEST(ShapeTests, HullOfACubeBehavesAsTheCube) {
    std::vector<Vec3> pts;
    // The three low bits of i choose the signs of the corner: i = 5 gives (1, -2, 0.5).
    for (int i = 0; i < 8; ++i)
        pts.push_back(Vec3((i & 1) ? 1 : -1, (i & 2) ? 2 : -2, (i & 4) ? 0.5f : -0.5f));
    pts.push_back(Vec3(0.2f, 0.1f, 0));  // inside: ignored
    HullPlanes hull = ShapeTests::BuildHull(pts);
    ASSERT_TRUE(hull.solid());
    // One plane for each face of the box, however the four corners of a face are split up.
    EXPECT_EQ(hull.normals.size(), 6u);
    ShapeDesc hs;
    hs.kind = ShapeKind::Hull;
    hs.points = pts;
    btConvexHullShape bt;
    for (auto& v : pts)
        bt.addPoint(btVector3(v.x, v.y, v.z), false);
    // The points were added without updating the bounds each time, so they are worked out once
    // here, after the last one.
    bt.recalcLocalAabb();
    bt.setMargin(0.0001f);
    ShapeDesc bs = BoxSpec(Vec3(1, 2, 0.5f));
    DMat3 rot = Rot(10, 20, 30);
    PlacedShape hp = Place(hs, DVec3(1, 1, 1), rot);
    // The placed shape only points at hull and bt, so both must stay alive for as long as it is
    // used.
    hp.hull = &hull;
    hp.convex = &bt;
    PlacedShape bp = Place(bs, DVec3(1, 1, 1), rot);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-3, 3);
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        DVec3 origin = DVec3(1) + RandomUnit(rng) * 6.0;
        // The targets reach 1.5, 3 and 0.9 from the centre, half as far again or more than the
        // box's 1, 2 and 0.5, which gives a mix of hits and misses.
        DVec3 target = DVec3(1 + u(rng) * 0.5, 1 + u(rng), 1 + u(rng) * 0.3);
        DVec3 dir = glm::normalize(target - origin);
        CastResult a, b;
        bool ha = ShapeTests::Ray(hp, origin, dir, 20, a);
        bool hb = ShapeTests::Ray(bp, origin, dir, 20, b);
        ASSERT_EQ(ha, hb);
        if (!ha) continue;
        ++hits;
        EXPECT_NEAR(a.distance, b.distance, 1e-9);
        EXPECT_NEAR(glm::length(a.normal - b.normal), 0, 1e-9);
        // A sphere 0.01 off the surface with radius 0.02 reaches into the solid, so the hull and
        // the box have to agree on a shallow overlap as well.
        EXPECT_EQ(ShapeTests::OverlapsSphere(hp, a.point + a.normal * 0.01, 0.02),
                  ShapeTests::OverlapsSphere(bp, a.point + a.normal * 0.01, 0.02));
    }
    // Keeps the test from passing emptily: if nearly every ray missed, the comparisons above would
    // hardly run.
    EXPECT_GT(hits, 100);
}

TEST(ShapeTests, FlatOrTooFewPointsMakeNoSolid) {
    // No points, a single triangle and five points in one plane enclose no volume. Four points
    // that are not in one plane are the least that do.
    EXPECT_FALSE(ShapeTests::BuildHull({}).solid());
    EXPECT_FALSE(ShapeTests::BuildHull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}).solid());
    EXPECT_FALSE(
        ShapeTests::BuildHull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}})
            .solid());
    EXPECT_TRUE(ShapeTests::BuildHull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}).solid());
}

TEST(ShapeTests, SphereSweepsStopAtFirstTouch) {
    // Property: at the reported distance the sphere just touches the solid,
    // and a little earlier it was clear of it.
    ShapeDesc box = BoxSpec(Vec3(1, 0.5f, 0.25f));
    DMat3 rot = Rot(30, 40, 50);
    PlacedShape bp = Place(box, DVec3(0.5, -1, 2), rot);
    std::vector<Vec3> pts;
    for (int i = 0; i < 8; ++i)
        pts.push_back(Vec3((i & 1) ? 1 : -1, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.25f : -0.25f));
    HullPlanes hull = ShapeTests::BuildHull(pts);
    ShapeDesc hs;
    hs.kind = ShapeKind::Hull;
    hs.points = pts;
    btConvexHullShape bt;
    for (auto& v : pts)
        bt.addPoint(btVector3(v.x, v.y, v.z), false);
    bt.recalcLocalAabb();
    bt.setMargin(0.0001f);
    // Copied from the box for its position and rotation; only the solid is exchanged, so both
    // sweeps must give the same result.
    PlacedShape hp = bp;
    hp.desc = &hs;
    hp.hull = &hull;
    hp.convex = &bt;
    // The distance from a world point to the box. The transpose undoes the rotation, which holds
    // only because rot is orthonormal.
    auto gap = [&](const DVec3& c) {
        return BoxDistance(DVec3(box.halfExtents), glm::transpose(rot) * (c - bp.position));
    };
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1.5, 1.5);
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        DVec3 origin = bp.position + RandomUnit(rng) * 5.0;
        DVec3 dir = glm::normalize(bp.position + DVec3(u(rng), u(rng), u(rng)) - origin);
        // The radius runs from 0.05 to 0.5, so the sphere can be smaller or larger than the box's
        // thinnest half length of 0.25.
        double radius = 0.05 + 0.3 * std::abs(u(rng));
        CastResult r, rh;
        bool got = ShapeTests::SphereCast(bp, origin, radius, dir, 20, r);
        bool gotHull = ShapeTests::SphereCast(hp, origin, radius, dir, 20, rh);
        if (gap(origin) < radius) {
            EXPECT_FALSE(got);
            continue;
        }
        ASSERT_EQ(got, gotHull) << i;
        if (!got) continue;
        ++hits;
        DVec3 centre = origin + dir * r.distance;
        EXPECT_NEAR(gap(centre), radius, 1e-9);
        // Stepping back by 0.001 has to leave a gap; a sweep that reported a later moment of touch
        // would fail here.
        EXPECT_GT(gap(origin + dir * (r.distance - 1e-3)), radius);
        // The touch point must belong to the box, not merely lie one radius from the sphere's
        // centre.
        EXPECT_NEAR(
            BoxDistance(DVec3(box.halfExtents), glm::transpose(rot) * (r.point - bp.position)), 0,
            1e-9);
        EXPECT_NEAR(rh.distance, r.distance, 1e-9);
        EXPECT_NEAR(glm::length(rh.point - r.point), 0, 1e-9);
    }
    EXPECT_GT(hits, 100);
}

TEST(ShapeTests, BoxOverlapsBoxAsGjkSaysWhereClear) {
    // Random box pairs, compared with Bullet's GJK; pairs within 1e-3 of
    // touching are left out as too close to call for either.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    int overlapping = 0, apart = 0;
    for (int i = 0; i < 400; ++i) {
        DVec3 ha(0.2 + u(rng), 0.2 + u(rng), 0.2 + u(rng));
        DVec3 hb(0.2 + u(rng), 0.2 + u(rng), 0.2 + u(rng));
        DMat3 ra = Rot(360 * u(rng), 360 * u(rng), 360 * u(rng));
        DMat3 rb = Rot(360 * u(rng), 360 * u(rng), 360 * u(rng));
        // The first box stays at the origin and the second is 0.5 to 3 away. With half lengths
        // from 0.2 to 1.2 that gives many pairs of both kinds.
        DVec3 pa(0), pb = RandomUnit(rng) * (0.5 + 2.5 * u(rng));
        ShapeDesc a = BoxSpec(Vec3(ha));
        PlacedShape ap = Place(a, pa, ra);

        btBoxShape ba(btVector3(btScalar(a.halfExtents.x), btScalar(a.halfExtents.y),
                                btScalar(a.halfExtents.z)));
        btBoxShape bb(btVector3(btScalar(hb.x), btScalar(hb.y), btScalar(hb.z)));
        // Bullet takes the margin off the box's inner size. With none, the solver works on the
        // full box with sharp corners.
        ba.setMargin(0);
        bb.setMargin(0);
        auto pose = [](const DMat3& r, const DVec3& p) {
            btMatrix3x3 m;
            // Bullet's matrix is indexed by row first and glm's by column first, so the indices
            // are swapped; copied straight across, it would be the inverse rotation.
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col)
                    m[row][col] = btScalar(r[col][row]);
            return btTransform(m, btVector3(btScalar(p.x), btScalar(p.y), btScalar(p.z)));
        };
        btGjkEpaSolver2::sResults res;
        bool separated = btGjkEpaSolver2::Distance(&ba, pose(ra, pa), &bb, pose(rb, pb),
                                                   btVector3(1, 0, 0), res);
        if (separated && res.distance < 1e-3) continue;
        if (!separated) {
            // Distance measures only separated boxes. For overlapping ones this call finds the
            // depth, given as a negative distance, hence the sign change below.
            btGjkEpaSolver2::Penetration(&ba, pose(ra, pa), &bb, pose(rb, pb), btVector3(1, 0, 0),
                                         res);
            if (-res.distance < 1e-3) continue;
        }
        EXPECT_EQ(ShapeTests::OverlapsBox(ap, pb, hb, rb), !separated) << i;
        (separated ? apart : overlapping)++;
    }
    // Both answers must come up often, or a test that always gave the same one could pass.
    EXPECT_GT(overlapping, 50);
    EXPECT_GT(apart, 50);
}
