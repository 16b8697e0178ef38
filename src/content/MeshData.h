#pragma once
// Triangles being put together by the shape generators, with one normal per
// vertex. Triangles are wound so that cross(b - a, c - a) points out of the
// solid, as the renderer's culling and the voxelizer's hit sides expect
// (clockwise seen from outside in our left-handed world): every Add call takes
// the side a face looks to and fixes the winding to match, so callers cannot
// get it backwards.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace Content {

using platform::Vec2;
using platform::Vec3;

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<int32_t> indices;

    int32_t AddVertex(const Vec3& p, const Vec3& n);
    // A flat triangle facing `facing`; a triangle without area is left out
    // (its edges would pair up with each other and add nothing).
    void AddFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& facing);
    // A triangle with its own vertex normals; the winding follows `facing`.
    void AddSmoothTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& na,
                           const Vec3& nb, const Vec3& nc, const Vec3& facing);
    // A flat convex polygon given in order around its edge (either way round).
    // Corners may lie on a straight edge between others: such polygons are
    // fanned from their centre so no sliver triangle is made.
    void AddFlatPolygon(const std::vector<Vec3>& corners, const Vec3& facing);
    void Append(const MeshData& other);
    // Moves every vertex (normals turn with it; m must not mirror or shear).
    void Transform(const platform::Mat4& m);

    platform::Bounds Bounds() const;
    size_t TriangleCount() const { return indices.size() / 3; }
    std::shared_ptr<platform::Mesh> ToMesh(const std::string& name) const;
};

}  // namespace Content
