#pragma once
// Small meshes for the ray tracer and voxelizer tests.
#include "platform/core/Math.h"

#include <cstdint>
#include <random>
#include <vector>

namespace cutting_test {

using platform::Vec3;

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<int32_t> indices;

    int32_t AddVertex(const Vec3& v) {
        vertices.push_back(v);
        return static_cast<int32_t>(vertices.size()) - 1;
    }
    void AddTriangle(int32_t a, int32_t b, int32_t c) { indices.insert(indices.end(), {a, b, c}); }
    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
        AddTriangle(AddVertex(a), AddVertex(b), AddVertex(c));
    }
    int32_t NumFaces() const { return static_cast<int32_t>(indices.size() / 3); }
};

// Closed box, 8 shared corners, 12 triangles; each face is split along the
// diagonal from its first to its third corner.
inline void AddBox(Mesh& m, const Vec3& lo, const Vec3& hi) {
    const int32_t base = static_cast<int32_t>(m.vertices.size());
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back(Vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z));
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        m.AddTriangle(base + q[0], base + q[1], base + q[2]);
        m.AddTriangle(base + q[0], base + q[2], base + q[3]);
    }
}

inline Mesh BoxMesh(const Vec3& lo, const Vec3& hi) {
    Mesh m;
    AddBox(m, lo, hi);
    return m;
}

// Unconnected triangles of random size and position in [-1, 1]^3.
inline Mesh RandomSoup(std::mt19937& rng, int faces) {
    std::uniform_real_distribution<float> pos(-1.f, 1.f);
    std::uniform_real_distribution<float> edge(-0.4f, 0.4f);
    Mesh m;
    for (int f = 0; f < faces; ++f) {
        const Vec3 a(pos(rng), pos(rng), pos(rng));
        m.AddTriangle(a, a + Vec3(edge(rng), edge(rng), edge(rng)),
                      a + Vec3(edge(rng), edge(rng), edge(rng)));
    }
    return m;
}

// Height field over [-1, 1]^2 with shared vertices, some flat cells and a
// few duplicated triangles, so that rays meet shared edges and exact ties.
inline Mesh RandomSheet(std::mt19937& rng, int cells) {
    std::uniform_real_distribution<float> height(-0.5f, 0.5f);
    std::uniform_int_distribution<int> coin(0, 3);
    Mesh m;
    const int n = cells + 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float h = coin(rng) == 0 ? 0.f : height(rng);
            m.AddVertex(Vec3(-1.f + 2.f * i / cells, -1.f + 2.f * j / cells, h));
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const int32_t a = j * n + i, b = a + 1, c = a + n + 1, d = a + n;
            m.AddTriangle(a, b, c);
            m.AddTriangle(a, c, d);
            if (coin(rng) == 0) m.AddTriangle(a, c, d);
        }
    return m;
}

}  // namespace cutting_test
