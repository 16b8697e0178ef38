/*
 * Builds the breakable shapes and the props and checks their meshes as solids: closed, wound
 * outwards, with fitting normals and the expected bounds. Breakable shapes also go through
 * MeshVoxelizer in a grid one cell deep, which is compared with a drawn picture or, for round
 * outlines, with a rule for each cell centre. The helpers return a text that is empty when all is
 * well, so a failed comparison prints what is wrong. The later tests read the log for sizes that
 * do not fit and look at the child parts that ShapeMesh adds.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "content/ShapeMesh.h"
#include "content/Shapes.h"
#include "cutting/MeshVoxelizer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace Content;
using Gameplay::CuttingSystem::Box3;
using Gameplay::CuttingSystem::MeshVoxelizer;

namespace {

// Every edge, after welding equal positions, must be used once in each
// direction: closed, and wound the same way all over.
std::string ClosedProblem(const platform::Mesh& m) {
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    // Welding works relative to the size of the mesh, so small props and large doors are judged
    // alike. The lower limit keeps a mesh without extent from dividing by zero.
    const float scale = std::max(1e-6f, glm::length(m.bounds().Size()));
    std::map<std::array<long, 3>, int> weld;
    std::vector<int> id(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        std::array<long, 3> key;
        for (int a = 0; a < 3; ++a)
            key[a] = std::lround(v[i][a] / scale * 1e5);
        // A position seen before keeps the number it has, because emplace leaves an existing entry
        // alone. A new one gets the next free number. Corners split for their normals thus become
        // one.
        id[i] = weld.emplace(key, static_cast<int>(weld.size())).first->second;
    }
    // Edges are counted by direction. In a closed mesh with one winding, two neighbouring
    // triangles run along their shared edge in opposite ways.
    std::map<std::pair<int, int>, int> edges;
    for (size_t f = 0; f + 2 < t.size(); f += 3)
        for (int k = 0; k < 3; ++k)
            ++edges[{id[t[f + k]], id[t[f + (k + 1) % 3]]}];
    for (auto& [e, n] : edges) {
        auto back = edges.find({e.second, e.first});
        const int nb = back == edges.end() ? 0 : back->second;
        // A missing partner means a hole, and two uses in one direction mean a flipped triangle or
        // more than two faces on the edge.
        if (n != 1 || nb != 1)
            return "edge used " + std::to_string(n) + " times one way and " + std::to_string(nb) +
                   " the other";
    }
    // A mesh without triangles has no edges to find fault with, so it has to be caught here.
    return t.empty() ? "no triangles" : "";
}

// Adds up the tetrahedra between the origin and each triangle. For a closed mesh the parts outside
// the solid cancel, wherever the origin lies, and the sum is positive when the faces are wound
// outwards. On an open mesh the number means nothing, so it is read next to ClosedProblem.
double SignedVolume(const platform::Mesh& m) {
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    double vol = 0;
    for (size_t f = 0; f + 2 < t.size(); f += 3)
        vol += glm::dot(glm::dvec3(v[t[f]]),
                        glm::cross(glm::dvec3(v[t[f + 1]]), glm::dvec3(v[t[f + 2]])));
    return vol / 6;
}

// Unit vertex normals on the side their triangle faces.
std::string NormalProblem(const platform::Mesh& m) {
    const auto& v = m.vertices();
    const auto& n = m.normals();
    const auto& t = m.triangles();
    if (n.size() != v.size()) return "no normals";
    for (size_t f = 0; f + 2 < t.size(); f += 3) {
        // The direction comes from the winding of the triangle, not from the stored normals, so
        // the two can be held against each other.
        const glm::vec3 face =
            glm::normalize(glm::cross(v[t[f + 1]] - v[t[f]], v[t[f + 2]] - v[t[f]]));
        for (int k = 0; k < 3; ++k) {
            const glm::vec3& vn = n[t[f + k]];
            if (std::abs(glm::length(vn) - 1) > 1e-4f) return "normal not of unit length";
            // A limit of 0.7 is about 45 degrees. Normals smoothed over a rounded edge may lean
            // that far, while one pointing into the solid fails.
            if (glm::dot(vn, face) < 0.7f) return "normal turned away from its face";
        }
    }
    return "";
}

// The grid a breakable object would get: one cell deep over the mesh bounds,
// drawn top row first.
std::vector<std::string> Occupancy(const platform::Mesh& m, int nx, int ny) {
    MeshVoxelizer vox(nx, ny, 1);
    // The grid spans the bounds of the mesh itself, so a cell's size follows from the shape: a
    // frame 4 wide in 4 columns has cells of 1.
    vox.Voxelize(m.vertices(), m.triangles(), Box3(m.bounds().Min(), m.bounds().Max()));
    std::vector<std::string> rows;
    // Runs from the highest row down, so that the text looks like the object. Row y of the grid
    // ends up at index ny - 1 - y.
    for (int y = ny - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < nx; ++x)
            row += vox.Voxel(x, y, 0) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// For round outlines: a cell whose centre is clearly inside must be filled,
// clearly outside must be empty; cells on the outline may go either way.
using Inside = std::function<int(Vec2)>;  // 1 solid, 0 hole or outside, -1 unsure
std::string RoundProblem(const platform::Mesh& m, int nx, int ny, const Inside& inside) {
    const auto rows = Occupancy(m, nx, ny);
    const Vec3 mn = m.bounds().Min(), size = m.bounds().Size();
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            // The middle of the cell in the mesh's coordinates. For a door from -1 to 1 in 40
            // columns, the first centre is at -0.975.
            const Vec2 c(mn.x + size.x * (x + 0.5f) / nx, mn.y + size.y * (y + 0.5f) / ny);
            const int want = inside(c);
            const bool got = rows[ny - 1 - y][x] == '#';
            // Cells the rule is unsure about are skipped. The first wrong cell ends the search and
            // is named by its grid position, with y counted from below.
            if (want >= 0 && got != (want == 1))
                return "cell " + std::to_string(x) + "," + std::to_string(y) +
                       (got ? " filled" : " empty");
        }
    return "";
}

Inside Disc(float r, float tolerance) {
    return [=](Vec2 p) {
        const float d = glm::length(p);
        return d < r - tolerance ? 1 : d > r + tolerance ? 0 : -1;
    };
}

// One row of the table below. The mesh comes from a function so that it is built inside the test,
// when the fixture is already watching the log. A row needs either a picture or a rule.
struct Breakable {
    const char* name;
    std::function<MeshPtr()> make;
    Vec3 size;
    int nx, ny;
    std::vector<std::string> picture;  // expected grid, or empty when `inside` decides
    Inside inside = nullptr;
    // GoogleTest prints a parameter through this when a case fails, and the name says more than
    // the bytes of the struct.
    friend void PrintTo(const Breakable& b, std::ostream* os) { *os << b.name; }
};

class BreakableShapes : public EngineTest, public ::testing::WithParamInterface<Breakable> {};

}  // namespace

TEST_P(BreakableShapes, AreClosedSolidsThatVoxelizeToTheirOutline) {
    const Breakable& c = GetParam();
    MeshPtr m = c.make();
    ASSERT_TRUE(m);
    EXPECT_EQ(ClosedProblem(*m), "");
    EXPECT_GT(SignedVolume(*m), 0);
    EXPECT_EQ(NormalProblem(*m), "");
    // Centred, front at -depth/2.
    const Vec3 mn = m->bounds().Min(), mx = m->bounds().Max();
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(mn[a], -c.size[a] / 2, 1e-4) << "axis " << a;
        EXPECT_NEAR(mx[a], c.size[a] / 2, 1e-4) << "axis " << a;
    }
    // The rule is called only when there is no picture, as rows with a picture leave it null.
    if (!c.picture.empty())
        EXPECT_THAT(Occupancy(*m, c.nx, c.ny), ::testing::ElementsAreArray(c.picture));
    else
        EXPECT_EQ(RoundProblem(*m, c.nx, c.ny, c.inside), "");
    // All sizes in the table are meant to be valid, so a message from the shape code would mean it
    // had changed one of them.
    EXPECT_FALSE(log.Contains("Shapes::")) << "no size was out of range";
}

INSTANTIATE_TEST_SUITE_P(
    Content, BreakableShapes,
    ::testing::Values(
        Breakable{
            "Slab", [] { return Shapes::Slab(2, 1, 0.2f); }, {2, 1, 0.2f}, 4, 2, {"####", "####"}},
        Breakable{"BevelledSlab",
                  [] { return Shapes::Slab(2, 1, 0.4f, 0.1f); },
                  {2, 1, 0.4f},
                  4,
                  2,
                  {"####", "####"}},
        Breakable{"Frame",
                  [] { return Shapes::Frame(4, 4, 1, 0.3f); },
                  {4, 4, 0.3f},
                  4,
                  4,
                  {"####", "#..#", "#..#", "####"}},
        Breakable{"Grille",
                  [] {
                      // Two bars leave three openings across: 7 less two borders and two bars is
                      // 3, so each opening is 1 wide. Borders, bars and openings all fall on whole
                      // cells of the 7 x 7 grid.
                      return Shapes::Grille({.width = 7,
                                             .height = 7,
                                             .depth = 0.2f,
                                             .verticalBars = 2,
                                             .horizontalBars = 1,
                                             .barThickness = 1,
                                             .border = 1});
                  },
                  {7, 7, 0.2f},
                  7,
                  7,
                  {"#######", "#.#.#.#", "#.#.#.#", "#######", "#.#.#.#", "#.#.#.#", "#######"}},
        Breakable{"DoorWithWindow",
                  [] {
                      // The window runs from x = -1 to 1 and from y = 0 to 2, in a door from y =
                      // -3 to 3. That leaves one full row above it and three below.
                      return Shapes::DoorWithWindow(4, 6, 0.25f, {-1, 0, 2, 2});
                  },
                  {4, 6, 0.25f},
                  4,
                  6,
                  {"####", "#..#", "#..#", "####", "####", "####"}},
        Breakable{"VaultDoor",
                  [] {
                      // The tolerance of the disc also covers the straight sides of the outline:
                      // with 48 segments they lie at most about 0.002 inside the circle, and with
                      // the 32 of the next case about 0.005.
                      return Shapes::VaultDoor({.radius = 1,
                                                .depth = 0.3f,
                                                .segments = 48,
                                                .rimWidth = 0.1f,
                                                .hubRadius = 0.2f,
                                                .relief = 0.05f,
                                                .spokes = 4});
                  },
                  {2, 2, 0.3f},
                  40,
                  40,
                  {},
                  Disc(1, 0.02f)},
        // Spokes that reach the outline meet the face and the back at one corner.
        Breakable{"VaultDoorWithoutRim",
                  [] {
                      return Shapes::VaultDoor({.radius = 1,
                                                .depth = 0.3f,
                                                .segments = 32,
                                                .rimWidth = 0,
                                                .hubRadius = 0.3f,
                                                .relief = 0.1f,
                                                .spokes = 3,
                                                .spokeSegments = 3});
                  },
                  {2, 2, 0.3f},
                  40,
                  40,
                  {},
                  Disc(1, 0.02f)},
        Breakable{"BoltPanel",
                  [] { return Shapes::BoltPanel(4, 3, 0.1f, 3, 2, 0.2f); },
                  {4, 3, 0.1f},
                  80,
                  60,
                  {},
                  [](Vec2 p) {
                      // Holes on a 3 x 2 grid inset 0.2 * 2.3 from the edges.
                      const float in = 0.46f;
                      // Gives centres at x = -1.54, 0 and 1.54 and y = -1.04 and 1.04. The cells
                      // are 0.05 wide, and those whose centre is within 0.01 of a hole's edge at
                      // 0.2 may go either way.
                      for (float x : {-2 + in, 0.f, 2 - in})
                          for (float y : {-1.5f + in, 1.5f - in}) {
                              const float d = glm::length(p - Vec2(x, y));
                              if (d < 0.19f) return 0;
                              if (d < 0.21f) return -1;
                          }
                      return 1;
                  }}),
    [](const ::testing::TestParamInfo<Breakable>& info) { return std::string(info.param.name); });

// Both ends of the bounds are written out, since props are not centred in height like the
// breakable shapes but start near y = 0.
struct Prop {
    const char* name;
    std::function<MeshPtr()> make;
    Vec3 min, max;
    friend void PrintTo(const Prop& p, std::ostream* os) { *os << p.name; }
};

class PropShapes : public ::testing::TestWithParam<Prop> {};

TEST_P(PropShapes, AreClosedAndStandOnTheGround) {
    const Prop& c = GetParam();
    MeshPtr m = c.make();
    ASSERT_TRUE(m);
    EXPECT_EQ(ClosedProblem(*m), "");
    EXPECT_GT(SignedVolume(*m), 0);
    EXPECT_EQ(NormalProblem(*m), "");
    const Vec3 mn = m->bounds().Min(), mx = m->bounds().Max();
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(mn[a], c.min[a], 1e-3) << "axis " << a;
        EXPECT_NEAR(mx[a], c.max[a], 1e-3) << "axis " << a;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Content, PropShapes,
    ::testing::Values(
        // The band stands 0.04 * 0.12 proud of the notes and lifts them off the ground.
        Prop{"CashStack",
             [] { return Shapes::CashStack(0.66f, 0.3f, 0.12f); },
             {-0.33f, 0.0048f, -0.15f},
             {0.33f, 0.1248f, 0.15f}},
        Prop{"CashBand",
             [] { return Shapes::CashBand(0.66f, 0.3f, 0.12f); },
             {-0.0594f, 0, -0.1548f},
             {0.0594f, 0.1296f, 0.1548f}},
        // The plate covers half the bar's top (taper 0.04, bevel 0.0112) and stands out of it.
        Prop{"GoldStamp",
             [] { return Shapes::GoldStamp(0.5f, 0.22f, 0.12f, 0.04f); },
             {-0.0994f, 0.1188f, -0.03234f},
             {0.0994f, 0.123f, 0.03234f}},
        Prop{"GoldBar",
             [] { return Shapes::GoldBar(0.5f, 0.22f, 0.12f, 0.04f); },
             {-0.25f, 0, -0.11f},
             {0.25f, 0.12f, 0.11f}},
        Prop{"Gem",
             [] { return Shapes::Gem(0.15f, 0.2f, 8); },
             {-0.15f, 0, -0.15f},
             {0.15f, 0.2f, 0.15f}},
        Prop{"JewelleryBox",
             [] { return Shapes::JewelleryBox(0.4f, 0.3f, 0.25f); },
             {-0.2f, 0, -0.15f},
             {0.2f, 0.25f, 0.15f}},
        Prop{"Statue", [] { return Shapes::Statue(1); }, {-0.25f, 0, -0.25f}, {0.25f, 1, 0.25f}}),
    [](const ::testing::TestParamInfo<Prop>& info) { return std::string(info.param.name); });

// Seven coins in short stacks on the ground: each coin a closed solid of its
// own, the tallest stack four coins high.
TEST(CoinPileShape, IsTheCoinsAskedForLyingOnTheGround) {
    const MeshPtr one = Shapes::CoinPile(0.06f, 1);
    const MeshPtr seven = Shapes::CoinPile(0.06f, 7);
    // ClosedProblem welds equal positions, so two coins with a common edge would count it twice
    // and fail. Passing with seven shows that the coins stay apart as solids.
    for (const MeshPtr& m : {one, seven}) {
        EXPECT_EQ(ClosedProblem(*m), "");
        EXPECT_EQ(NormalProblem(*m), "");
        EXPECT_NEAR(m->bounds().Min().y, 0, 1e-5);
    }
    // Volumes of separate solids add up, so a lost or doubled coin would shift the sum by a whole
    // coin, far more than the tolerance.
    EXPECT_NEAR(SignedVolume(*seven), 7 * SignedVolume(*one), 1e-4 * SignedVolume(*one));
    // The thickness of a coin is 0.18 of the first argument, here 0.0108, which makes the tallest
    // stack 0.0432 high.
    const float T = 0.18f * 0.06f;
    EXPECT_NEAR(one->bounds().Max().y, T, 1e-5);
    EXPECT_NEAR(seven->bounds().Max().y, 4 * T, 1e-4);
}

using ShapeLimits = EngineTest;

TEST_F(ShapeLimits, OutOfRangeSizesAreLoggedAndStillGiveClosedSolids) {
    struct Case {
        MeshPtr mesh;
        const char* logged;
    };
    // The shapes are built while this list is filled, so their messages are all in the log before
    // the loop starts to look for them.
    const Case cases[] = {
        {Shapes::Frame(2, 2, 3, 0.1f), "Shapes::Frame: border 3 is out of range"},
        {Shapes::Slab(1, 1, 0, 0), "Shapes::Slab: depth 0 is out of range"},
        {Shapes::Grille({.width = 1, .height = 1, .depth = 0.1f, .verticalBars = 40}),
         "Shapes::Grille: vertical bars 40 is out of range"},
        {Shapes::DoorWithWindow(2, 2, 0.1f, {-3, -3, 6, 6}), "Shapes::DoorWithWindow: window left"},
        {Shapes::PanelWithHoles(2, 2, 0.1f, {{0, 0}, {0.1f, 0.5f}, {0.95f, 0}}, 0.1f),
         "Shapes::PanelWithHoles: the hole at (0.1, 0.5) does not fit; left out"},
        // Nonsense all round still makes a (tiny) closed solid.
        {Shapes::DoorWithWindow(0, -1, NAN, {0, 0, 1, 1}),
         "Shapes::DoorWithWindow: the door is too small for a window"},
        {Shapes::Frame(0, 0, 0, 0), "Shapes::Frame: width 0 is out of range"},
        {Shapes::Grille({.width = 0, .height = 0, .depth = 0, .barThickness = 0, .border = 0}),
         "Shapes::Grille: width 0 is out of range"},
        {Shapes::VaultDoor({.radius = 0, .depth = 0, .segments = 0, .spokes = 9}),
         "Shapes::VaultDoor: radius 0 is out of range"},
        {Shapes::BoltPanel(0, 0, 0, 5, 5, 1), "Shapes::BoltPanel: width 0 is out of range"},
        {Shapes::CoinPile(0.06f, 40), "Shapes::CoinPile: coins 40 is out of range"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        EXPECT_EQ(ClosedProblem(*c.mesh), "") << c.logged;
        EXPECT_GT(SignedVolume(*c.mesh), 0) << c.logged;
    }
    // The panel logs each hole it leaves out. With a radius of 0.1 a hole at 0.95 would reach
    // 1.05, past the panel's edge at 1.
    EXPECT_TRUE(log.Contains("the hole at (0.95, 0) does not fit"));
}

// Measures a file gives within their limits but that do not fit each other
// are logged with the object they came from.
TEST_F(ShapeLimits, AShapeFromAFileNamesItsObject) {
    platform::GameObject* level = engine().CreateObject("Level09");
    platform::GameObject* wall = engine().CreateObject("Wall", &level->transform());
    auto* shape = wall->AddComponent<Content::ShapeMesh>();
    shape->shape = Content::ShapeKind::Frame;
    shape->size = Vec3(2, 2, 0.1f);
    // A frame 2 wide has no room for a border of 3.5, though neither measure is odd by itself.
    shape->border = 3.5f;
    // The fields are read when the mesh is made, so they must be set before this call. The parent
    // link is needed by then too, since the message names the path.
    shape->Awake();
    EXPECT_TRUE(log.Contains("Shapes::Frame: border 3.5 is out of range")) << "not logged";
    EXPECT_TRUE(log.Contains("(on Level09/Wall)")) << "the object is not named";
}

// Cash and gold are drawn in two materials: the second part is a child made
// with the mesh, once, also in a copy of a made piece.
TEST_F(ShapeLimits, CashAndGoldGetTheirSecondPartOnceAlsoInACopy) {
    struct Case {
        Content::ShapeKind shape;
        const char* part;  // none for one-material shapes
    };
    const Case cases[] = {{Content::ShapeKind::CashStack, "Band"},
                          {Content::ShapeKind::GoldBar, "Stamp"},
                          {Content::ShapeKind::Gem, nullptr},
                          {Content::ShapeKind::CoinPile, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        platform::GameObject* piece = engine().CreateObject("Piece");
        auto* shape = piece->AddComponent<Content::ShapeMesh>();
        shape->shape = c.shape;
        shape->Awake();
        // The copy is taken after the piece has been made and so arrives with its part. Adding
        // another one in the copy would give two children and fail the count below.
        platform::GameObject* copy = engine().Instantiate(*piece);
        for (platform::GameObject* go : {piece, copy}) {
            ASSERT_EQ(go->transform().children().size(), c.part ? 1u : 0u);
            if (!c.part) continue;
            // The count above makes sure there is a first child to take.
            platform::GameObject& part = go->transform().children().front()->gameObject();
            EXPECT_EQ(part.name(), c.part);
            auto* filter = part.GetComponent<platform::MeshFilter>();
            ASSERT_TRUE(filter && filter->sharedMesh());
            EXPECT_EQ(ClosedProblem(*filter->sharedMesh()), "");
            EXPECT_NE(part.GetComponent<platform::MeshRenderer>(), nullptr);
        }
        // Both pieces go before the next shape is tried, and the frame lets the engine finish with
        // them.
        engine().Destroy(piece);
        engine().Destroy(copy);
        engine().Frame();
    }
}
