/*
 * Checks the voxelizer's cells, count and bounds, first against a slow reference and then against
 * small hand-worked shapes. The reference sends one ray after another up the middle of each column
 * and fills the stretch between an entry and the next exit; it runs once with the brute-force ray
 * query and once with the tree query, and the voxelizer must match both exactly. The later tests
 * build boxes, frames and sheets whose cells can be counted by hand, and print layers or columns
 * as text so that a mismatch can be read. Expected bounds come from a ray tracer built on the same
 * mesh.
 */
#include "cutting/MeshVoxelizer.h"

#include "cutting/GeometryTestMeshes.h"
#include "cutting/MeshRayTracer.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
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

// Lowest layer first, so the leftmost character is z = 0. A cell written twice still shows as one
// '#'; only Count() tells the difference.
std::string Column(const MeshVoxelizer& v, int x = 0, int y = 0) {
    std::string out;
    for (int z = 0; z < v.Depth(); ++z)
        out += v.Voxel(x, y, z) ? '#' : '.';
    return out;
}

std::vector<Box3> TreeBoxes(const Mesh& m) {
    return MeshRayTracer(m.vertices, m.indices).GetBounds(-1);
}

// Uses every vertex, including those no triangle refers to. A mesh without vertices gives back
// Box3::Empty().
Box3 BoundsOf(const Mesh& m) {
    Box3 b = Box3::Empty();
    for (const Vec3& p : m.vertices) {
        b.Min = glm::min(b.Min, p);
        b.Max = glm::max(b.Max, p);
    }
    return b;
}

// The column walk done literally, one ray per step through `trace`
// (MeshRayTracer::TraceRay or TraceRaySlow): the cells and the count.
struct Walked {
    std::vector<int32_t> cells;
    int32_t count = 0;
};

// `trace` takes a start point and returns the nearest hit straight up from it. Hits alternate
// between entry and exit, whichever way the triangle faces, so the result depends on each surface
// being reported once.
template <class Trace>
Walked WalkColumns(int w, int h, int d, const Box3& bounds, Trace&& trace) {
    Walked out;
    // The product is formed in int before the cast, so the three sizes together must stay within
    // int range.
    out.cells.assign(static_cast<size_t>(w * h * d), 0);
    const Vec3 size = bounds.Size();
    const Vec3 unit(size.x / static_cast<float>(w), size.y / static_cast<float>(h),
                    size.z / static_cast<float>(d));
    // Written as a negation so that a NaN depth also returns here, with all cells zero. Only z is
    // tested: a reversed x or y still gets walked.
    if (!(size.z > 0.f)) return out;
    const float step = size.z * 1e-7f;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            // The start lies exactly on the lower bound, so a face in that plane is hit at
            // distance 0. With x bounds 0 to 4 and w = 4, column 0 starts at x = 0.5.
            Vec3 start(bounds.Min.x + static_cast<float>(x) * unit.x + unit.x / 2.f,
                       bounds.Min.y + static_cast<float>(y) * unit.y + unit.y / 2.f, bounds.Min.z);
            bool inside = false;
            // Only a miss ends this loop, so every pass has to leave start.z higher than the hit
            // it just handled.
            for (;;) {
                const MeshRay ray = trace(start);
                if (!ray.hit) break;
                // First and last cell of the stretch from the current start to the hit. With
                // bounds 0 to 4 and d = 4, a stretch from 1.5 to 2.5 gives cells 1 and 2. One from
                // 5 to 6 gives z0 = 5 but z1 is clamped to 3, so nothing is written.
                const float z0 = std::trunc((start.z - bounds.Min.z) / unit.z);
                const float z1 = std::trunc(std::min(
                    (start.z + ray.distance - bounds.Min.z) / unit.z, static_cast<float>(d - 1)));
                // A stretch is written only once its exit has been found. An entry followed by a
                // miss leaves the loop above first, which is why open surfaces fill nothing.
                if (inside && z0 <= z1 && z1 >= 0.f)
                    for (int z = static_cast<int>(std::max(z0, 0.f)); z <= static_cast<int>(z1);
                         ++z) {
                        // z runs fastest, then y, then x. This has to be the order of
                        // MeshVoxelizer::Voxels(), because the two arrays are compared element by
                        // element.
                        out.cells[static_cast<size_t>((x * h + y) * d + z)] = 1;
                        // Counts writes, not distinct cells: two stretches inside the same cell
                        // add 2.
                        ++out.count;
                    }
                inside = !inside;
                const float hitZ = start.z + ray.distance;
                // Lifts the next start off the surface just hit. The sum can round back to hitZ:
                // near z = 10 floats are about 1e-6 apart, while a depth of 0.5 gives a step of
                // only 5e-8. Taking the next larger float then keeps the same hit from repeating
                // forever.
                float next = hitZ + step;
                if (!(next > hitZ))
                    next = std::nextafter(hitZ, std::numeric_limits<float>::infinity());
                start.z = next;
            }
        }
    return out;
}

// A closed ring, flat underneath and wavy on top: columns through the hole,
// past the corners, and leaving at varying heights.
Mesh Ring(int around, int across) {
    Mesh m;
    // Maps side (0 bottom, 1 top), spoke and radial position to a vertex number, wrapping the last
    // spoke to the first. For Ring(24, 5) a spoke has 6 vertices and a side 144, so index(1, 0, 0)
    // is 144 and index(0, 24, 0) is 0.
    auto index = [&](int side, int i, int j) {
        return side * around * (across + 1) + (i % around) * (across + 1) + j;
    };
    // Vertices must be added in this nesting order, side then spoke then radius, or index() would
    // point at the wrong ones.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < around; ++i)
            for (int j = 0; j <= across; ++j) {
                const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(around);
                const float r = 0.35f + 0.65f * static_cast<float>(j) / static_cast<float>(across);
                // The top stays between 0.14 and 0.26, so it never meets the floor at 0 and fits
                // under the 0.26 used as the upper bound in the tests.
                const float z =
                    side == 0 ? 0.f : 0.2f + 0.06f * std::sin(3.f * a) * std::cos(7.f * r);
                m.AddVertex(Vec3(r * std::cos(a), r * std::sin(a), z));
            }
    auto quad = [&m](int a, int b, int c, int d) {
        m.AddTriangle(a, b, c);
        m.AddTriangle(a, c, d);
    };
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < across; ++j) {
            // The floor and the top list their corners in opposite directions, so both face out of
            // the solid.
            quad(index(0, i, j), index(0, i + 1, j), index(0, i + 1, j + 1), index(0, i, j + 1));
            quad(index(1, i, j), index(1, i, j + 1), index(1, i + 1, j + 1), index(1, i + 1, j));
        }
        // Inner and outer walls join the two sides; without them the ring would not be closed.
        quad(index(0, i, 0), index(1, i, 0), index(1, i + 1, 0), index(0, i + 1, 0));
        quad(index(0, i, across), index(0, i + 1, across), index(1, i + 1, across),
             index(1, i, across));
    }
    return m;
}

// Works on its own copy and scales about the origin before shifting. Scaling by 4096 takes a
// height of 0.26 to about 1065, the upper bound used with that scale below.
Mesh Moved(Mesh m, const Vec3& by, float scale = 1.f) {
    for (Vec3& v : m.vertices)
        v = v * scale + by;
    return m;
}

// Each case is solved three ways, and cells must agree exactly, with no tolerance.
TEST(MeshVoxelizer, CellsMatchARayWalkPerColumn) {
    // One generator with a fixed seed feeds the slivers, the soup and the sheets in turn, so an
    // added draw changes every random mesh after it.
    std::mt19937 rng(7);
    // Thin triangles along random directions, some leaning so steeply that
    // seen from above they are slivers a fraction of a column wide.
    Mesh slivers;
    {
        std::uniform_real_distribution<float> pos(-1.f, 1.f);
        // Drawn one by one: the order of a constructor's arguments is up to
        // the compiler, and the mesh must be the same under every one.
        auto point = [&] {
            const float x = pos(rng);
            const float y = pos(rng);
            return Vec3(x, y, pos(rng));
        };
        for (int f = 0; f < 150; ++f) {
            const Vec3 a = point();
            const Vec3 b = point();
            // The third corner sits 0.3 above the middle of the edge a-b and is pushed sideways by
            // only `lean`. Fifty triangles get each of the three values, the smallest being 1e-6.
            const float lean = f % 3 == 0 ? 1e-6f : f % 3 == 1 ? 1e-3f : 0.05f;
            slivers.AddTriangle(a, b, a + (b - a) * 0.5f + Vec3(lean, -lean, 0.3f));
        }
    }
    const Mesh ring = Ring(24, 5);
    Mesh ringWithBadParts = ring;
    // One triangle has a NaN coordinate, and one index triple points far past the 291 vertices
    // present. All three methods must still agree.
    ringWithBadParts.AddTriangle(Vec3(0.5f, 0.f, 0.1f), Vec3(std::nanf(""), 0.f, 0.1f),
                                 Vec3(0.f, 0.5f, 0.1f));
    ringWithBadParts.indices.insert(ringWithBadParts.indices.end(), {0, 1, 100000});
    // The small triangle's area is 5e-41. Its first corner lies at x = y = 0, the centre of the
    // middle column when 3 by 3 columns cover -1.5 to 1.5.
    Mesh tinyOnBox = BoxMesh(Vec3(-1.5f, -1.5f, 0), Vec3(1.5f, 1.5f, 1));
    tinyOnBox.AddTriangle(Vec3(0, 0, 0.5f), Vec3(1e-20f, 0, 0.5f), Vec3(0, 1e-20f, 0.5f));
    const Box3 unitBox(Vec3(-1, -1, -1), Vec3(1, 1, 1));
    const Box3 ringBox(Vec3(-1, -1, 0), Vec3(1, 1, 0.26f));

    struct Case {
        std::string name;
        Mesh mesh;
        Box3 bounds;
        int w, h, d;
    };
    // At 2^31 neighbouring floats are 256 apart, so the ring scaled by 4096 has its x coordinates
    // snapped to a coarse grid, while the columns there are 512 wide.
    std::vector<Case> cases = {
        {"ring", ring, ringBox, 64, 64, 1},
        {"ring, layers", ring, ringBox, 23, 31, 5},
        {"ring, one row", ring, ringBox, 2, 1, 1},
        {"ring, bounds inside the mesh", ring,
         Box3(Vec3(-0.6f, -0.7f, 0.05f), Vec3(0.8f, 0.5f, 0.2f)), 40, 30, 3},
        {"ring, bounds around it", ring, Box3(Vec3(-3, -2, -0.5f), Vec3(2, 4, 1)), 50, 50, 2},
        {"ring far from the origin", Moved(ring, Vec3(2e5f, -7e4f, 300.f)),
         Box3(Vec3(2e5f - 1, -7e4f - 1, 300.f), Vec3(2e5f + 1, -7e4f + 1, 300.26f)), 48, 48, 1},
        {"ring with a NaN corner and a bad index", ringWithBadParts, ringBox, 32, 32, 1},
        {"slivers", slivers, unitBox, 64, 64, 4},
        {"slivers, coarse", slivers, unitBox, 11, 13, 4},
        {"random soup", cutting_test::RandomSoup(rng, 200), unitBox, 37, 41, 3},
        // Beyond what the scatter takes: walked through the tree.
        {"ring at 2^31", Moved(ring, Vec3(2147483648.f, 0, 0), 4096.f),
         Box3(Vec3(2147483648.f - 4096.f, -4096.f, 0), Vec3(2147483648.f + 4096.f, 4096.f, 1065.f)),
         16, 16, 1},
        {"box and a triangle of area below 2^-126 on the middle column", tinyOnBox,
         Box3(Vec3(-1.5f, -1.5f, 0), Vec3(1.5f, 1.5f, 1)), 3, 3, 2},
        {"bounds with x reversed", ring, Box3(Vec3(1, -1, 0), Vec3(-1, 1, 0.26f)), 16, 16, 1},
    };
    // One column per sheet cell puts every centre on a diagonal shared by two
    // triangles (sometimes three, with a duplicate), at heights that are 0
    // in a quarter of the corners.
    for (int cells : {3, 8, 20}) {
        const Mesh sheet = cutting_test::RandomSheet(rng, cells);
        Mesh two = sheet;  // entered through one, left through the other
        const Mesh lower = Moved(sheet, Vec3(0, 0, -0.25f));
        // The lower sheet's vertices are appended after those of the upper one, so its indices
        // shift by the upper sheet's vertex count.
        for (int32_t i : lower.indices)
            two.indices.push_back(i + static_cast<int32_t>(sheet.vertices.size()));
        two.vertices.insert(two.vertices.end(), lower.vertices.begin(), lower.vertices.end());
        cases.push_back({"two sheets " + std::to_string(cells), two, unitBox, cells, cells, 2});
        Mesh slab = sheet;  // the sheet and a floor
        AddBox(slab, Vec3(-1, -1, -0.9f), Vec3(1, 1, -0.6f));
        cases.push_back(
            {"sheet over a slab " + std::to_string(cells), slab, unitBox, 2 * cells, cells, 3});
    }

    for (const Case& c : cases) {
        const MeshRayTracer tracer(c.mesh.vertices, c.mesh.indices);
        // The brute-force query is the reference. If cells match `slow` but not `tree`, the two
        // ray queries disagree with each other, and the voxelizer is not the one that differs.
        const Walked slow = WalkColumns(c.w, c.h, c.d, c.bounds, [&](const Vec3& s) {
            return tracer.TraceRaySlow(s, Vec3(0, 0, 1));
        });
        const Walked tree = WalkColumns(c.w, c.h, c.d, c.bounds, [&](const Vec3& s) {
            return tracer.TraceRay(s, Vec3(0, 0, 1));
        });
        MeshVoxelizer v(c.w, c.h, c.d);
        v.Voxelize(c.mesh.vertices, c.mesh.indices, c.bounds);
        const std::vector<int32_t> cells(v.Voxels().begin(), v.Voxels().end());
        EXPECT_EQ(cells, slow.cells) << c.name;
        EXPECT_EQ(v.Count(), slow.count) << c.name;
        EXPECT_EQ(cells, tree.cells) << c.name;
        EXPECT_GT(slow.count, 0) << c.name;  // the case walks something
    }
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
        // The boxes must equal those of a tracer built on the same mesh, whatever the grid size.
        EXPECT_EQ(v.Bounds(), TreeBoxes(m)) << c.name;
    }

    // The bottom face is the entry, hit at distance 0 from the column start.
    const Mesh m = BoxMesh(Vec3(0.f), Vec3(4, 3, 1));
    const MeshRayTracer tracer(m.vertices, m.indices);
    // If a hit at distance 0 were missed, the top face would be taken as the entry, no exit would
    // follow and the whole column would stay empty.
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
    // Six columns over x from -1 to 5 make each cell one unit wide, so the frame starts at column
    // 1.
    v.Voxelize(frame.vertices, frame.indices, Box3(Vec3(-1, 0, 0), Vec3(5, 5, 1)));
    EXPECT_EQ(Layer(v),
              ".#####\n"
              ".#...#\n"
              ".#...#\n"
              ".#...#\n"
              ".#####\n");
    // The two long bars cover 5 cells each and the two short ones 3 each: 5 + 5 + 3 + 3 = 16.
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
    // In the clamped case the box runs from 0.5 to 10: the start falls in cell 0 and the end is
    // held at cell 3, so all four fill. In the last case both boxes lie within cell 0, giving one
    // filled cell but a count of 2.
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
    // Relies on BoxMesh listing the upper face as its third and fourth triangles, which are index
    // positions 6 to 11.
    noTop.indices.erase(noTop.indices.begin() + 6, noTop.indices.begin() + 12);  // z = max face
    // Both triangles share the diagonal from (0, 0) to (2, 2), which passes through the centres of
    // two of the four columns.
    Mesh sheet;
    sheet.AddTriangle(Vec3(0, 0, 0.5f), Vec3(2, 0, 0.5f), Vec3(2, 2, 0.5f));
    sheet.AddTriangle(Vec3(0, 0, 0.5f), Vec3(2, 2, 0.5f), Vec3(0, 2, 0.5f));
    Mesh withDegenerate = BoxMesh(Vec3(0.f), Vec3(2, 2, 1));
    // The first added triangle has its corners in line along that same diagonal; the second is a
    // single point on the centre of column (1, 0). The result must be that of the plain box.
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
        // Every expected layer is either all filled or all empty, so its first character decides
        // the count.
        EXPECT_EQ(v.Count(), c.layer[0] == '#' ? 4 : 0) << c.name;
        EXPECT_EQ(v.Bounds(), TreeBoxes(c.mesh)) << c.name;
    }
}

TEST(MeshVoxelizer, WidthZeroWritesNothingButFillsBounds) {
    const Mesh m = BoxMesh(Vec3(0.f), Vec3(1.f));
    // Zero columns along x, then along y: there are no cells either way, but the bounds are still
    // computed.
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
    // Keeps the big box's bounds, so cells remain one unit wide and the small box covers columns 1
    // and 2 of row y = 1, the third line printed.
    v.Voxelize(small.vertices, small.indices, BoundsOf(big));
    EXPECT_EQ(Layer(v),
              "....\n"
              "....\n"
              ".##.\n"
              "....\n");
    // The count carries over between calls: 16 from the first box plus 2 from the second. Cells
    // and bounds describe the second mesh only.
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
        // Nine columns, each filled once per layer: the slab at z = 10 with two layers gives 18.
        EXPECT_EQ(v.Count(), c.filled ? 9 * c.depth : 0) << c.name;
        // Bounds come from the mesh and not from the walk, so they are filled even where no column
        // was walked.
        EXPECT_FALSE(v.Bounds().empty()) << c.name;
    }
}

TEST(MeshVoxelizer, NegativeSizesAndOutOfRangeReads) {
    std::vector<std::string> errors;
    // The callback writes into the local `errors`, so it has to be removed before that vector goes
    // away. It is registered before the constructor runs because the negative width is reported
    // from there.
    const int listener =
        platform::Log::AddListener([&](platform::LogLevel level, std::string_view msg) {
            if (level == platform::LogLevel::Error) errors.emplace_back(msg);
        });
    MeshVoxelizer v(-2, 3, 1);
    platform::Log::RemoveListener(listener);
    // The negative width becomes 0 while the valid height is kept.
    EXPECT_EQ(v.Width(), 0);
    EXPECT_EQ(v.Height(), 3);
    EXPECT_EQ(errors.size(), 1u);

    MeshVoxelizer ok(2, 2, 1);
    const Mesh m = BoxMesh(Vec3(0.f), Vec3(2, 2, 1));
    ok.Voxelize(m.vertices, m.indices, BoundsOf(m));
    // Every real cell here holds 1, so a 0 below can only come from the range check. With z
    // running fastest, reading (0, 0, 1) unchecked would land on index 1, the filled cell (0, 1,
    // 0).
    EXPECT_EQ(ok.Voxel(1, 1, 0), 1);
    EXPECT_EQ(ok.Voxel(2, 0, 0), 0);
    EXPECT_EQ(ok.Voxel(0, -1, 0), 0);
    EXPECT_EQ(ok.Voxel(0, 0, 1), 0);
}

}  // namespace
}  // namespace Gameplay::CuttingSystem
