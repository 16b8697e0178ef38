#include "cutting/MeshVoxelizer.h"

#include "cutting/GeometryTestMeshes.h"
#include "cutting/MeshRayTracer.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Gameplay::CuttingSystem {
namespace {

using cutting_test::AddBox;
using cutting_test::BoxMesh;
using cutting_test::Mesh;

// The x-y occupancy of layer z as rows of '#' and '.', top row = highest y.
std::string Layer(const MeshVoxelizer& v, int z = 0) {
    std::string out;
    for (int y = v.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < v.Width(); ++x)
            out += v.Voxel(x, y, z) ? '#' : '.';
        out += '\n';
    }
    return out;
}

std::string Column(const MeshVoxelizer& v, int x = 0, int y = 0) {
    std::string out;
    for (int z = 0; z < v.Depth(); ++z)
        out += v.Voxel(x, y, z) ? '#' : '.';
    return out;
}

std::vector<Box3> TreeBoxes(const Mesh& m) {
    return MeshRayTracer(m.vertices, m.indices).GetBounds(-1);
}

Box3 BoundsOf(const Mesh& m) {
    Box3 b = Box3::Empty();
    for (const Vec3& p : m.vertices) {
        b.Min = glm::min(b.Min, p);
        b.Max = glm::max(b.Max, p);
    }
    return b;
}

TEST(MeshVoxelizer, ClosedBoxFillsEveryCell) {
    struct Case {
        const char* name;
        Vec3 hi;
        int w, h, d;
    };
    const Case cases[] = {
        {"one layer", {4, 3, 1}, 4, 3, 1},
        // Column centres on the diagonals shared by the two triangles of the
        // top and bottom faces: one crossing each, not two.
        {"through shared edges", {2, 2, 0.5f}, 2, 2, 1},
        {"several layers", {2, 2, 4}, 2, 2, 4},
    };
    for (const Case& c : cases) {
        const Mesh m = BoxMesh(Vec3(0.f), c.hi);
        MeshVoxelizer v(c.w, c.h, c.d);
        v.Voxelize(m.vertices, m.indices, BoundsOf(m));
        EXPECT_EQ(v.Count(), c.w * c.h * c.d) << c.name;
        for (int32_t cell : v.Voxels())
            EXPECT_EQ(cell, 1) << c.name;
        EXPECT_EQ(v.Bounds(), TreeBoxes(m)) << c.name;
    }

    // The bottom face is the entry, hit at distance 0 from the column start.
    const Mesh m = BoxMesh(Vec3(0.f), Vec3(4, 3, 1));
    const MeshRayTracer tracer(m.vertices, m.indices);
    const MeshRay entry = tracer.TraceRay(Vec3(0.5f, 0.5f, 0.f), Vec3(0, 0, 1));
    EXPECT_TRUE(entry.hit);
    EXPECT_EQ(entry.distance, 0.f);
}

TEST(MeshVoxelizer, HolesAndEmptyColumnsStayEmpty) {
    // A frame: four closed bars around a 3x3 hole, inside bounds one cell
    // wider on the left, so that column meets nothing at all.
    Mesh frame;
    AddBox(frame, Vec3(0, 0, 0), Vec3(5, 1, 1));
    AddBox(frame, Vec3(0, 4, 0), Vec3(5, 5, 1));
    AddBox(frame, Vec3(0, 1, 0), Vec3(1, 4, 1));
    AddBox(frame, Vec3(4, 1, 0), Vec3(5, 4, 1));
    MeshVoxelizer v(6, 5, 1);
    v.Voxelize(frame.vertices, frame.indices, Box3(Vec3(-1, 0, 0), Vec3(5, 5, 1)));
    EXPECT_EQ(Layer(v),
              ".#####\n"
              ".#...#\n"
              ".#...#\n"
              ".#...#\n"
              ".#####\n");
    EXPECT_EQ(v.Count(), 16);
}

TEST(MeshVoxelizer, StretchesFillFromStartCellToEndCell) {
    // One column, bounds z in [0, depth]: cell k holds z in [k, k + 1).
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> boxes;  // z ranges of closed boxes
        int depth;
        const char* column;
        int count;
    };
    const Case cases[] = {
        {"inside one cell", {{1.5f, 1.75f}}, 4, ".#..", 1},
        {"across cells", {{1.5f, 2.5f}}, 4, ".##.", 2},
        {"end clamped to the last layer", {{0.5f, 10.f}}, 4, "####", 4},
        {"start above the box writes nothing", {{5.f, 6.f}}, 4, "....", 0},
        {"entry, exit, entry, exit", {{0.f, 0.5f}, {2.5f, 2.75f}}, 4, "#.#.", 2},
        {"a cell written twice counts twice", {{0.f, 0.25f}, {0.5f, 0.75f}}, 2, "#.", 2},
    };
    for (const Case& c : cases) {
        Mesh m;
        for (const auto& [z0, z1] : c.boxes)
            AddBox(m, Vec3(0, 0, z0), Vec3(1, 1, z1));
        MeshVoxelizer v(1, 1, c.depth);
        v.Voxelize(m.vertices, m.indices, Box3(Vec3(0.f), Vec3(1, 1, static_cast<float>(c.depth))));
        EXPECT_EQ(Column(v), c.column) << c.name;
        EXPECT_EQ(v.Count(), c.count) << c.name;
    }
}

TEST(MeshVoxelizer, OpenEmptyAndDegenerateMeshes) {
    const Box3 bounds(Vec3(0.f), Vec3(2, 2, 1));
    struct Case {
        const char* name;
        Mesh mesh;
        const char* layer;
    };
    Mesh noTop = BoxMesh(Vec3(0.f), Vec3(2, 2, 1));
    noTop.indices.erase(noTop.indices.begin() + 6, noTop.indices.begin() + 12);  // z = max face
    Mesh sheet;
    sheet.AddTriangle(Vec3(0, 0, 0.5f), Vec3(2, 0, 0.5f), Vec3(2, 2, 0.5f));
    sheet.AddTriangle(Vec3(0, 0, 0.5f), Vec3(2, 2, 0.5f), Vec3(0, 2, 0.5f));
    Mesh withDegenerate = BoxMesh(Vec3(0.f), Vec3(2, 2, 1));
    withDegenerate.AddTriangle(Vec3(0, 0, 0.5f), Vec3(1, 1, 0.5f), Vec3(2, 2, 0.5f));
    withDegenerate.AddTriangle(Vec3(1.5f, 0.5f, 0.2f), Vec3(1.5f, 0.5f, 0.2f),
                               Vec3(1.5f, 0.5f, 0.2f));

    const Case cases[] = {
        {"no triangles", Mesh{}, "..\n..\n"},
        // The last entry has no exit: that stretch stays empty.
        {"box without its top", noTop, "..\n..\n"},
        {"single sheet", sheet, "..\n..\n"},
        {"box plus degenerate triangles", withDegenerate, "##\n##\n"},
    };
    for (const Case& c : cases) {
        MeshVoxelizer v(2, 2, 1);
        v.Voxelize(c.mesh.vertices, c.mesh.indices, bounds);
        EXPECT_EQ(Layer(v), c.layer) << c.name;
        EXPECT_EQ(v.Count(), c.layer[0] == '#' ? 4 : 0) << c.name;
        EXPECT_EQ(v.Bounds(), TreeBoxes(c.mesh)) << c.name;
    }
}

TEST(MeshVoxelizer, WidthZeroWritesNothingButFillsBounds) {
    const Mesh m = BoxMesh(Vec3(0.f), Vec3(1.f));
    for (const auto& [w, h] : {std::pair{0, 3}, std::pair{3, 0}}) {
        MeshVoxelizer v(w, h, 1);
        v.Voxelize(m.vertices, m.indices, BoundsOf(m));
        EXPECT_EQ(v.Count(), 0);
        EXPECT_TRUE(v.Voxels().empty());
        EXPECT_EQ(v.Bounds(), TreeBoxes(m));
    }
}

TEST(MeshVoxelizer, SecondVoxelizeClearsCellsAndAddsToCount) {
    MeshVoxelizer v(4, 4, 1);
    const Mesh big = BoxMesh(Vec3(0.f), Vec3(4, 4, 1));
    v.Voxelize(big.vertices, big.indices, BoundsOf(big));
    EXPECT_EQ(v.Count(), 16);

    const Mesh small = BoxMesh(Vec3(1, 1, 0), Vec3(3, 2, 1));
    v.Voxelize(small.vertices, small.indices, BoundsOf(big));
    EXPECT_EQ(Layer(v),
              "....\n"
              "....\n"
              ".##.\n"
              "....\n");
    EXPECT_EQ(v.Count(), 18);
    EXPECT_EQ(v.Bounds(), TreeBoxes(small));
}

TEST(MeshVoxelizer, EveryColumnEndsForFlatOrDistantBoxes) {
    struct Case {
        const char* name;
        float z0, z1;  // z range of the box mesh
        Box3 bounds;   // x-y over [0, 3]
        int depth;
        int32_t filled;  // 1 or 0 for every cell
    };
    const Case cases[] = {
        // Far from the origin relative to the thickness, 1e-7 of the depth
        // is below the float spacing at the hit: the start must still move.
        {"thin slab at z = 0.3", 0.3f, 0.4f, Box3(Vec3(0, 0, 0.3f), Vec3(3, 3, 0.4f)), 1, 1},
        {"slab at z = 10", 10.f, 10.5f, Box3(Vec3(0, 0, 10.f), Vec3(3, 3, 10.5f)), 2, 1},
        {"slab at z = -20", -20.f, -19.9f, Box3(Vec3(0, 0, -20.f), Vec3(3, 3, -19.9f)), 1, 1},
        // No extent (or a negative one) along z: nothing to walk.
        {"flat bounds", 0.f, 0.f, Box3(Vec3(0, 0, 0), Vec3(3, 3, 0)), 1, 0},
        {"flat bounds around a slab", 0.f, 1.f, Box3(Vec3(0, 0, 0.5f), Vec3(3, 3, 0.5f)), 1, 0},
        {"inverted z", 0.f, 1.f, Box3(Vec3(0, 0, 1), Vec3(3, 3, 0)), 1, 0},
    };
    for (const Case& c : cases) {
        const Mesh m = BoxMesh(Vec3(0, 0, c.z0), Vec3(3, 3, c.z1));
        MeshVoxelizer v(3, 3, c.depth);
        v.Voxelize(m.vertices, m.indices, c.bounds);
        for (int32_t cell : v.Voxels())
            EXPECT_EQ(cell, c.filled) << c.name;
        EXPECT_EQ(v.Count(), c.filled ? 9 * c.depth : 0) << c.name;
        EXPECT_FALSE(v.Bounds().empty()) << c.name;
    }
}

TEST(MeshVoxelizer, NegativeSizesAndOutOfRangeReads) {
    std::vector<std::string> errors;
    const int listener =
        platform::Log::AddListener([&](platform::LogLevel level, std::string_view msg) {
            if (level == platform::LogLevel::Error) errors.emplace_back(msg);
        });
    MeshVoxelizer v(-2, 3, 1);
    platform::Log::RemoveListener(listener);
    EXPECT_EQ(v.Width(), 0);
    EXPECT_EQ(v.Height(), 3);
    EXPECT_EQ(errors.size(), 1u);

    MeshVoxelizer ok(2, 2, 1);
    const Mesh m = BoxMesh(Vec3(0.f), Vec3(2, 2, 1));
    ok.Voxelize(m.vertices, m.indices, BoundsOf(m));
    EXPECT_EQ(ok.Voxel(1, 1, 0), 1);
    EXPECT_EQ(ok.Voxel(2, 0, 0), 0);
    EXPECT_EQ(ok.Voxel(0, -1, 0), 0);
    EXPECT_EQ(ok.Voxel(0, 0, 1), 0);
}

}  // namespace
}  // namespace Gameplay::CuttingSystem
