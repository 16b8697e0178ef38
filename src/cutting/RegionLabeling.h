#pragma once
// The region pass of a breakable grid: which groups of cubes have lost every
// contact with the grid's border and must fall away.
//
// Cubes are 4-connected. A cube is attached when it sits in the outermost
// column or row (one of its neighbour positions lies outside the grid, whether
// or not the other positions hold cubes); a region is attached when any of its
// cubes is. Every detached region comes back as the list of its positions in
// row-major order (row y outer, column x inner: the grid's creation order),
// and the lists come in the order in which their first cubes appear in that
// order. Nothing here touches the engine, so the pass can run on a worker.

#include "platform/core/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Gameplay::CuttingSystem {

// Detached regions, each a list of grid positions.
using RegionList = std::vector<std::vector<GridPos>>;

// Labels a dense occupancy bitmap: width × height bytes, row-major, cell
// (x, y) at index y · width + x, non-zero meaning a cube is there.
//
// Holds its scratch buffers, so repeated passes allocate nothing but the
// output lists once the buffers have grown. One instance must not be used by
// two threads at the same time; separate instances are independent.
class RegionLabeler {
public:
    // Fills `regions` with the detached regions (clearing what it held).
    // Returns false, with `regions` empty, when width or height is negative,
    // the grid has more than INT32_MAX cells, or `occupancy` does not hold
    // exactly width × height cells. A grid of 0 columns or rows is valid and
    // has no regions.
    [[nodiscard]] bool FindDetachedRegions(std::span<const std::uint8_t> occupancy, int width,
                                           int height, RegionList& regions);

private:
    // A horizontal run of cubes [begin, end) in one row.
    struct Run {
        int row;
        int begin;
        int end;
        std::uint32_t parent;  // union-find link; always <= the run's own index
    };
    struct Root {
        std::uint32_t cubes = 0;
        std::int32_t list = -1;  // index into the output, -1 while none
        bool attached = false;
    };

    std::uint32_t Find(std::uint32_t run);
    void Unite(std::uint32_t a, std::uint32_t b);

    std::vector<Run> runs_;
    std::vector<Root> roots_;
};

// Same as RegionLabeler::FindDetachedRegions, with scratch kept per thread;
// safe to call from any number of threads at once.
[[nodiscard]] bool FindDetachedRegions(std::span<const std::uint8_t> occupancy, int width,
                                       int height, RegionList& regions);

// The region pass done the slow, literal way, kept as the yardstick for the
// labeller above: labels reset to -1, walks over the cube list that label each
// unlabelled cube and grow its region by repeated passes over the whole list
// (neighbours looked up in a position -> cube map, in the order (1, 0), (0, 1),
// (-1, 0), (0, -1)), then the attachment test and the region lists.
//
// `cubes` are the grid's cubes in creation order (positions unique and within
// 0 <= x < size.x, 0 <= y < size.y); `size` is (columns, rows). Given the
// cubes of an occupancy bitmap in row-major order, the result equals that of
// FindDetachedRegions on the bitmap.
[[nodiscard]] RegionList ReferenceRegionPass(std::span<const GridPos> cubes, GridPos size);

}  // namespace Gameplay::CuttingSystem
