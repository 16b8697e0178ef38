/*
 * Collects triangles in three arrays, with one normal per position and three indices per triangle.
 * Callers give corners in either order plus a facing direction, and the add functions order the
 * indices so that the triangle's cross product points that way. Every triangle gets its own three
 * vertices, which lets neighbouring faces keep different normals. Triangles without area are
 * dropped.
 */
#include "content/MeshData.h"

#include <cmath>

namespace Content {

namespace {

bool HasArea(const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 f = glm::cross(b - a, c - a);
    // The limit grows with the squared side lengths, so the test judges shape and not size: a
    // right angle with legs of 0.001 passes as easily as one with legs of 1.
    const float scale = glm::dot(b - a, b - a) + glm::dot(c - a, c - a);
    return glm::length(f) > 1e-6f * scale;
}

bool Collinear(const Vec3& a, const Vec3& b, const Vec3& c) {
    return !HasArea(a, b, c);
}

}  // namespace

int32_t MeshData::AddVertex(const Vec3& p, const Vec3& n) {
    positions.push_back(p);
    normals.push_back(n);
    return static_cast<int32_t>(positions.size() - 1);
}

void MeshData::AddFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& facing) {
    // Without this, normalizing a zero cross product would divide by zero.
    if (!HasArea(a, b, c)) return;
    Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const bool flip = glm::dot(n, facing) < 0;
    if (flip) n = -n;
    const int32_t ia = AddVertex(a, n), ib = AddVertex(b, n), ic = AddVertex(c, n);
    if (flip)
        indices.insert(indices.end(), {ia, ic, ib});
    else
        indices.insert(indices.end(), {ia, ib, ic});
}

void MeshData::AddSmoothTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& na,
                                 const Vec3& nb, const Vec3& nc, const Vec3& facing) {
    if (!HasArea(a, b, c)) return;
    // Only the sign counts, so facing need not have unit length. The given normals are stored as
    // they are; facing decides the winding alone.
    const bool flip = glm::dot(glm::cross(b - a, c - a), facing) < 0;
    const int32_t ia = AddVertex(a, na), ib = AddVertex(b, nb), ic = AddVertex(c, nc);
    if (flip)
        indices.insert(indices.end(), {ia, ic, ib});
    else
        indices.insert(indices.end(), {ia, ib, ic});
}

void MeshData::AddFlatPolygon(const std::vector<Vec3>& corners, const Vec3& facing) {
    const size_t n = corners.size();
    if (n < 3) return;
    if (n == 3) {
        AddFlatTriangle(corners[0], corners[1], corners[2], facing);
        return;
    }
    // A fan from one corner could lose a zero-area triangle at a straight corner, and the outline
    // edge with it. The fan round the centre keeps every outline edge: five corners give five
    // triangles. It needs the centre to see all edges, as in a convex polygon.
    bool straightCorner = false;
    for (size_t i = 0; i < n; ++i)
        if (Collinear(corners[(i + n - 1) % n], corners[i], corners[(i + 1) % n]))
            straightCorner = true;
    if (n == 4 && !straightCorner) {
        AddFlatTriangle(corners[0], corners[1], corners[2], facing);
        AddFlatTriangle(corners[0], corners[2], corners[3], facing);
        return;
    }
    Vec3 centre(0);
    for (const Vec3& c : corners)
        centre += c;
    centre /= static_cast<float>(n);
    for (size_t i = 0; i < n; ++i)
        AddFlatTriangle(centre, corners[i], corners[(i + 1) % n], facing);
}

void MeshData::Append(const MeshData& other) {
    // Taken before the insert: with 4 vertices already here, the other mesh's index 2 becomes 6.
    const auto base = static_cast<int32_t>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    for (int32_t i : other.indices)
        indices.push_back(base + i);
}

void MeshData::Transform(const platform::Mat4& m) {
    // The inverse transpose keeps normals perpendicular under uneven scaling: with x doubled, a
    // normal along (1,1,0) turns to (0.5,1,0). The matrix must be invertible.
    const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(m)));
    for (Vec3& p : positions)
        p = Vec3(m * platform::Vec4(p, 1));
    for (Vec3& n : normals)
        n = glm::normalize(turn * n);
}

platform::Bounds MeshData::Bounds() const {
    // An empty mesh has no first position to start the minimum and maximum from.
    if (positions.empty()) return {};
    Vec3 mn = positions[0], mx = positions[0];
    for (const Vec3& p : positions) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return platform::Bounds::FromMinMax(mn, mx);
}

std::shared_ptr<platform::Mesh> MeshData::ToMesh(const std::string& name) const {
    auto mesh = std::make_shared<platform::Mesh>(name);
    mesh->SetVertices(positions);
    mesh->SetNormals(normals);
    mesh->SetTriangles(indices);
    return mesh;
}

}  // namespace Content
