/*
 * Runs two region finders over the same cube grids and demands equal results: the fast one reads a
 * row-major byte map, the reference reads a list of cube positions. A drawn picture or a seeded
 * random generator supplies the bytes, FromCells derives the position list from them, and RunFast
 * and RunReference hand each form to its finder. Whole RegionList values are compared, so the
 * order of regions and of cubes inside a region counts as well as the contents. Further tests
 * cover refused input, empty grids, reuse of one labeller and parallel calls.
 */
#include "cutting/RegionLabeling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Readable failures: GridPos lives in the global namespace.
void PrintTo(const GridPos& pos, std::ostream* out) {
    *out << "(" << pos.x << ", " << pos.y << ")";
}

namespace Gameplay::CuttingSystem {
namespace {

// Both containers must describe the same cubes, or the two finders would be answering different
// questions. FromCells sets them up in step; nothing updates one when the other changes.
struct Grid {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> cells;  // row-major, non-zero = cube
    std::vector<GridPos> cubes;       // the same cubes in creation order
};

// Scans row by row, so cubes come out as (0, 0), (1, 0) and so on. In a grid 3 wide, index 1 * 3 +
// 2 = 5 becomes (2, 1). The caller must supply at least width * height bytes, because the index is
// not checked.
Grid FromCells(int width, int height, std::vector<std::uint8_t> cells) {
    Grid grid{width, height, std::move(cells), {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (grid.cells[static_cast<std::size_t>(y * width + x)] != 0) {
                grid.cubes.push_back({x, y});
            }
        }
    }
    return grid;
}

// A picture of a grid, one string per row, row y = 0 first. '.' is an empty
// position, '#' a cube that stays attached, and a letter a cube of a detached
// region; 'a' is the region expected first, 'b' the second, and so on.
struct Picture {
    Grid grid;
    RegionList expected;
};

// Width is taken from the first row alone, so each later row has to be at least that long. A
// picture without rows gives a 0 by 0 grid and no expected regions.
Picture Parse(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    const int width = height == 0 ? 0 : static_cast<int>(rows[0].size());
    std::vector<std::uint8_t> cells;
    RegionList expected;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            cells.push_back(c == '.' ? 0 : 1);
            if (c >= 'a' && c <= 'z') {
                const auto region = static_cast<std::size_t>(c - 'a');
                // Letters may turn up in any order: meeting 'c' first grows the list to three,
                // leaving slots 0 and 1 empty until their cubes are read. A picture that skips a
                // letter would therefore expect an empty region.
                if (expected.size() <= region) expected.resize(region + 1);
                // The scan appends in row-major order, which fixes the expected order within a
                // region too. In TwoPiecesInGridOrder, 'b' becomes (2, 3), (2, 4), (3, 4), (2, 5).
                expected[region].push_back({x, y});
            }
        }
    }
    return {FromCells(width, height, std::move(cells)), std::move(expected)};
}

RegionList RunFast(const Grid& grid) {
    RegionList regions;
    EXPECT_TRUE(FindDetachedRegions(grid.cells, grid.width, grid.height, regions));
    return regions;
}

RegionList RunReference(const Grid& grid) {
    return ReferenceRegionPass(grid.cubes, {grid.width, grid.height});
}

// The name becomes part of the test's name, so it must be unique in the list and use only letters,
// digits and underscores, as GoogleTest requires.
struct PictureCase {
    const char* name;
    std::vector<std::string> rows;
};

void PrintTo(const PictureCase& c, std::ostream* out) {
    *out << c.name;
}

class RegionPictureTest : public testing::TestWithParam<PictureCase> {};

// Each finder is checked against the drawing separately, so a mistake they share still shows up,
// unlike in the random comparison.
TEST_P(RegionPictureTest, BothPassesFindTheDrawnRegions) {
    const Picture picture = Parse(GetParam().rows);
    EXPECT_EQ(RunFast(picture.grid), picture.expected) << "fast labelling";
    EXPECT_EQ(RunReference(picture.grid), picture.expected) << "reference pass";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, RegionPictureTest,
    testing::Values(PictureCase{"RingCutOutOfTheMiddle",
                                {"#######",  //
                                 "#.....#",  //
                                 "#.aaa.#",  //
                                 "#.aaa.#",  //
                                 "#.aaa.#",  //
                                 "#.....#",  //
                                 "#######"}},
                    PictureCase{"PieceInsideADetachedRing",
                                {"#########",  //
                                 "#.......#",  //
                                 "#.aaaaa.#",  //
                                 "#.a...a.#",  //
                                 "#.a.b.a.#",  //
                                 "#.a...a.#",  //
                                 "#.aaaaa.#",  //
                                 "#.......#",  //
                                 "#########"}},
                    // The top-right piece starts on an earlier row, so its list comes first.
                    PictureCase{"TwoPiecesInGridOrder",
                                {"##########",  //
                                 "#........#",  //
                                 "#.....aa.#",  //
                                 "#.b....a.#",  //
                                 "#.bb.....#",  //
                                 "#.b......#",  //
                                 "#........#",  //
                                 "##########"}},
                    // The arms of the U are separate until the bottom row joins them; the
                    // piece between them is met after the U's first cube.
                    PictureCase{"ArmsJoinedLaterAndPiecesInterleave",
                                {"#########",  //
                                 "#.......#",  //
                                 "#.a...a.#",  //
                                 "#.a.b.a.#",  //
                                 "#.a...a.#",  //
                                 "#.aaaaa.#",  //
                                 "#.......#",  //
                                 "#########"}},
                    PictureCase{"DiagonalContactDoesNotConnect",
                                {"#######",  //
                                 "#.....#",  //
                                 "#.a...#",  //
                                 "#..b..#",  //
                                 "#...c.#",  //
                                 "#.....#",  //
                                 "#######"}},
                    PictureCase{"SmallestGridWithARegion",
                                {"...",  //
                                 ".a.",  //
                                 "..."}},
                    // Attachment is about the grid's outermost column and row, not about
                    // a frame of cubes: one cube in the last column holds the piece.
                    PictureCase{"OneCubeInTheOutermostColumnHoldsThePiece",
                                {"......",  //
                                 ".#####",  //
                                 ".#....",  //
                                 "......"}},
                    PictureCase{"PieceNotTouchingTheEdgeFallsWithoutAnyFrame",
                                {"......",  //
                                 ".aaaa.",  //
                                 ".a....",  //
                                 "......"}},
                    PictureCase{"FullGrid",
                                {"#####",  //
                                 "#####",  //
                                 "#####"}},
                    PictureCase{"NoCubes",
                                {".....",  //
                                 ".....",  //
                                 "....."}},
                    PictureCase{"SpiralReachesBackUpAndLeft",
                                {"###########",  //
                                 "#.........#",  //
                                 "#.aaaaaaa.#",  //
                                 "#.......a.#",  //
                                 "#.aaaaa.a.#",  //
                                 "#.a...a.a.#",  //
                                 "#.a.aaa.a.#",  //
                                 "#.a.....a.#",  //
                                 "#.aaaaaaa.#",  //
                                 "#.........#",  //
                                 "###########"}}),
    [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

// With at most two columns or two rows, each cell lies in an outermost column or row, so all cubes
// are attached whatever the pattern. Sides of 0 are part of the sweep.
TEST(RegionLabelingTest, GridsTwoWideOrTwoHighNeverYieldARegion) {
    std::mt19937 random(7);
    for (int width = 0; width <= 8; ++width) {
        for (int height = 0; height <= 8; ++height) {
            if (width > 2 && height > 2) continue;
            std::vector<std::uint8_t> cells(static_cast<std::size_t>(width * height));
            for (auto& cell : cells)
                cell = random() % 4 != 0;
            const Grid grid = FromCells(width, height, std::move(cells));
            EXPECT_TRUE(RunFast(grid).empty()) << width << "x" << height;
            EXPECT_TRUE(RunReference(grid).empty()) << width << "x" << height;
        }
    }
}

TEST(RegionLabelingTest, InputThatDoesNotDescribeAGridIsRefused) {
    struct Case {
        const char* name;
        std::size_t cells;
        int width;
        int height;
    };
    // The last case needs its own check: 65536 * 65536 is 2^32, beyond a 32-bit int, and its low
    // 32 bits are 0, which would agree with the 0 cells supplied. Likewise -3 * 0 equals 0, so
    // comparing the product with the cell count does not catch the negative width.
    const Case cases[] = {
        {"bitmap short of one row", 12, 4, 4},
        {"bitmap one cell too long", 17, 4, 4},
        {"cells but no columns", 4, 0, 4},
        {"negative width", 0, -3, 0},
        {"negative height", 9, 3, -3},
        {"more cells than an int can count", 0, 1 << 16, 1 << 16},
    };
    RegionLabeler labeler;
    for (const Case& c : cases) {
        std::vector<std::uint8_t> cells(c.cells, 1);
        // Stale output must not survive a refused pass.
        RegionList regions{{{1, 1}}};
        EXPECT_FALSE(labeler.FindDetachedRegions(cells, c.width, c.height, regions)) << c.name;
        EXPECT_TRUE(regions.empty()) << c.name;
    }
}

// No cells is a valid grid, unlike a mismatched one: the call succeeds, and the output is still
// cleared of what it held before.
TEST(RegionLabelingTest, EmptyGridsGiveNothing) {
    RegionLabeler labeler;
    const std::vector<std::uint8_t> none;
    for (const GridPos size : {GridPos{0, 0}, GridPos{0, 7}, GridPos{7, 0}}) {
        RegionList regions{{{1, 1}}};
        EXPECT_TRUE(labeler.FindDetachedRegions(none, size.x, size.y, regions));
        EXPECT_TRUE(regions.empty());
        EXPECT_TRUE(ReferenceRegionPass({}, size).empty());
    }
}

// Of six outcomes of the switch, one forces a single column and one a single row. The other side
// may still be 0, which makes empty grids part of the mix.
Grid RandomGrid(std::mt19937& random) {
    // Mostly small grids with a share of single rows and columns; densities
    // over the whole range, where the middle gives the most regions.
    std::uniform_int_distribution<int> side(0, 40);
    int width = side(random);
    int height = side(random);
    switch (random() % 6) {
        case 0:
            width = 1;
            break;
        case 1:
            height = 1;
            break;
        default:
            break;
    }
    const double density = std::uniform_real_distribution<double>(0.0, 1.0)(random);
    std::bernoulli_distribution filled(density);
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(width * height));
    // Any non-zero byte is a cube, including ones with the high bit set.
    for (auto& cell : cells)
        cell = filled(random) ? static_cast<std::uint8_t>(1 + random() % 255) : 0;
    return FromCells(width, height, std::move(cells));
}

TEST(RegionLabelingTest, MatchesTheReferenceOnRandomGrids) {
    std::mt19937 random(20240611);
    // One labeller for every grid: scratch left from a bigger or busier grid
    // must not leak into the next one.
    RegionLabeler labeler;
    int gridsWithRegions = 0;
    // ASSERT ends the run at the first mismatch. The index in its message and the fixed seed lead
    // back to the same grid, as long as the standard library is the same, since its distributions
    // are not portable.
    for (int i = 0; i < 600; ++i) {
        const Grid grid = RandomGrid(random);
        RegionList fast;
        ASSERT_TRUE(labeler.FindDetachedRegions(grid.cells, grid.width, grid.height, fast));
        const RegionList reference = RunReference(grid);
        ASSERT_EQ(fast, reference) << "grid " << i << ": " << grid.width << "x" << grid.height;
        gridsWithRegions += !reference.empty();
    }
    // Guards the generator: a comparison of empty results proves nothing.
    EXPECT_GT(gridsWithRegions, 100);
}

// The expected lists are computed beforehand on one thread with the reference, so interference
// between the parallel calls would show as a difference. The grids are shared and read only.
TEST(RegionLabelingTest, ThreadsLabelAtTheSameTime) {
    std::mt19937 random(99);
    std::vector<Grid> grids;
    std::vector<RegionList> expected;
    for (int i = 0; i < 64; ++i) {
        grids.push_back(RandomGrid(random));
        expected.push_back(RunReference(grids.back()));
    }
    constexpr int kThreads = 4;
    // Sized before the threads start: each thread appends to its own element, so no lock is needed
    // and the outer vector does not move under them.
    std::vector<std::vector<RegionList>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while earlier threads are still
        // running; the rest is shared by reference and outlives them through the join below.
        threads.emplace_back([&, t] {
            for (const Grid& grid : grids) {
                RegionList regions;
                if (!FindDetachedRegions(grid.cells, grid.width, grid.height, regions)) {
                    regions = {{{-1, -1}}};  // shows up as a mismatch below
                }
                results[static_cast<std::size_t>(t)].push_back(std::move(regions));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (const auto& result : results)
        EXPECT_EQ(result, expected);
}

}  // namespace
}  // namespace Gameplay::CuttingSystem
