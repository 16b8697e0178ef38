/*
 * Works out rays, swept spheres and overlaps against one placed solid, and turns point sets into
 * hull planes. A query is first carried into the solid's own frame, where the formulas are simple,
 * and a hit is carried back with the same rotation; lengths do not change on the way. A swept
 * sphere becomes a ray against the solid grown by the sphere's radius, which is why the ray
 * routines serve both kinds of cast. Hull queries need planes as BuildHull makes them and report
 * no hit without a solid set.
 */
#include "platform/physics/ShapeTests.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace platform {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

DVec3 AxisVec(int axis) {
    DVec3 e(0);
    e[axis] = 1;
    return e;
}

// ---- rays in a solid's own frame ---------------------------------------------

bool RayBox(const DVec3& h, const DVec3& o, const DVec3& d, double maxT, double& t, DVec3& n) {
    // The ray is in the box while it is between all three pairs of faces, so it enters at the
    // latest near crossing and leaves at the earliest far one. With half size 1, origin (-3, 0, 0)
    // and direction (1, 0, 0), x gives 2 and 4: t is 2 and the normal (-1, 0, 0).
    double tEnter = -kInf, tExit = kInf;
    int axis = -1;
    double sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these two faces runs between them for its whole length or misses.
        // Dividing by 0 would give infinities or, for an origin on a face, NaN.
        if (d[i] == 0) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        double inv = 1.0 / d[i];
        double t1 = (-h[i] - o[i]) * inv;
        double t2 = (h[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            axis = i;
            sign = d[i] > 0 ? -1 : 1;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    if (axis < 0 || tEnter < 0 || tEnter > maxT) return false;  // inside, behind or too far
    t = tEnter;
    n = DVec3(0);
    n[axis] = sign;
    return true;
}

bool RaySphere(double r, const DVec3& o, const DVec3& d, double maxT, double& t, DVec3& n) {
    // Closest approach first: far origins keep their precision.
    if (glm::dot(o, o) < r * r) return false;
    // tc is where the ray passes nearest the centre, and the root of disc is half the chord inside
    // the sphere. With r 1, origin (-5, 0.6, 0) and direction (1, 0, 0), tc is 5, disc 0.64 and
    // the hit 5 - 0.8 = 4.2.
    double tc = -glm::dot(o, d);
    DVec3 q = o + d * tc;
    double disc = r * r - glm::dot(q, q);
    if (disc < 0) return false;
    double hit = tc - std::sqrt(disc);
    if (hit < 0 || hit > maxT) return false;
    t = hit;
    n = glm::normalize(o + d * hit);
    return true;
}

DVec3 ClosestOnSegment(const DVec3& p, const DVec3& e, double hh) {
    double s = std::clamp(glm::dot(p, e), -hh, hh);
    return e * s;
}

// A capsule is a cylinder wall with a ball at each end, so the first entry is the earliest of
// three hits. The axis e may be any unit vector, which lets SphereCast use this for hull edges
// too.
bool RayCapsule(double r, double hh, const DVec3& e, const DVec3& o, const DVec3& d, double maxT,
                double& t, DVec3& n) {
    DVec3 c = ClosestOnSegment(o, e, hh);
    if (glm::dot(o - c, o - c) < r * r) return false;  // starts inside
    double best = kInf;
    DVec3 bestN(0);
    // Side wall of the straight part.
    DVec3 op = o - e * glm::dot(o, e);
    // Dropping the part along e leaves a circle test in the plane across the axis. dp is shorter
    // than d when the ray slants, and dividing by a turns the results back into distances along d:
    // at 30 degrees to the axis a is 0.25.
    DVec3 dp = d - e * glm::dot(d, e);
    double a = glm::dot(dp, dp);
    if (a > 1e-24) {
        double tc = -glm::dot(op, dp) / a;
        DVec3 q = op + dp * tc;
        double disc = (r * r - glm::dot(q, q)) / a;
        if (disc >= 0) {
            double hit = tc - std::sqrt(disc);
            double along = glm::dot(o + d * hit, e);
            // Beyond the straight part the endless cylinder is not capsule surface; entries there
            // are left to the balls.
            if (hit >= 0 && along >= -hh && along <= hh) {
                best = hit;
                bestN = glm::normalize(op + dp * hit);
            }
        }
    }
    // The two caps.
    for (double side : {-hh, hh}) {
        double ts;
        DVec3 ns;
        // The origin is shifted because RaySphere has its centre at zero. The inner half of a ball
        // cannot win wrongly, since a ray from outside enters the capsule before it gets there.
        if (RaySphere(r, o - e * side, d, maxT, ts, ns) && ts < best) {
            best = ts;
            bestN = ns;
        }
    }
    if (best > maxT) return false;
    t = best;
    n = bestN;
    return true;
}

bool RayHull(const HullPlanes& h, const DVec3& o, const DVec3& d, double maxT, double& t,
             DVec3& n) {
    // The same clipping as in RayBox with arbitrary planes: den below 0 means the ray goes in
    // through the plane, above 0 that it comes out.
    double tEnter = -kInf, tExit = kInf;
    DVec3 nEnter(0);
    for (size_t i = 0; i < h.normals.size(); ++i) {
        const DVec3& pn = h.normals[i];
        double num = h.offsets[i] - glm::dot(pn, o);
        double den = glm::dot(pn, d);
        if (den == 0) {
            if (num < 0) return false;
            continue;
        }
        double ti = num / den;
        if (den < 0) {
            if (ti > tEnter) {
                tEnter = ti;
                nEnter = pn;
            }
        } else {
            tExit = std::min(tExit, ti);
        }
        if (tEnter > tExit) return false;
    }
    if (tEnter < 0 || tEnter > maxT) return false;
    t = tEnter;
    n = nEnter;
    return true;
}

// ---- helpers ---------------------------------------------------------------

DVec3 ToLocal(const PlacedShape& s, const DVec3& p) {
    // The transpose undoes the rotation only because its columns are unit length and at right
    // angles; a scale in the matrix would break this.
    return glm::transpose(s.rotation) * (p - s.position);
}

btVector3 Bt(const DVec3& v) {
    return btVector3(static_cast<btScalar>(v.x), static_cast<btScalar>(v.y),
                     static_cast<btScalar>(v.z));
}
DVec3 FromBt(const btVector3& v) {
    return DVec3(v.x(), v.y(), v.z());
}

btTransform BtRotation(const DMat3& r) {
    btMatrix3x3 m(static_cast<btScalar>(r[0][0]), static_cast<btScalar>(r[1][0]),
                  static_cast<btScalar>(r[2][0]), static_cast<btScalar>(r[0][1]),
                  static_cast<btScalar>(r[1][1]), static_cast<btScalar>(r[2][1]),
                  static_cast<btScalar>(r[0][2]), static_cast<btScalar>(r[1][2]),
                  static_cast<btScalar>(r[2][2]));
    return btTransform(m, btVector3(0, 0, 0));
}

bool InsideHull(const HullPlanes& h, const DVec3& p, double slack) {
    for (size_t i = 0; i < h.normals.size(); ++i)
        if (glm::dot(h.normals[i], p) > h.offsets[i] + slack) return false;
    return true;
}

// A tolerance that grows with the faces' distance from the origin, as rounding errors do: offsets
// up to 9 give 1e-8.
double Slack(const HullPlanes& h) {
    double size = 0;
    for (double d : h.offsets)
        size = std::max(size, std::abs(d));
    return 1e-9 * (1 + size);
}

// Distance from p to the hull (0 inside) and the nearest point on it.
double DistanceToHull(const HullPlanes& h, const DVec3& p, DVec3& closest) {
    if (InsideHull(h, p, 0)) {
        closest = p;
        return 0;
    }
    double slack = Slack(h);
    double best = kInf;
    // From outside, the nearest point is either straight below p on a face or on an edge. The foot
    // q counts only if it lies within the hull, that is, on the face itself and not elsewhere on
    // its plane.
    for (size_t i = 0; i < h.normals.size(); ++i) {
        double above = glm::dot(h.normals[i], p) - h.offsets[i];
        if (above <= 0) continue;
        DVec3 q = p - h.normals[i] * above;
        if (above < best && InsideHull(h, q, slack)) {
            best = above;
            closest = q;
        }
    }
    // Clamping s to the ends makes each edge cover its two corners, so corners need no pass of
    // their own.
    for (auto [a, b] : h.edges) {
        const DVec3& va = h.vertices[static_cast<size_t>(a)];
        const DVec3& vb = h.vertices[static_cast<size_t>(b)];
        DVec3 e = vb - va;
        double s = std::clamp(glm::dot(p - va, e) / glm::dot(e, e), 0.0, 1.0);
        DVec3 q = va + e * s;
        double dist = glm::length(p - q);
        if (dist < best) {
            best = dist;
            closest = q;
        }
    }
    return best;
}

double DistanceToBox(const DVec3& h, const DVec3& p, DVec3& closest) {
    closest = glm::clamp(p, -h, h);
    return glm::length(p - closest);
}

// Separating axis test: the boxes are apart exactly when their shadows on one of 15 directions do
// not meet. These are the three axes of each box and the nine cross products of one from each.
// Shadows that just touch count as meeting.
bool SatBoxBox(const DVec3& ha, const DVec3& hb, const DVec3& c, const DMat3& rb) {
    // Box a at the origin with identity axes; box b at c with axes rb.
    DMat3 R, AR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[j][i] = rb[j][i];  // R(i, j) = a_i . b_j = component i of b's axis j
            // For parallel edges the cross product is zero and both sides of its test shrink to
            // rounding noise; the small addition keeps that from passing for a gap.
            AR[j][i] = std::abs(R[j][i]) + 1e-12;
        }
    auto r = [&](int i, int j) { return R[j][i]; };
    auto ar = [&](int i, int j) { return AR[j][i]; };
    for (int i = 0; i < 3; ++i) {
        double rb2 = hb[0] * ar(i, 0) + hb[1] * ar(i, 1) + hb[2] * ar(i, 2);
        if (std::abs(c[i]) > ha[i] + rb2) return false;
    }
    for (int j = 0; j < 3; ++j) {
        double ra = ha[0] * ar(0, j) + ha[1] * ar(1, j) + ha[2] * ar(2, j);
        double proj = c[0] * r(0, j) + c[1] * r(1, j) + c[2] * r(2, j);
        if (std::abs(proj) > ra + hb[j]) return false;
    }
    // The cross product of a's axis i and b's axis j is at right angles to both, so only the other
    // two half extents of each box add to its shadow.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            double ra = ha[i1] * ar(i2, j) + ha[i2] * ar(i1, j);
            double rb2 = hb[j1] * ar(i, j2) + hb[j2] * ar(i, j1);
            double proj = c[i2] * r(i1, j) - c[i1] * r(i2, j);
            if (std::abs(proj) > ra + rb2) return false;
        }
    }
    return true;
}

}  // namespace

// ---- public tests ------------------------------------------------------------

bool ShapeTests::Ray(const PlacedShape& s, const DVec3& origin, const DVec3& dir,
                     double maxDistance, CastResult& out) {
    const ShapeDesc& sp = *s.desc;
    DVec3 o = ToLocal(s, origin);
    DVec3 d = glm::transpose(s.rotation) * dir;
    double t = 0;
    DVec3 n(0);
    bool hit = false;
    switch (sp.kind) {
        case ShapeKind::Box:
            hit = RayBox(DVec3(sp.halfExtents), o, d, maxDistance, t, n);
            break;
        case ShapeKind::Sphere:
            hit = RaySphere(sp.radius, o, d, maxDistance, t, n);
            break;
        case ShapeKind::Capsule:
            hit = RayCapsule(sp.radius, sp.halfHeight, AxisVec(sp.axis), o, d, maxDistance, t, n);
            break;
        case ShapeKind::Hull:
            hit = s.hull && s.hull->solid() && RayHull(*s.hull, o, d, maxDistance, t, n);
            break;
    }
    if (!hit) return false;
    out.distance = t;
    out.point = origin + dir * t;
    out.normal = s.rotation * n;
    return true;
}

bool ShapeTests::SphereCast(const PlacedShape& s, const DVec3& origin, double radius,
                            const DVec3& dir, double maxDistance, CastResult& out) {
    if (radius <= 0) return Ray(s, origin, dir, maxDistance, out);
    const ShapeDesc& sp = *s.desc;
    DVec3 o = ToLocal(s, origin);
    DVec3 d = glm::transpose(s.rotation) * dir;
    double t = 0;
    DVec3 n(0);  // local, from the solid towards the sphere's centre
    DVec3 p(0);  // local touch point on the solid
    switch (sp.kind) {
        case ShapeKind::Sphere: {
            if (!RaySphere(sp.radius + radius, o, d, maxDistance, t, n)) return false;
            // The ray stops at the grown sphere; the touch lies in the same direction at the
            // solid's own radius. For radius 1 and a sphere of 0.5 coming from x = -5, t is 3.5
            // and the touch is at x = -1.
            p = n * static_cast<double>(sp.radius);
            break;
        }
        case ShapeKind::Capsule: {
            DVec3 e = AxisVec(sp.axis);
            if (!RayCapsule(sp.radius + radius, sp.halfHeight, e, o, d, maxDistance, t, n))
                return false;
            DVec3 c = o + d * t;
            p = ClosestOnSegment(c, e, sp.halfHeight) + n * static_cast<double>(sp.radius);
            break;
        }
        case ShapeKind::Box: {
            DVec3 h(sp.halfExtents);
            DVec3 closest;
            // Checked against the whole box, since each piece below turns away only starts inside
            // itself: a sphere starting within one piece could otherwise hit another. A sphere
            // that just touches goes on and may hit at 0.
            if (DistanceToBox(h, o, closest) < radius) return false;  // overlaps at the start
            // The box grown by the sphere: three slabs and twelve rounded edges.
            double best = kInf;
            // Each slab is the box thickened along one axis. Growing all three at once would give
            // square corners, and the sphere would stop short of the box's edges.
            for (int i = 0; i < 3; ++i) {
                DVec3 grown = h;
                grown[i] += radius;
                double ti;
                DVec3 ni;
                if (RayBox(grown, o, d, maxDistance, ti, ni) && ti < best) best = ti;
            }
            for (int axis = 0; axis < 3; ++axis) {
                int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
                for (int corner = 0; corner < 4; ++corner) {
                    DVec3 c(0);
                    c[a1] = (corner & 1) ? h[a1] : -h[a1];
                    c[a2] = (corner & 2) ? h[a2] : -h[a2];
                    double ti;
                    DVec3 ni;
                    if (RayCapsule(radius, h[axis], AxisVec(axis), o - c, d, maxDistance, ti, ni) &&
                        ti < best)
                        best = ti;
                }
            }
            if (best > maxDistance) return false;
            t = best;
            DVec3 c = o + d * t;
            DistanceToBox(h, c, p);
            DVec3 gap = c - p;
            double len = glm::length(gap);
            if (len > 1e-12) {
                n = gap / len;
            } else {
                // With a tiny radius the centre is practically on the surface and the gap gives no
                // direction. The face is then the one the centre is relatively furthest out on:
                // half sizes (1, 2, 1) and centre (1, 1.5, 0) give 1, 0.75 and 0, so x.
                int axis = 0;
                for (int i = 1; i < 3; ++i)
                    if (std::abs(c[i]) / h[i] > std::abs(c[axis]) / h[axis]) axis = i;
                n = DVec3(0);
                n[axis] = c[axis] < 0 ? -1 : 1;
            }
            break;
        }
        case ShapeKind::Hull: {
            if (!s.hull || !s.hull->solid()) return false;
            const HullPlanes& h = *s.hull;
            DVec3 closest;
            if (DistanceToHull(h, o, closest) < radius) return false;  // overlaps at the start
            // The hull grown by the sphere: its faces pushed out, and a
            // rounded rod along every edge (corners included).
            double best = kInf;
            double slack = Slack(h);
            for (size_t i = 0; i < h.normals.size(); ++i) {
                const DVec3& fn = h.normals[i];
                double den = glm::dot(fn, d);
                if (den >= 0) continue;
                double ti = (h.offsets[i] + radius - glm::dot(fn, o)) / den;
                if (ti < 0 || ti >= best) continue;
                // The pushed-out plane has no end, so the touch point, which is the centre moved
                // back by radius, must lie on the face itself. Touches past its rim are left to
                // the edge rods.
                if (InsideHull(h, o + d * ti - fn * radius, slack)) best = ti;
            }
            for (auto [a, b] : h.edges) {
                const DVec3& va = h.vertices[static_cast<size_t>(a)];
                const DVec3& vb = h.vertices[static_cast<size_t>(b)];
                double len = glm::length(vb - va);
                if (len <= 0) continue;
                double ti;
                DVec3 ni;
                if (RayCapsule(radius, len / 2, (vb - va) / len, o - (va + vb) * 0.5, d,
                               maxDistance, ti, ni) &&
                    ti < best)
                    best = ti;
            }
            if (best > maxDistance) return false;
            t = best;
            DVec3 c = o + d * t;
            DistanceToHull(h, c, p);
            n = glm::normalize(c - p);
            break;
        }
    }
    out.distance = t;
    out.point = s.position + s.rotation * p;
    out.normal = s.rotation * n;
    return true;
}

bool ShapeTests::OverlapsSphere(const PlacedShape& s, const DVec3& center, double radius) {
    const ShapeDesc& sp = *s.desc;
    DVec3 c = ToLocal(s, center);
    switch (sp.kind) {
        case ShapeKind::Box: {
            DVec3 closest;
            return DistanceToBox(DVec3(sp.halfExtents), c, closest) <= radius;
        }
        case ShapeKind::Sphere:
            return glm::length(c) <= sp.radius + radius;
        case ShapeKind::Capsule: {
            DVec3 q = ClosestOnSegment(c, AxisVec(sp.axis), sp.halfHeight);
            return glm::length(c - q) <= sp.radius + radius;
        }
        case ShapeKind::Hull: {
            // With no planes InsideHull would accept every point, and the distance of 0 would mean
            // an overlap everywhere.
            if (!s.hull || !s.hull->solid()) return false;
            DVec3 closest;
            return DistanceToHull(*s.hull, c, closest) <= radius;
        }
    }
    return false;
}

bool ShapeTests::OverlapsBox(const PlacedShape& s, const DVec3& center, const DVec3& half,
                             const DMat3& rotation) {
    const ShapeDesc& sp = *s.desc;
    DMat3 rt = glm::transpose(s.rotation);
    DVec3 c = rt * (center - s.position);
    DMat3 r = rt * rotation;  // the query box's axes in the solid's frame
    switch (sp.kind) {
        case ShapeKind::Box:
            return SatBoxBox(DVec3(sp.halfExtents), half, c, r);
        case ShapeKind::Sphere: {
            // The sphere's centre in the query box's frame.
            DVec3 q = glm::transpose(r) * (-c);
            DVec3 closest;
            return DistanceToBox(half, q, closest) <= sp.radius;
        }
        case ShapeKind::Capsule:
        case ShapeKind::Hull: {
            if (!s.convex) return false;
            if (sp.kind == ShapeKind::Hull && (!s.hull || !s.hull->solid())) return false;
            btBoxShape box(Bt(half));
            // Bullet carves a box's margin out of its half extents; with margin 0 the core that
            // GJK works on has the full size.
            box.setMargin(0);
            btTransform boxPose = BtRotation(r);
            boxPose.setOrigin(Bt(c));
            btTransform id;
            id.setIdentity();
            btGjkEpaSolver2::sResults res;
            // Distance returns true when it finds a gap between the shapes, so false is read as
            // overlap.
            return !btGjkEpaSolver2::Distance(&box, boxPose, s.convex, id, btVector3(1, 0, 0), res);
        }
    }
    return false;
}

HullPlanes ShapeTests::BuildHull(const std::vector<Vec3>& points) {
    HullPlanes out;
    if (points.size() < 4) return out;
    btConvexHullComputer hc;
    hc.compute(&points[0].x, static_cast<int>(sizeof(Vec3)), static_cast<int>(points.size()), 0, 0);
    if (hc.vertices.size() < 4) return out;
    DVec3 centroid(0);
    for (int i = 0; i < hc.vertices.size(); ++i) {
        out.vertices.push_back(FromBt(hc.vertices[i]));
        centroid += out.vertices.back();
    }
    centroid /= static_cast<double>(out.vertices.size());
    std::set<std::pair<int, int>> edges;
    for (int f = 0; f < hc.faces.size(); ++f) {
        const btConvexHullComputer::Edge* start = &hc.edges[hc.faces[f]];
        const btConvexHullComputer::Edge* e = start;
        std::vector<DVec3> poly;
        std::vector<int> loop;
        do {
            loop.push_back(e->getTargetVertex());
            poly.push_back(out.vertices[static_cast<size_t>(loop.back())]);
            // The size limit ends the walk if the links never lead back to start: a face cannot
            // have more corners than the hull.
            e = e->getNextEdgeOfFace();
        } while (e != start && poly.size() <= static_cast<size_t>(hc.vertices.size()));
        if (poly.size() < 3) continue;
        for (size_t i = 0; i < loop.size(); ++i) {
            int a = loop[i], b = loop[(i + 1) % loop.size()];
            // Faces that share an edge name its ends in either order; smaller index first makes
            // (5, 2) and (2, 5) one entry.
            edges.emplace(std::min(a, b), std::max(a, b));
        }
        DVec3 n(0);  // Newell's method: robust for any planar polygon
        for (size_t i = 0; i < poly.size(); ++i) {
            const DVec3& a = poly[i];
            const DVec3& b = poly[(i + 1) % poly.size()];
            n.x += (a.y - b.y) * (a.z + b.z);
            n.y += (a.z - b.z) * (a.x + b.x);
            n.z += (a.x - b.x) * (a.y + b.y);
        }
        // The sum is twice the polygon's area long, 2 for a unit square, so a tiny length means a
        // sliver without a usable direction. Its edges are already in the set.
        double len = glm::length(n);
        if (len < 1e-18) continue;
        n /= len;
        if (glm::dot(n, poly[0] - centroid) < 0) n = -n;
        out.normals.push_back(n);
        out.offsets.push_back(glm::dot(n, poly[0]));
    }
    // A flat set of points has only its two sides: no solid.
    bool solid = out.normals.size() >= 4;
    if (solid) {
        // Compares the centroid's depth below the nearest and the furthest face. A slab of 1 x 1 x
        // 1e-10 has 5e-11 and 0.5; the limit is 5e-10, so it counts as flat.
        double extent = 0;
        for (size_t i = 0; i < out.normals.size(); ++i)
            extent = std::max(extent, out.offsets[i] - glm::dot(out.normals[i], centroid));
        double minDepth = kInf;
        for (size_t i = 0; i < out.normals.size(); ++i)
            minDepth = std::min(minDepth, out.offsets[i] - glm::dot(out.normals[i], centroid));
        solid = minDepth > extent * 1e-9;
    }
    if (!solid) return HullPlanes{};
    out.edges.assign(edges.begin(), edges.end());
    return out;
}

}  // namespace platform
