#pragma once
// Bounding-box tree over the triangles of a mesh, and the first hit of a ray.
//
// The tree is built once by the constructor (surface-area heuristic, two
// children per inner node, leaves of at most 6 triangles) and only read
// afterwards, so one tracer may be traced from several threads at once. It
// refers to the caller's vertex and index lists, which must outlive it and
// must not change while it is used.
//
// Storage is flat: nodes sit in one array, numbered depth first two at a time
// (root 0; the first child's subtree before the second's), and the triangles
// of a leaf are a contiguous range of Faces(). Per-triangle data for the hit
// test is precomputed in leaf order.
//
// A triangle with an index outside the vertex list (or a negative one) is
// kept in the tree but cannot be hit and adds nothing to any box; the
// constructor logs one error line for the mesh. Degenerate triangles (zero
// area) and rays parallel to a triangle never hit it.
#include "cutting/Box3.h"
#include "cutting/MeshRay.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Gameplay::CuttingSystem {

using platform::Vec3;

// One tree node. A leaf's triangles are FacesOf(node) on its tracer.
struct AABBNode {
    Box3 Bounds;             // around every vertex of every triangle under the node
    int32_t Level = 0;       // depth; the root is 0
    int32_t Children = 0;    // inner node: first child; the second is Children + 1
    int32_t FaceStart = 0;   // leaf: first entry of its range in the tracer's Faces()
    int32_t FaceCount = -1;  // leaf: number of triangles; -1 for inner nodes

    bool IsLeaf() const { return FaceCount >= 0; }
};

// Orders triangle indices by their centroid coordinate on one axis. NaN
// centroids (and triangles whose indices are out of range, which count as
// NaN) come first and equal each other, so the order is total.
class FaceSorter {
public:
    FaceSorter(int32_t axis, std::span<const int32_t> indices, std::span<const Vec3> vertices)
        : Axis(axis), Indices(indices), Vertices(vertices) {}

    // (a + b + c) / 3 on Axis, or NaN when the triangle has a bad index.
    float Key(int32_t face) const;
    // -1, 0 or 1, smaller centroid first.
    int Compare(int32_t i0, int32_t i1) const;
    bool operator()(int32_t i0, int32_t i1) const { return Compare(i0, i1) < 0; }

    // The same total order on keys.
    static bool KeyLess(float a, float b);

    int32_t Axis;  // 0 = x, 1 = y, 2 = z
    std::span<const int32_t> Indices;
    std::span<const Vec3> Vertices;
};

class MeshRayTracer {
public:
    MeshRayTracer(const std::vector<Vec3>& vertices, const std::vector<int32_t>& indices);
    // The tracer keeps references: temporaries would dangle.
    MeshRayTracer(std::vector<Vec3>&&, const std::vector<int32_t>&) = delete;
    MeshRayTracer(const std::vector<Vec3>&, std::vector<int32_t>&&) = delete;
    MeshRayTracer(std::vector<Vec3>&&, std::vector<int32_t>&&) = delete;

    // Closest hit through the tree. On a miss: hit false, distance +inf and
    // every other field 0. On equal distances the triangle tested first in
    // the traversal (nearer child first, ties to the first child; a leaf in
    // its face order) is kept.
    MeshRay TraceRay(const Vec3& start, const Vec3& dir) const;
    // Closest hit testing every triangle in index order; equal distances keep
    // the lower index. On a miss: hit false, faceIndex 0 and +inf in u, v, w,
    // faceSign and distance.
    MeshRay TraceRaySlow(const Vec3& start, const Vec3& dir) const;

    // Bounds of every node at `level` in node order; -1 gives all nodes.
    std::vector<Box3> GetBounds(int32_t level) const;

    int32_t MaxDepth() const { return maxDepth_; }  // levels; a single leaf is 1
    int32_t LeafNodes() const { return leafNodes_; }
    int32_t InnerNodes() const { return innerNodes_; }
    int32_t NumFaces() const { return numFaces_; }
    float AvgFacesPerLeaf() const {
        return static_cast<float>(faces_.size()) / static_cast<float>(leafNodes_);
    }
    // Triangles that have an index outside the vertex list.
    int32_t InvalidFaces() const { return invalidFaces_; }

    const std::vector<Vec3>& Vertices() const { return *vertices_; }
    const std::vector<int32_t>& Indices() const { return *indices_; }
    const std::vector<AABBNode>& Nodes() const { return nodes_; }
    // The face order of the build; leaves are contiguous ranges of it.
    std::span<const int32_t> Faces() const { return faces_; }
    // Box of each triangle, by triangle index (empty box for a bad triangle).
    const std::vector<Box3>& FaceBounds() const { return faceBounds_; }
    // A leaf's triangles in its test order; empty for an inner node.
    std::span<const int32_t> FacesOf(const AABBNode& node) const;

    // Two-sided ray/triangle test, bounds inclusive (t = 0, v = 0, v = 1,
    // w = 0 and v + w = 1 hit); no upper bound on t. sign = -(dir . n).
    static bool IntersectRayTriTwoSided(const Vec3& p, const Vec3& dir, const Vec3& a,
                                        const Vec3& b, const Vec3& c, float& t, float& u, float& v,
                                        float& w, float& sign);
    // Slab test with candidate planes: entry distance, 0 when the start is
    // inside (bounds included).
    static bool IntersectRayAABB(const Vec3& start, const Vec3& dir, const Vec3& min,
                                 const Vec3& max, float& t);

private:
    // Hit-test data of up to four triangles of one leaf, lane by lane, in
    // the leaf's order. Unused lanes hold NaN, which never hits.
    struct alignas(16) TriBatch {
        float a[3][4];
        float e1[3][4];  // b - a
        float e2[3][4];  // c - a
        float n[3][4];   // e1 x e2
        int32_t face[4];
    };
    // Traversal copy of an inner node, one cache line: `box` holds min of
    // child 0, min of child 1, max of child 0, max of child 1, three floats
    // each, then a 0; each is read as four lanes, the fourth ignored. A child
    // reference >= 0 is an inner node's index in traceNodes_; a leaf is
    // -1 - (2 * first batch + batch count - 1).
    struct alignas(64) TraceNode {
        float box[13];
        int32_t child[2];
        int32_t pad;
    };

    void Build();
    Box3 CalculateFaceBounds(int32_t face) const;
    bool FaceValid(int32_t face) const;

    const std::vector<Vec3>* vertices_;
    const std::vector<int32_t>* indices_;
    int32_t numFaces_ = 0;
    int32_t maxDepth_ = 0;
    int32_t leafNodes_ = 0;
    int32_t innerNodes_ = 0;
    int32_t invalidFaces_ = 0;
    std::vector<AABBNode> nodes_;
    std::vector<int32_t> faces_;
    std::vector<Box3> faceBounds_;
    std::vector<uint8_t> faceValid_;
    std::vector<TraceNode> traceNodes_;
    int32_t rootRef_ = 0;  // reference of the root, as in TraceNode::child
    std::vector<TriBatch> batches_;
};

}  // namespace Gameplay::CuttingSystem
