// Primitive meshes are closed, wound outwards (the side the renderer keeps)
// and have normals that agree; bad index data never reaches the renderer.
#include <map>

#include "EngineFixture.h"
#include "platform/render/Mesh.h"

using namespace platform;

namespace {

// Verifies mesh data by geometry rather than against stored lists. For each primitive it walks the
// triangles once, collecting directed edges and adding up a signed volume, and then uses the edges
// to prove the surface closed and the volume's sign to prove the winding. Other tests cover the
// side a quad faces, the rejection of bad arrays, and the version number that rises with an edit.
TEST(MeshTest, PrimitivesAreClosedAndWoundOutwards) {
    struct Case {
        const char* name;
        MeshPtr mesh;
        Vec3 size;
    } cases[] = {
        {"cube", Mesh::Cube(), {1, 1, 1}},
        {"sphere", Mesh::Sphere(), {1, 1, 1}},
        {"cylinder", Mesh::Cylinder(), {1, 2, 1}},
        {"box", Mesh::CreateCube({2, 0.5f, 3}), {2, 0.5f, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& v = c.mesh->vertices();
        const auto& t = c.mesh->triangles();
        ASSERT_EQ(t.size() % 3, 0u);
        // Closed: every edge (by position) used once in each direction.
        const auto key = [&](int32_t i) {
            // Corners are stored several times where normals or texture coordinates differ, so
            // vertices are matched by position, rounded to a ten-thousandth of a unit, and not by
            // index.
            const Vec3 p = glm::round(v[i] * 1e4f);
            return std::tuple<int, int, int>(int(p.x), int(p.y), int(p.z));
        };
        std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
        double volume = 0;
        for (size_t i = 0; i < t.size(); i += 3) {
            const Vec3 a = v[t[i]], b = v[t[i + 1]], cc = v[t[i + 2]];
            // Signed volume of the tetrahedron from the origin to this triangle. Over a closed
            // mesh the parts outside cancel, leaving the enclosed volume, positive only when the
            // faces wind outwards.
            volume += glm::dot(a, glm::cross(b, cc)) / 6.0;
            const Vec3 face = glm::cross(b - a, cc - a);
            // A triangle squeezed to a line has no direction to compare a normal with, and its
            // edges bound no area.
            if (glm::length(face) < 1e-9f) continue;  // sphere poles
            for (int k = 0; k < 3; ++k) {
                ++edges[{key(t[i + k]), key(t[i + (k + 1) % 3])}];
                // Stored normals point the way the winding does.
                EXPECT_GT(glm::dot(face, c.mesh->normals()[t[i + k]]), 0);
            }
        }
        for (const auto& [e, n] : edges) {
            const auto back = edges.find({e.second, e.first});
            ASSERT_NE(back, edges.end()) << "open edge";
            EXPECT_EQ(n, back->second);
        }
        EXPECT_GT(volume, 0) << "wound inwards";
        EXPECT_NEAR(c.mesh->bounds().Size().x, c.size.x, 1e-4f);
        EXPECT_NEAR(c.mesh->bounds().Size().y, c.size.y, 1e-4f);
        EXPECT_NEAR(c.mesh->bounds().Size().z, c.size.z, 1e-4f);
        EXPECT_EQ(c.mesh->uv().size(), v.size());
    }
}

TEST(MeshTest, QuadFacesACameraLookingAlongZ) {
    const MeshPtr q = Mesh::Quad();
    const auto& v = q->vertices();
    const auto& t = q->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        // The camera looks towards +z, so a face turned to it has a normal pointing to -z.
        const Vec3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        EXPECT_LT(n.z, 0);
    }
}

TEST(MeshTest, BadTrianglesAreDroppedAndReported) {
    LogCapture log;
    Mesh m("bad");
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Read in threes with three vertices present: (0, 1, 2) is kept, (0, 1, 7) is out of range,
    // (-1, 1, 2) is negative, and the trailing 0, 2 is incomplete.
    m.SetTriangles({0, 1, 2, 0, 1, 7, -1, 1, 2, 0, 2});
    EXPECT_EQ(m.triangles(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(log.Contains("dropped 2 triangles"));
    EXPECT_TRUE(log.Contains("partial triangle"));
    // Arrays of the wrong length are refused rather than read past.
    m.SetNormals({{0, 0, 1}});
    EXPECT_TRUE(m.normals().empty());
    m.RecalculateNormals();
    ASSERT_EQ(m.normals().size(), 3u);
    EXPECT_NEAR(m.normals()[0].z, 1, 1e-6f);  // cross((1,0,0), (0,1,0)) = +z
}

TEST(MeshTest, EditsMoveTheVersionOn) {
    auto m = Mesh::CreateCube();
    const uint64_t v0 = m->version();
    // Even setting identical vertices counts as an edit: the version tells that data was set, not
    // that it differs.
    m->SetVertices(m->vertices());
    EXPECT_GT(m->version(), v0);
    m->RecalculateBounds();
    EXPECT_NEAR(m->bounds().extents.x, 0.5f, 1e-6f);
}

}  // namespace
