/*
 * Holds triangle geometry in which the vertex count is the reference: normals, uvs and triangle
 * indices are checked against it, so vertices are set first. The second half generates primitives
 * through a local Builder, which gathers vertices, corrects the winding and hands its arrays to a
 * new Mesh in that order. The Create functions return a fresh mesh on each call, while Cube, Quad,
 * Sphere and Cylinder share one.
 */
#include "platform/render/Mesh.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/render/Assets.h"

namespace platform {

std::shared_ptr<Mesh> Mesh::FindAsset(const std::string& name) {
    return Assets::FindMesh(name);
}

void Mesh::SetVertices(std::vector<Vec3> v) {
    vertices_ = std::move(v);
    // Normals and uvs are dropped only when their count no longer fits. With an equal count the
    // old ones stay, so after moving points call RecalculateNormals if the shading should follow.
    // Bounds and triangles are not touched here.
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (uv_.size() != vertices_.size()) uv_.clear();
    MarkChanged();
}

void Mesh::SetNormals(std::vector<Vec3> n) {
    if (!n.empty() && n.size() != vertices_.size()) {
        Log::Error("Mesh \"" + name_ + "\": " + std::to_string(n.size()) + " normals for " +
                   std::to_string(vertices_.size()) + " vertices; normals ignored");
        n.clear();
    }
    normals_ = std::move(n);
    MarkChanged();
}

void Mesh::SetUVs(std::vector<Vec2> uv) {
    if (!uv.empty() && uv.size() != vertices_.size()) {
        Log::Error("Mesh \"" + name_ + "\": " + std::to_string(uv.size()) + " uvs for " +
                   std::to_string(vertices_.size()) + " vertices; uvs ignored");
        uv.clear();
    }
    uv_ = std::move(uv);
    MarkChanged();
}

// Keeps only triangles whose three indices lie within the current vertices, so the vertices must
// already be in place. With calculateBounds false the previous bounds remain.
void Mesh::SetTriangles(std::vector<int32_t> t, bool calculateBounds) {
    const auto n = static_cast<int64_t>(vertices_.size());
    size_t dropped = 0, out = 0;
    // Integer division cuts off a partial triangle: 8 indices give 6, and the last two are never
    // read.
    const size_t whole = t.size() / 3 * 3;
    for (size_t i = 0; i < whole; i += 3) {
        const bool ok =
            t[i] >= 0 && t[i] < n && t[i + 1] >= 0 && t[i + 1] < n && t[i + 2] >= 0 && t[i + 2] < n;
        if (!ok) {
            ++dropped;
            continue;
        }
        // Compacts in place. out never passes i, so no unread index is overwritten: if the second
        // of three triangles is bad, the third moves from slots 6-8 to 3-5.
        t[out++] = t[i];
        t[out++] = t[i + 1];
        t[out++] = t[i + 2];
    }
    if (dropped || whole != t.size())
        Log::Error("Mesh \"" + name_ + "\": dropped " + std::to_string(dropped) +
                   " triangles with indices outside its " + std::to_string(n) + " vertices" +
                   (whole != t.size() ? " and a partial triangle" : ""));
    t.resize(out);
    triangles_ = std::move(t);
    if (calculateBounds) RecalculateBounds();
    MarkChanged();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    triangles_.clear();
    bounds_ = {};
    MarkChanged();
}

// Covers every vertex, including those no triangle uses. It does not mark the mesh as changed;
// SetTriangles does that itself afterwards.
void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 mn = vertices_[0], mx = vertices_[0];
    for (const Vec3& v : vertices_) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds_ = Bounds::FromMinMax(mn, mx);
}

// Sums face normals per vertex and normalises the result. Indices are not rechecked, so after
// shrinking the vertex list set the triangles again before calling this. Vertices that share a
// position but not an index are averaged separately, which keeps hard edges hard.
void Mesh::RecalculateNormals() {
    std::vector<Vec3> n(vertices_.size(), Vec3(0));
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const Vec3& a = vertices_[triangles_[i]];
        const Vec3& b = vertices_[triangles_[i + 1]];
        const Vec3& c = vertices_[triangles_[i + 2]];
        // Left unnormalised on purpose, so larger triangles weigh more in the sum.
        const Vec3 f = glm::cross(b - a, c - a);  // length = twice the area
        n[triangles_[i]] += f;
        n[triangles_[i + 1]] += f;
        n[triangles_[i + 2]] += f;
    }
    for (Vec3& v : n) {
        const float l = glm::length(v);
        // A vertex used by no triangle, or whose face normals cancel out, has no direction to
        // normalise and gets straight up.
        v = l > 1e-20f ? v / l : Vec3(0, 1, 0);
    }
    normals_ = std::move(n);
    MarkChanged();
}

// ---- primitives -------------------------------------------------------------

namespace {

struct Builder {
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<int32_t> t;

    int32_t Add(const Vec3& p, const Vec3& nn, const Vec2& tc) {
        v.push_back(p);
        n.push_back(nn);
        uv.push_back(tc);
        return static_cast<int32_t>(v.size() - 1);
    }
    // Emits the triangle wound so its face normal agrees with `outward`.
    void Tri(int32_t a, int32_t b, int32_t c, const Vec3& outward) {
        // For a unit quad facing -z, corners 0, 1, 2 give a cross product of +z; the dot product
        // is -1, so the triangle is stored as 0, 2, 1.
        const Vec3 f = glm::cross(v[b] - v[a], v[c] - v[a]);
        if (glm::dot(f, outward) < 0) std::swap(b, c);
        t.insert(t.end(), {a, b, c});
    }
    // Quad with texture right u and texture up v as seen from outside.
    void Face(const Vec3& c, const Vec3& u, const Vec3& up, const Vec3& normal) {
        const int32_t i0 = Add(c - u - up, normal, {0, 0});
        const int32_t i1 = Add(c + u - up, normal, {1, 0});
        const int32_t i2 = Add(c + u + up, normal, {1, 1});
        const int32_t i3 = Add(c - u + up, normal, {0, 1});
        Tri(i0, i1, i2, normal);
        Tri(i0, i2, i3, normal);
    }
    std::shared_ptr<Mesh> Make(const std::string& name) {
        auto m = std::make_shared<Mesh>(name);
        // Vertices go first because the other setters compare against their count; in another
        // order the normals, uvs and triangles would be rejected. The arrays are moved out, so a
        // Builder makes one mesh.
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(t));
        return m;
    }
};

}  // namespace

std::shared_ptr<Mesh> Mesh::CreateCube(const Vec3& size) {
    const Vec3 h = size * 0.5f;
    Builder b;
    const Vec3 X(h.x, 0, 0), Y(0, h.y, 0), Z(0, 0, h.z);
    // Each face adds its own four corners, 24 in all, because a corner shared between faces could
    // hold only one normal.
    b.Face(-Z, X, Y, {0, 0, -1});
    b.Face(Z, -X, Y, {0, 0, 1});
    b.Face(X, Z, Y, {1, 0, 0});
    b.Face(-X, -Z, Y, {-1, 0, 0});
    b.Face(Y, X, Z, {0, 1, 0});
    b.Face(-Y, X, -Z, {0, -1, 0});
    return b.Make("Cube");
}

std::shared_ptr<Mesh> Mesh::CreateQuad(const Vec2& size) {
    Builder b;
    b.Face(Vec3(0), Vec3(size.x * 0.5f, 0, 0), Vec3(0, size.y * 0.5f, 0), {0, 0, -1});
    return b.Make("Quad");
}

std::shared_ptr<Mesh> Mesh::CreateSphere(int segments, int rings) {
    // Fewer than 3 segments or 2 rings would enclose no volume.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b;
    const float pi = 3.14159265358979f;
    for (int r = 0; r <= rings; ++r) {
        const float phi = pi * static_cast<float>(r) / rings;  // 0 at the top
        // The last column repeats the first position with u = 1, so the texture wraps without
        // running backwards across the seam. With 4 segments and 2 rings this makes 5 * 3 = 15
        // vertices.
        for (int s = 0; s <= segments; ++s) {
            const float th = 2 * pi * static_cast<float>(s) / segments;
            const Vec3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
            b.Add(n * 0.5f, n,
                  {static_cast<float>(s) / segments, 1.f - static_cast<float>(r) / rings});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a and a + 1 lie on the upper ring, c and c + 1 directly below them.
            const int32_t a = r * row + s, c = a + row;
            const Vec3 out = b.n[a] + b.n[a + 1] + b.n[c] + b.n[c + 1];
            // At the poles a whole ring falls on one point, so one triangle of each cell would
            // have no area: the first is skipped in the top row, the second in the bottom row.
            if (r != 0) b.Tri(a, c, a + 1, out);
            if (r != rings - 1) b.Tri(a + 1, c, c + 1, out);
        }
    return b.Make("Sphere");
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const float pi = 3.14159265358979f;
    // Side: split from the caps so the rim stays a hard edge.
    for (int s = 0; s <= segments; ++s) {
        const float th = 2 * pi * static_cast<float>(s) / segments;
        const Vec3 n(std::cos(th), 0, std::sin(th));
        const float u = static_cast<float>(s) / segments;
        b.Add(n * 0.5f + Vec3(0, -1, 0), n, {u, 0});
        b.Add(n * 0.5f + Vec3(0, 1, 0), n, {u, 1});
    }
    for (int s = 0; s < segments; ++s) {
        // Side vertices come in pairs, bottom at even indices and top at odd ones. For s = 1, a is
        // 2 and the triangles use 2, 3, 4 and 4, 3, 5 before winding is corrected.
        const int32_t a = s * 2;
        const Vec3 out = b.n[a] + b.n[a + 2];
        b.Tri(a, a + 1, a + 2, out);
        b.Tri(a + 2, a + 1, a + 3, out);
    }
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap ? 1.f : -1.f;
        const Vec3 n(0, y, 0);
        const int32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
        // Read after the centre is added and before the rim, so it is the index of the first rim
        // vertex.
        const int32_t first = static_cast<int32_t>(b.v.size());
        for (int s = 0; s <= segments; ++s) {
            const float th = 2 * pi * static_cast<float>(s) / segments;
            b.Add({std::cos(th) * 0.5f, y, std::sin(th) * 0.5f}, n,
                  {0.5f + std::cos(th) * 0.5f, 0.5f + std::sin(th) * 0.5f});
        }
        for (int s = 0; s < segments; ++s)
            b.Tri(centre, first + s, first + s + 1, n);
    }
    return b.Make("Cylinder");
}

// Built on the first call and then shared by all callers, so an edit through the pointer shows
// everywhere. Use CreateCube for a mesh to modify; the three getters below work the same way.
std::shared_ptr<Mesh> Mesh::Cube() {
    static const std::shared_ptr<Mesh> m = CreateCube();
    return m;
}
std::shared_ptr<Mesh> Mesh::Quad() {
    static const std::shared_ptr<Mesh> m = CreateQuad();
    return m;
}
std::shared_ptr<Mesh> Mesh::Sphere() {
    static const std::shared_ptr<Mesh> m = CreateSphere();
    return m;
}
std::shared_ptr<Mesh> Mesh::Cylinder() {
    static const std::shared_ptr<Mesh> m = CreateCylinder();
    return m;
}

}  // namespace platform
