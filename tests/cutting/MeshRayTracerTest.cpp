/*
 * Checks the ray tracer's bounding-box tree and its traversal against a plain recursive reference
 * and against cases worked out by hand. RefBuild produces a second tree to compare node by node,
 * while RefTrace walks the tracer's own nodes, so a fault in the build and one in the traversal
 * show up separately. TraceRaySlow serves as a further check on the nearest hit. Most floats are
 * compared exactly, so the reference has to do the same arithmetic in the same order as the
 * tracer. Random meshes and rays come from fixed seeds, which keeps a failing round repeatable.
 */
#include "cutting/MeshRayTracer.h"

#include "cutting/GeometryTestMeshes.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace Gameplay::CuttingSystem {
namespace {

using cutting_test::Mesh;
// Stands for "nothing hit yet" and for a box the ray misses. Any finite distance compares below
// it.
constexpr float kInf = std::numeric_limits<float>::infinity();

// ---------------------------------------------------------------------------
// Reference: the build and the traversal written out node by node, with one
// face list per node and a fresh sort per axis. The tracer under test keeps
// flat arrays and presorted orders; on meshes without centroid ties both must
// give the same tree, and on any tree the same traversal.

struct RefNode {
    // The root has level 0. For an inner node, children is the index of the first child and the
    // second sits at children + 1; faces is filled for leaves only.
    Box3 bounds;
    int level = 0;
    bool leaf = false;
    int children = 0;
    std::vector<int32_t> faces;
};

struct RefTree {
    // The face list is permuted in place while building, and a node owns one contiguous range of
    // it. The face bounds stay indexed by face number, so sorting does not disturb them. freeNode
    // is the next unassigned slot; currentDepth counts the calls in progress and is back at 0 when
    // the build ends.
    std::vector<RefNode> nodes;
    std::vector<int32_t> faces;
    std::vector<Box3> faceBounds;
    int maxDepth = 0, leafNodes = 0, innerNodes = 0, freeNode = 0, currentDepth = 0;
};

Vec3 MinV(const Vec3& a, const Vec3& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vec3 MaxV(const Vec3& a, const Vec3& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// Grows the box from the vertices themselves. An empty list returns the inverted empty box, which
// is what the root of an empty mesh must have.
Box3 RefFaceListBox(const Mesh& m, const std::vector<int32_t>& faces) {
    Box3 box = Box3::Empty();
    for (int32_t f : faces)
        for (int k = 0; k < 3; ++k) {
            const Vec3& v = m.vertices[m.indices[3 * f + k]];
            box.Min = MinV(box.Min, v);
            box.Max = MaxV(box.Max, v);
        }
    return box;
}

// Finds the cheapest split by surface area. For each axis it sorts the faces, sweeps once from
// both ends to collect the areas, then prices each cut. On return the list is ordered along the
// winning axis and the result is the size of the first half, between 1 and n - 1, so neither child
// is empty.
int RefPartitionSAH(const Mesh& m, const RefTree& tree, std::vector<int32_t>& faces) {
    const int n = static_cast<int>(faces.size());
    std::vector<float> lower(n), upper(n);
    float bestCost = kInf;
    int bestAxis = 0, bestIndex = 0;
    for (int axis = 0; axis < 3; ++axis) {
        std::sort(faces.begin(), faces.end(), FaceSorter(axis, m.indices, m.vertices));
        Box3 lo = Box3::Empty(), hi = Box3::Empty();
        // One loop fills both arrays: lower[k] is the area around faces 0..k and upper[k] the area
        // around faces k..n-1. With n = 7, step k = 2 writes lower[2] and upper[4]. upper[0]
        // therefore covers the whole node and serves as the divisor.
        for (int k = 0; k < n; ++k) {
            const Box3& a = tree.faceBounds[faces[k]];
            const Box3& b = tree.faceBounds[faces[n - 1 - k]];
            lo = Box3(MinV(lo.Min, a.Min), MaxV(lo.Max, a.Max));
            hi = Box3(MinV(hi.Min, b.Min), MaxV(hi.Max, b.Max));
            lower[k] = lo.SurfaceArea();
            upper[n - 1 - k] = hi.SurfaceArea();
        }
        const float inv = 1.f / upper[0];
        for (int i = 0; i < n - 1; ++i) {
            const float cost = 0.125f + lower[i] * inv * i + upper[i] * inv * (n - i);
            // With <= a later cut or a later axis wins a tie, which
            // EqualSplitCostsGoToTheLaterAxis expects of the tracer too. A NaN cost fails the
            // comparison; if all are NaN, the initial index 0 stands and one face is split off.
            if (cost <= bestCost) {
                bestCost = cost;
                bestAxis = axis;
                bestIndex = i;
            }
        }
    }
    // The loop leaves the faces in z order, so they must be sorted again for the split index to
    // mean anything on another axis.
    std::sort(faces.begin(), faces.end(), FaceSorter(bestAxis, m.indices, m.vertices));
    return bestIndex + 1;
}

// Builds the node for faces [start, start + numFaces) and then its two halves, depth first. Nodes
// are reached by index each time because growing the vector in a nested call would invalidate a
// reference held across it.
void RefBuildRecursive(const Mesh& m, RefTree& tree, int nodeIndex, int start, int numFaces) {
    // Slots are not visited in order. If node 1 splits, its children are 3 and 4, so node 3 is
    // built before node 2; the slots in between are added blank and filled later.
    while (static_cast<int>(tree.nodes.size()) <= nodeIndex)
        tree.nodes.emplace_back();
    // Depth counts levels, so a lone root gives 1 although its level is 0.
    tree.maxDepth = std::max(tree.maxDepth, tree.currentDepth + 1);
    tree.currentDepth += 1;
    std::vector<int32_t> faces(tree.faces.begin() + start, tree.faces.begin() + start + numFaces);
    tree.nodes[nodeIndex].bounds = RefFaceListBox(m, faces);
    tree.nodes[nodeIndex].level = tree.currentDepth - 1;
    // A count of zero also ends here, which makes an empty mesh a single empty leaf.
    if (numFaces <= 6) {
        tree.nodes[nodeIndex].leaf = true;
        tree.nodes[nodeIndex].faces = faces;
        tree.leafNodes += 1;
    } else {
        tree.innerNodes += 1;
        const int split = RefPartitionSAH(m, tree, faces);
        // The children read their ranges from the shared list, so the sorted order must be written
        // back before descending.
        std::copy(faces.begin(), faces.end(), tree.faces.begin() + start);
        const int children = tree.freeNode;
        tree.nodes[nodeIndex].children = children;
        // Both slots are claimed before the first child is built. Otherwise its descendants would
        // take the second one and the pair would no longer be adjacent.
        tree.freeNode += 2;
        RefBuildRecursive(m, tree, children, start, split);
        RefBuildRecursive(m, tree, children + 1, start + split, numFaces - split);
    }
    tree.currentDepth -= 1;
}

RefTree RefBuild(const Mesh& m) {
    RefTree tree;
    const int n = m.NumFaces();
    for (int f = 0; f < n; ++f) {
        tree.faces.push_back(f);
        tree.faceBounds.push_back(RefFaceListBox(m, {f}));
    }
    // Slot 0 belongs to the root, so the first pair of children gets 1 and 2.
    tree.freeNode = 1;
    RefBuildRecursive(m, tree, 0, 0, n);
    return tree;
}

// TraceRecursive over the tracer's own nodes.
void RefTraceRecursive(const MeshRayTracer& tracer, int nodeIndex, const Vec3& start,
                       const Vec3& dir, MeshRay& ray) {
    const AABBNode& node = tracer.Nodes()[nodeIndex];
    if (node.IsLeaf()) {
        for (int32_t f : tracer.FacesOf(node)) {
            const auto& v = tracer.Vertices();
            const auto& idx = tracer.Indices();
            float t, u, vv, w, sign;
            // The strict comparison keeps the face tested first when distances are equal, and also
            // drops a NaN distance.
            if (MeshRayTracer::IntersectRayTriTwoSided(start, dir, v[idx[3 * f]], v[idx[3 * f + 1]],
                                                       v[idx[3 * f + 2]], t, u, vv, w, sign) &&
                t < ray.distance) {
                ray.distance = t;
                ray.u = u;
                ray.v = vv;
                ray.w = w;
                ray.faceSign = sign;
                ray.faceIndex = f;
            }
        }
        return;
    }
    float d[2];
    for (int c = 0; c < 2; ++c) {
        const Box3& b = tracer.Nodes()[node.Children + c].Bounds;
        // A missed box gets infinity, which fails both comparisons below even while no hit has
        // been found.
        if (!MeshRayTracer::IntersectRayAABB(start, dir, b.Min, b.Max, d[c])) d[c] = kInf;
    }
    // Equal entry distances go to the first child.
    const int nearer = d[1] < d[0] ? 1 : 0;
    if (d[nearer] < ray.distance)
        RefTraceRecursive(tracer, node.Children + nearer, start, dir, ray);
    // Tested only after the nearer child is done, because ray.distance may have shrunk by then. A
    // box entered at or beyond the best hit is skipped.
    if (d[1 - nearer] < ray.distance)
        RefTraceRecursive(tracer, node.Children + 1 - nearer, start, dir, ray);
}

// The distance has to start at infinity for the first hit to be accepted, and it doubles as the
// hit flag at the end.
MeshRay RefTrace(const MeshRayTracer& tracer, const Vec3& start, const Vec3& dir) {
    MeshRay ray;
    ray.distance = kInf;
    RefTraceRecursive(tracer, 0, start, dir, ray);
    ray.hit = ray.distance != kInf;
    return ray;
}

// Exact on purpose: both sides should run the same operations. Two infinite distances compare
// equal, so misses can be compared as well.
void ExpectSameRay(const MeshRay& a, const MeshRay& b, const std::string& what) {
    EXPECT_EQ(a.hit, b.hit) << what;
    EXPECT_EQ(a.distance, b.distance) << what;
    EXPECT_EQ(a.faceIndex, b.faceIndex) << what;
    EXPECT_EQ(a.u, b.u) << what;
    EXPECT_EQ(a.v, b.v) << what;
    EXPECT_EQ(a.w, b.w) << what;
    EXPECT_EQ(a.faceSign, b.faceSign) << what;
}

// Random rays around [-1, 1]^3; some directions have zero components.
struct RayGen {
    // Held by reference, so rays and meshes draw from one sequence. Adding or removing a draw
    // changes all rounds after it.
    std::mt19937& rng;
    std::uniform_real_distribution<float> pos{-1.5f, 1.5f};
    std::uniform_real_distribution<float> comp{-1.f, 1.f};
    std::uniform_int_distribution<int> pick{0, 5};
    void operator()(Vec3& start, Vec3& dir) {
        start = Vec3(pos(rng), pos(rng), pos(rng));
        dir = Vec3(comp(rng), comp(rng), comp(rng));
        // Values 3 to 5 keep the random direction, so about half of the rays are general ones. The
        // zero components of the others exercise the box test where a ray runs parallel to a pair
        // of faces.
        switch (pick(rng)) {
            case 0:
                dir = Vec3(0.f, 0.f, comp(rng) < 0 ? -1.f : 1.f);
                break;
            case 1:
                dir.x = 0.f;
                break;
            case 2:
                // With the direction set to minus the start, the ray passes the origin at distance
                // 1.
                dir = Vec3(0.f) - start;
                break;  // through the middle
            default:
                break;
        }
    }
};

// ---------------------------------------------------------------------------

TEST(MeshRayTracer, EmptyMeshIsOneEmptyLeafAndAlwaysMisses) {
    const std::vector<Vec3> vertices = {{0, 0, 0}, {1, 0, 0}};
    const std::vector<int32_t> indices = {0, 1};  // fewer than three entries: no triangle
    const MeshRayTracer tracer(vertices, indices);
    EXPECT_EQ(tracer.NumFaces(), 0);
    EXPECT_EQ(tracer.MaxDepth(), 1);
    EXPECT_EQ(tracer.LeafNodes(), 1);
    EXPECT_EQ(tracer.InnerNodes(), 0);
    ASSERT_EQ(tracer.Nodes().size(), 1u);
    EXPECT_TRUE(tracer.Nodes()[0].IsLeaf());
    EXPECT_TRUE(tracer.FacesOf(tracer.Nodes()[0]).empty());
    EXPECT_EQ(tracer.Nodes()[0].Bounds, Box3::Empty());
    EXPECT_EQ(tracer.AvgFacesPerLeaf(), 0.f);

    const MeshRay r = tracer.TraceRay(Vec3(0.f), Vec3(1, 0, 0));
    EXPECT_FALSE(r.hit);
    EXPECT_EQ(r.distance, kInf);
    EXPECT_FALSE(tracer.TraceRaySlow(Vec3(0.f), Vec3(1, 0, 0)).hit);
}

// Covers both sides of the leaf limit of six.
TEST(MeshRayTracer, UpToSixTrianglesMakeOneLeafSevenSplit) {
    std::mt19937 rng(7);
    for (int faces = 1; faces <= 7; ++faces) {
        const Mesh m = cutting_test::RandomSoup(rng, faces);
        const MeshRayTracer tracer(m.vertices, m.indices);
        if (faces <= 6) {
            EXPECT_EQ(tracer.Nodes().size(), 1u) << faces;
            EXPECT_EQ(tracer.MaxDepth(), 1);
            ASSERT_TRUE(tracer.Nodes()[0].IsLeaf());
            // The root leaf keeps index order.
            std::vector<int32_t> expected(faces);
            for (int f = 0; f < faces; ++f)
                expected[f] = f;
            const auto leaf = tracer.FacesOf(tracer.Nodes()[0]);
            EXPECT_EQ(std::vector<int32_t>(leaf.begin(), leaf.end()), expected);
        } else {
            // Seven faces split once: each side gets at least one and so at most six, and both
            // become leaves. The average is 7 / 2 = 3.5.
            EXPECT_EQ(tracer.Nodes().size(), 3u);
            EXPECT_EQ(tracer.MaxDepth(), 2);
            EXPECT_EQ(tracer.LeafNodes(), 2);
            EXPECT_EQ(tracer.InnerNodes(), 1);
            EXPECT_EQ(tracer.Nodes()[0].Children, 1);
            EXPECT_FLOAT_EQ(tracer.AvgFacesPerLeaf(), 3.5f);
        }
    }
}

TEST(MeshRayTracer, TreeMatchesTheNodeByNodeBuild) {
    std::mt19937 rng(2024);
    for (int round = 0; round < 40; ++round) {
        const int faces = std::uniform_int_distribution<int>(0, 400)(rng);
        const Mesh m = cutting_test::RandomSoup(rng, faces);
        const MeshRayTracer tracer(m.vertices, m.indices);
        const RefTree ref = RefBuild(m);
        const std::string what = "round " + std::to_string(round);

        EXPECT_EQ(tracer.MaxDepth(), ref.maxDepth) << what;
        EXPECT_EQ(tracer.LeafNodes(), ref.leafNodes) << what;
        EXPECT_EQ(tracer.InnerNodes(), ref.innerNodes) << what;
        // The whole permutation must agree, not just the sets of faces in the leaves.
        EXPECT_EQ(std::vector<int32_t>(tracer.Faces().begin(), tracer.Faces().end()), ref.faces)
            << what;
        ASSERT_EQ(tracer.Nodes().size(), ref.nodes.size()) << what;
        // Each inner node has exactly two children, so L leaves come with L - 1 inner nodes.
        EXPECT_EQ(tracer.Nodes().size(), static_cast<size_t>(2 * ref.leafNodes - 1)) << what;
        // Comparing slot by slot also fixes the order in which child pairs are allocated, since
        // Children holds plain indices.
        for (size_t i = 0; i < ref.nodes.size(); ++i) {
            const AABBNode& node = tracer.Nodes()[i];
            const RefNode& r = ref.nodes[i];
            ASSERT_EQ(node.IsLeaf(), r.leaf) << what << " node " << i;
            EXPECT_EQ(node.Bounds, r.bounds) << what << " node " << i;
            EXPECT_EQ(node.Level, r.level) << what << " node " << i;
            if (r.leaf) {
                const auto leaf = tracer.FacesOf(node);
                EXPECT_EQ(std::vector<int32_t>(leaf.begin(), leaf.end()), r.faces)
                    << what << " node " << i;
                // Only an empty mesh may have an empty leaf.
                EXPECT_GE(leaf.size(), faces == 0 ? 0u : 1u);
                EXPECT_LE(leaf.size(), 6u);
            } else {
                EXPECT_EQ(node.Children, r.children) << what << " node " << i;
            }
        }

        // GetBounds: all nodes for -1, else the nodes of one level in order.
        EXPECT_EQ(tracer.GetBounds(-1).size(), ref.nodes.size());
        std::vector<Box3> level2;
        for (const RefNode& r : ref.nodes)
            if (r.level == 2) level2.push_back(r.bounds);
        EXPECT_EQ(tracer.GetBounds(2), level2) << what;
        // Levels run from 0 to maxDepth - 1, so this asks for the first one that does not exist.
        EXPECT_TRUE(tracer.GetBounds(ref.maxDepth).empty());
    }
}

TEST(MeshRayTracer, EqualSplitCostsGoToTheLaterAxis) {
    // Mirror-symmetric in x and y, so both axes give bit-identical costs but
    // different halves; z (all in one plane) is much worse.
    const int pos[8][2] = {{0, 3}, {3, 0}, {1, 6}, {6, 1}, {4, 5}, {5, 4}, {2, 2}, {7, 7}};
    Mesh m;
    for (const auto& p : pos) {
        const float a = static_cast<float>(p[0]), b = static_cast<float>(p[1]);
        m.AddTriangle(Vec3(a, b, 0), Vec3(a + 1, b, 0), Vec3(a, b + 1, 0));
    }
    const MeshRayTracer tracer(m.vertices, m.indices);
    ASSERT_FALSE(tracer.Nodes()[0].IsLeaf());
    // In y order the first five triangles start at (3, 0), (6, 1), (2, 2), (0, 3) and (5, 4). Each
    // extends one unit, so together they span x 0..7 and y 0..5.
    const AABBNode& first = tracer.Nodes()[1];
    const AABBNode& second = tracer.Nodes()[2];
    // The five lowest in y; the five leftmost in x would span (0, 0)-(5, 7).
    EXPECT_EQ(first.Bounds, Box3(Vec3(0, 0, 0), Vec3(7, 5, 0)));
    EXPECT_EQ(second.Bounds, Box3(Vec3(1, 5, 0), Vec3(8, 8, 0)));
}

// A strip of 8 triangles along x, numbered right to left, split 5 | 3 at
// x = 5 where two triangles share a vertex: equal hit distances there. The
// two triangles at the shared vertex have power-of-two normals so that both
// distances come out exactly 1; the rest differ slightly so that no centroid
// coordinates tie.
Mesh StripMesh() {
    // Indexed by position along x, so entries 4 and 5 are the two triangles meeting at (5, 0, 0).
    // Their normals are (0, -apexZ, apexY), with z components 1 and 0.5; a ray straight down
    // divides by those, which is why they are powers of two.
    const float apexY[8] = {1.02f, 1.05f, 1.03f, 1.07f, 1.f, 0.5f, 1.01f, 1.04f};
    const float apexZ[8] = {0.02f, 0.05f, 0.01f, 0.04f, 0.03f, 0.015f, 0.05f, 0.025f};
    Mesh m;
    for (int index = 0; index < 8; ++index) {
        // Position 4 becomes index 3 and position 5 becomes index 2. The first child thus holds
        // the higher index at the shared vertex, which lets the test tell traversal order from
        // index order.
        const int k = 7 - index;  // position along x
        const float x = static_cast<float>(k);
        m.AddTriangle(Vec3(x, 0, 0), Vec3(x + 1, 0, 0), Vec3(x + 0.5f, apexY[k], apexZ[k]));
    }
    return m;
}

TEST(MeshRayTracer, EqualDistancesFollowTraversalOrderOrIndexOrder) {
    const Mesh m = StripMesh();
    const MeshRayTracer tracer(m.vertices, m.indices);
    const auto& nodes = tracer.Nodes();
    ASSERT_EQ(nodes.size(), 3u);
    ASSERT_EQ(tracer.FacesOf(nodes[1]).size(), 5u);  // positions 0..4 = indices 7..3
    ASSERT_EQ(nodes[1].Bounds.Max.x, 5.f);
    ASSERT_EQ(nodes[2].Bounds.Min.x, 5.f);

    struct Case {
        const char* name;
        Vec3 start, dir;
        int32_t traceRay;  // first tested in traversal order
        int32_t slow;      // lower index
    };
    // All three rays reach (5, 0, 0) at distance 1. In the second row the ray enters the right box
    // at 0.95 but the left one only at 1, so index 2 is found first and the left box is then
    // skipped. The third row mirrors this and keeps index 3.
    const Case cases[] = {
        // Equal entry distances (both boxes reach z = 0.05): the first child first.
        {"equal entry", {5, 0, 1}, {0, 0, -1}, 3, 2},
        {"second child nearer", {6, 0, 1}, {-1, 0, -1}, 2, 2},
        {"first child nearer", {4, 0, 1}, {1, 0, -1}, 3, 2},
    };
    for (const Case& c : cases) {
        const MeshRay fast = tracer.TraceRay(c.start, c.dir);
        const MeshRay slow = tracer.TraceRaySlow(c.start, c.dir);
        ASSERT_TRUE(fast.hit && slow.hit) << c.name;
        EXPECT_EQ(fast.distance, 1.f) << c.name;
        EXPECT_EQ(slow.distance, 1.f) << c.name;
        EXPECT_EQ(fast.faceIndex, c.traceRay) << c.name;
        EXPECT_EQ(slow.faceIndex, c.slow) << c.name;
    }
    // The first row tests a tie only if both boxes are entered at exactly the same distance, so
    // that premise is checked here.
    float d0 = 0, d1 = 0;
    ASSERT_TRUE(MeshRayTracer::IntersectRayAABB(Vec3(5, 0, 1), Vec3(0, 0, -1), nodes[1].Bounds.Min,
                                                nodes[1].Bounds.Max, d0));
    ASSERT_TRUE(MeshRayTracer::IntersectRayAABB(Vec3(5, 0, 1), Vec3(0, 0, -1), nodes[2].Bounds.Min,
                                                nodes[2].Bounds.Max, d1));
    EXPECT_EQ(d0, d1);
}

TEST(MeshRayTracer, HitAndMissRecords) {
    Mesh m;
    m.AddTriangle(Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0));  // n = (0, 0, 1)
    const MeshRayTracer tracer(m.vertices, m.indices);

    // Hit from below: dir . n = 1, so faceSign = -1.
    const MeshRay fromBelow = tracer.TraceRay(Vec3(0.25f, 0.5f, -2.f), Vec3(0, 0, 1));
    EXPECT_TRUE(fromBelow.hit);
    EXPECT_EQ(fromBelow.distance, 2.f);
    EXPECT_EQ(fromBelow.faceSign, -1.f);
    EXPECT_EQ(fromBelow.faceIndex, 0);
    // v and w are the weights of the second and third vertex, here the x and y of the hit point; u
    // is the remainder, 1 - 0.25 - 0.5.
    EXPECT_FLOAT_EQ(fromBelow.v, 0.25f);
    EXPECT_FLOAT_EQ(fromBelow.w, 0.5f);
    EXPECT_FLOAT_EQ(fromBelow.u, 0.25f);
    // From above (the side n points to) the sign is positive; dir need not be
    // unit length: distance is the ray parameter.
    const MeshRay fromAbove = tracer.TraceRay(Vec3(0.25f, 0.5f, 3.f), Vec3(0, 0, -2));
    EXPECT_EQ(fromAbove.distance, 1.5f);
    // The value is -(dir . n) and grows with the length of dir, so only its sign tells the side.
    EXPECT_EQ(fromAbove.faceSign, 2.f);
    ExpectSameRay(fromAbove, tracer.TraceRaySlow(Vec3(0.25f, 0.5f, 3.f), Vec3(0, 0, -2)), "slow");

    const MeshRay miss = tracer.TraceRay(Vec3(2, 2, -1), Vec3(0, 0, 1));
    EXPECT_FALSE(miss.hit);
    EXPECT_EQ(miss.distance, kInf);
    // Apart from the distance, a miss leaves these fields at zero here but at infinity in the slow
    // trace. Face index 0 is also a valid face, so read hit before anything else.
    EXPECT_EQ(miss.u, 0.f);
    EXPECT_EQ(miss.v, 0.f);
    EXPECT_EQ(miss.w, 0.f);
    EXPECT_EQ(miss.faceSign, 0.f);
    EXPECT_EQ(miss.faceIndex, 0);

    const MeshRay slowMiss = tracer.TraceRaySlow(Vec3(2, 2, -1), Vec3(0, 0, 1));
    EXPECT_FALSE(slowMiss.hit);
    EXPECT_EQ(slowMiss.distance, kInf);
    EXPECT_EQ(slowMiss.u, kInf);
    EXPECT_EQ(slowMiss.v, kInf);
    EXPECT_EQ(slowMiss.w, kInf);
    EXPECT_EQ(slowMiss.faceSign, kInf);
    EXPECT_EQ(slowMiss.faceIndex, 0);
}

TEST(MeshRayTracer, TriangleTestBoundsAreInclusive) {
    const Vec3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct Case {
        const char* name;
        Vec3 p, dir;
        bool hit;
        float t;
    };
    const Case cases[] = {
        {"inside", {0.2f, 0.2f, 1}, {0, 0, -1}, true, 1.f},
        {"starts on the triangle", {0.2f, 0.2f, 0}, {0, 0.3f, 1}, true, 0.f},
        {"vertex b (v = 1)", {1, 0, 1}, {0, 0, -1}, true, 1.f},
        {"vertex a (v = w = 0)", {0, 0, 1}, {0, 0, -1}, true, 1.f},
        {"edge bc (v + w = 1)", {0.5f, 0.5f, 1}, {0, 0, -1}, true, 1.f},
        {"behind the start", {0.2f, 0.2f, 1}, {0, 0, 1}, false, 0.f},
        {"outside past bc", {0.6f, 0.6f, 1}, {0, 0, -1}, false, 0.f},
        {"outside past ab", {0.5f, -0.1f, 1}, {0, 0, -1}, false, 0.f},
        {"parallel above", {0.2f, 0.2f, 1}, {1, 0, 0}, false, 0.f},
        {"parallel in the plane", {-1, 0.2f, 0}, {1, 0, 0}, false, 0.f},
    };
    for (const Case& cs : cases) {
        float t = -1, u, v, w, sign;
        // A ray in the triangle's plane passes the bare test with t = NaN,
        // which no distance comparison keeps: count only what would be kept.
        const bool kept =
            MeshRayTracer::IntersectRayTriTwoSided(cs.p, cs.dir, a, b, c, t, u, v, w, sign) &&
            t < kInf;
        EXPECT_EQ(kept, cs.hit) << cs.name;
        // The distance carries no meaning for a rejected ray, so it is compared for hits only.
        if (cs.hit) {
            EXPECT_EQ(t, cs.t) << cs.name;
        }
    }

    // Through the tracer the parallel and degenerate cases never hit.
    Mesh m;
    m.AddTriangle(a, b, c);
    m.AddTriangle(Vec3(0, 0, 0.5f), Vec3(1, 1, 0.5f), Vec3(2, 2, 0.5f));  // zero area
    const MeshRayTracer tracer(m.vertices, m.indices);
    EXPECT_FALSE(tracer.TraceRay(Vec3(-1, 0.2f, 0), Vec3(1, 0, 0)).hit);
    EXPECT_FALSE(tracer.TraceRaySlow(Vec3(-1, 0.2f, 0), Vec3(1, 0, 0)).hit);
    EXPECT_FALSE(tracer.TraceRay(Vec3(-1, -1, 0.5f), Vec3(1, 1, 0)).hit);
    // The flat triangle's line is crossed at distance 0.5, so a result of 1 shows that it was
    // passed over.
    const MeshRay down = tracer.TraceRay(Vec3(0.5f, 0.5f, 1), Vec3(0, 0, -1));
    EXPECT_EQ(down.faceIndex, 0);  // through the degenerate one's line, onto the real one
    EXPECT_EQ(down.distance, 1.f);
}

TEST(MeshRayTracer, BoxEntryDistance) {
    const Vec3 lo(0, 0, 0), hi(1, 1, 1);
    struct Case {
        const char* name;
        Vec3 start, dir;
        bool hit;
        float t;
    };
    // A ray hits when its intervals on the three axes overlap. In the last row x is inside from 1
    // to 2 but z only from 2.1 to 3.1, so it misses. A start inside the box gives 0, not a
    // negative distance.
    const Case cases[] = {
        {"starts inside", {0.5f, 0.5f, 0.5f}, {1, 0, 0}, true, 0.f},
        {"starts on a face", {1, 0.5f, 0.5f}, {1, 0, 0}, true, 0.f},
        {"enters through x", {-2, 0.5f, 0.5f}, {1, 0, 0}, true, 2.f},
        {"enters through z, unnormalised", {0.5f, 0.5f, 3}, {0, 0, -4}, true, 0.5f},
        {"touches an edge", {-1, 0.5f, 2}, {1, 0, -1}, true, 1.f},
        {"points away", {-2, 0.5f, 0.5f}, {-1, 0, 0}, false, 0.f},
        {"outside, parallel", {-2, 1.5f, 0.5f}, {1, 0, 0}, false, 0.f},
        {"misses past an edge", {-1, 0.5f, 3.1f}, {1, 0, -1}, false, 0.f},
    };
    for (const Case& c : cases) {
        // A value no case expects, so a result of 0 has to be written by the call.
        float t = -7.f;
        EXPECT_EQ(MeshRayTracer::IntersectRayAABB(c.start, c.dir, lo, hi, t), c.hit) << c.name;
        if (c.hit) {
            EXPECT_EQ(t, c.t) << c.name;
        }
    }
}

TEST(MeshRayTracer, TraceMatchesReferenceTraversalAndSlowTrace) {
    std::mt19937 rng(99);
    RayGen rays{rng};
    for (int round = 0; round < 60; ++round) {
        // Soups and sheets alternate: soups give trees without ties, sheets bring shared edges and
        // duplicates.
        const bool sheet = round % 2 == 1;
        const Mesh m =
            sheet ? cutting_test::RandomSheet(rng, std::uniform_int_distribution<int>(1, 14)(rng))
                  : cutting_test::RandomSoup(rng, std::uniform_int_distribution<int>(0, 300)(rng));
        const MeshRayTracer tracer(m.vertices, m.indices);
        for (int i = 0; i < 300; ++i) {
            Vec3 start, dir;
            rays(start, dir);
            const bool aimedAtVertex = sheet && i % 3 == 0;
            if (aimedAtVertex) {
                // Straight down onto a vertex: shared edges and duplicated
                // triangles give equal distances.
                const Vec3& v = m.vertices[std::uniform_int_distribution<size_t>(
                    0, m.vertices.size() - 1)(rng)];
                // Heights stay within 0.5 of zero, so 0.7 is above the whole sheet.
                start = Vec3(v.x, v.y, 0.7f);
                dir = Vec3(0, 0, -1);
            }
            const std::string what = "round " + std::to_string(round) + " ray " + std::to_string(i);
            const MeshRay fast = tracer.TraceRay(start, dir);
            // Same nodes and same visiting order, so even ties must resolve to the same face.
            ExpectSameRay(fast, RefTrace(tracer, start, dir), what);

            const MeshRay slow = tracer.TraceRaySlow(start, dir);
            ASSERT_EQ(fast.hit, slow.hit) << what;
            // The two miss records differ in their unused fields, so they must not reach the
            // comparison below.
            if (!fast.hit) continue;
            if (sheet) {
                // Where a ray meets a shared vertex or edge, the triangles
                // there each round their distance their own way, and the tree
                // may skip a box whose entry lies an ulp beyond the first.
                EXPECT_NEAR(fast.distance, slow.distance, 1e-5f) << what;
            } else {
                ExpectSameRay(fast, slow, what);  // a soup has no shared points
            }
        }
    }
}

TEST(MeshRayTracer, DegenerateInputsBuildAndTrace) {
    // Every triangle the same point: no split is better than another, so the
    // tree is a chain; it must still build and trace without recursion limits.
    Mesh points;
    for (int f = 0; f < 1000; ++f)
        points.AddTriangle(Vec3(1.f), Vec3(1.f), Vec3(1.f));
    const MeshRayTracer chain(points.vertices, points.indices);
    EXPECT_EQ(chain.LeafNodes() * 2 - 1, static_cast<int>(chain.Nodes().size()));
    // By the reference's cost formula a zero area times 1 / 0 is NaN, so no cut is accepted and
    // each split takes off a single face. That gives a depth far beyond that of a balanced tree,
    // which for 1000 faces would be around ten.
    EXPECT_GT(chain.MaxDepth(), 64);
    // The ray runs straight through the point (1, 1, 1), yet triangles without area give no hit.
    EXPECT_FALSE(chain.TraceRay(Vec3(0.f), Vec3(1.f)).hit);

    // NaN coordinates: no crash, and the NaN triangles are never hit.
    Mesh withNaN = cutting_test::BoxMesh(Vec3(0.f), Vec3(1.f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int f = 0; f < 10; ++f)
        withNaN.AddTriangle(Vec3(nan, 0, 0), Vec3(0, nan, 0), Vec3(1, 1, 1));
    const MeshRayTracer tracer(withNaN.vertices, withNaN.indices);
    const MeshRay r = tracer.TraceRay(Vec3(0.5f, 0.5f, -1.f), Vec3(0, 0, 1));
    EXPECT_TRUE(r.hit);
    EXPECT_EQ(r.distance, 1.f);
    // The box supplies faces 0 to 11. The ray meets the middle of a side, on the diagonal shared
    // by two triangles, so the test asks for one of the box's faces and not for a particular one.
    EXPECT_LT(r.faceIndex, 12);
}

TEST(MeshRayTracer, BadVertexIndicesAreSkippedAndLogged) {
    Mesh m = cutting_test::BoxMesh(Vec3(0.f), Vec3(1.f));
    // The box has 8 vertices, so 99 is past the end and -1 below the start.
    m.AddTriangle(0, 1, 99);
    m.AddTriangle(-1, 2, 3);
    std::vector<std::string> errors;
    // The listener must be in place before the tracer is built, as the error is logged during
    // construction. It captures a local by reference and is removed right afterwards.
    const int listener =
        platform::Log::AddListener([&](platform::LogLevel level, std::string_view msg) {
            if (level == platform::LogLevel::Error) errors.emplace_back(msg);
        });
    const MeshRayTracer tracer(m.vertices, m.indices);
    platform::Log::RemoveListener(listener);

    // Bad triangles keep their place in the numbering, so a reported face index still matches the
    // index list. Both are covered by a single log entry.
    EXPECT_EQ(tracer.NumFaces(), 14);
    EXPECT_EQ(tracer.InvalidFaces(), 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("MeshRayTracer"), std::string::npos);
    EXPECT_EQ(tracer.FaceBounds()[12], Box3::Empty());
    EXPECT_EQ(tracer.Nodes()[0].Bounds, Box3(0.f, 1.f));  // bad triangles add nothing
    // Starting three steps before the centre sends each ray through the middle of the box. The
    // first two enter on a diagonal shared by two triangles, so distances are compared and face
    // indices are not.
    for (const Vec3& dir : {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0.3f, 0.4f, 0.5f)}) {
        const MeshRay fast = tracer.TraceRay(Vec3(0.5f) - dir * 3.f, dir);
        const MeshRay slow = tracer.TraceRaySlow(Vec3(0.5f) - dir * 3.f, dir);
        EXPECT_TRUE(fast.hit);
        EXPECT_LT(fast.faceIndex, 12);
        EXPECT_EQ(fast.distance, slow.distance);
    }
}

}  // namespace
}  // namespace Gameplay::CuttingSystem
