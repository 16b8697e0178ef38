#include "cutting/RegionLabeling.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace Gameplay::CuttingSystem {

namespace {

// First index in [x, end) whose byte is non-zero (or end). Eight cells at a
// time: a word of empty cells is zero.
int SkipEmpty(const std::uint8_t* row, int x, int end) {
    if constexpr (std::endian::native == std::endian::little) {
        while (end - x >= 8) {
            std::uint64_t word;
            std::memcpy(&word, row + x, sizeof word);
            if (word != 0) return x + std::countr_zero(word) / 8;
            x += 8;
        }
    }
    while (x < end && row[x] == 0)
        ++x;
    return x;
}

// First index in [x, end) whose byte is zero (or end). The classic zero-byte
// test flags the lowest zero byte of a word exactly (false flags only appear
// above a true zero byte), which is all we need.
int SkipFilled(const std::uint8_t* row, int x, int end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kLow = 0x0101010101010101ull;
        constexpr std::uint64_t kHigh = 0x8080808080808080ull;
        while (end - x >= 8) {
            std::uint64_t word;
            std::memcpy(&word, row + x, sizeof word);
            const std::uint64_t zeros = (word - kLow) & ~word & kHigh;
            if (zeros != 0) return x + std::countr_zero(zeros) / 8;
            x += 8;
        }
    }
    while (x < end && row[x] != 0)
        ++x;
    return x;
}

}  // namespace

std::uint32_t RegionLabeler::Find(std::uint32_t run) {
    // Path halving; links only ever point to smaller indices.
    while (runs_[run].parent != run) {
        const std::uint32_t grand = runs_[runs_[run].parent].parent;
        runs_[run].parent = grand;
        run = grand;
    }
    return run;
}

void RegionLabeler::Unite(std::uint32_t a, std::uint32_t b) {
    a = Find(a);
    b = Find(b);
    // The smaller index wins, so a region's root is its first run in
    // row-major order, which fixes the order of the output lists.
    if (a < b) {
        runs_[b].parent = a;
    } else if (b < a) {
        runs_[a].parent = b;
    }
}

bool RegionLabeler::FindDetachedRegions(std::span<const std::uint8_t> occupancy, int width,
                                        int height, RegionList& regions) {
    regions.clear();
    if (width < 0 || height < 0) return false;
    const std::int64_t cells = static_cast<std::int64_t>(width) * height;
    if (cells > std::numeric_limits<std::int32_t>::max()) return false;
    if (occupancy.size() != static_cast<std::size_t>(cells)) return false;
    // With two columns or rows or fewer, every cube is on the border.
    if (width <= 2 || height <= 2) return true;

    // Pass 1: cut every row into runs and unite each run with the runs of the
    // row above that it overlaps (4-connectivity: a shared column).
    runs_.clear();
    std::uint32_t above = 0;  // first run of the row above
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = occupancy.data() + static_cast<std::size_t>(y) * width;
        const auto rowFirst = static_cast<std::uint32_t>(runs_.size());
        std::uint32_t p = above;
        int x = 0;
        while (true) {
            x = SkipEmpty(row, x, width);
            if (x == width) break;
            const int begin = x;
            x = SkipFilled(row, x, width);
            const auto self = static_cast<std::uint32_t>(runs_.size());
            runs_.push_back({y, begin, x, self});

            while (p < rowFirst && runs_[p].end <= begin)
                ++p;
            while (p < rowFirst && runs_[p].begin < x) {
                Unite(self, p);
                // A run above that reaches past this one may touch the next.
                if (runs_[p].end > x) break;
                ++p;
            }
        }
        above = rowFirst;
    }

    // Pass 2: flatten the links in index order (a parent is always final
    // before its children), sum each region's cubes and test attachment.
    const auto count = static_cast<std::uint32_t>(runs_.size());
    roots_.assign(count, Root{});
    const int lastRow = height - 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        Run& run = runs_[i];
        run.parent = runs_[run.parent].parent;
        Root& root = roots_[run.parent];
        root.cubes += static_cast<std::uint32_t>(run.end - run.begin);
        if (run.row == 0 || run.row == lastRow || run.begin == 0 || run.end == width) {
            root.attached = true;
        }
    }

    // Pass 3: a region's list opens at its root, the first run met, and runs
    // arrive in row-major order, so every list comes out in grid order.
    for (std::uint32_t i = 0; i < count; ++i) {
        const Run& run = runs_[i];
        Root& root = roots_[run.parent];
        if (root.attached) continue;
        if (root.list < 0) {
            root.list = static_cast<std::int32_t>(regions.size());
            regions.emplace_back().reserve(root.cubes);
        }
        std::vector<GridPos>& list = regions[static_cast<std::size_t>(root.list)];
        for (int x = run.begin; x < run.end; ++x)
            list.push_back({x, run.row});
    }
    return true;
}

bool FindDetachedRegions(std::span<const std::uint8_t> occupancy, int width, int height,
                         RegionList& regions) {
    thread_local RegionLabeler labeler;
    return labeler.FindDetachedRegions(occupancy, width, height, regions);
}

RegionList ReferenceRegionPass(std::span<const GridPos> cubes, GridPos size) {
    struct Cube {
        GridPos pos;
        std::int32_t region = -1;
    };
    static constexpr std::array<GridPos, 4> offset4{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};

    std::vector<Cube> map;
    map.reserve(cubes.size());
    for (const GridPos& pos : cubes)
        map.push_back({pos});
    std::unordered_map<GridPos, Cube*> hashMap;
    hashMap.reserve(map.size());
    for (Cube& cube : map)
        hashMap.emplace(cube.pos, &cube);

    const auto inGrid = [&](GridPos p) {
        return p.x >= 0 && p.x < size.x && p.y >= 0 && p.y < size.y;
    };

    // Repeated passes until one changes nothing.
    const auto fillRegion = [&](std::int32_t region) {
        bool changed = true;
        while (changed) {
            changed = false;
            for (Cube& cube : map) {
                if (cube.region != region) continue;
                for (const GridPos& offset : offset4) {
                    const GridPos next{cube.pos.x + offset.x, cube.pos.y + offset.y};
                    if (!inGrid(next)) continue;
                    const auto found = hashMap.find(next);
                    if (found == hashMap.end() || found->second->region != -1) continue;
                    found->second->region = region;
                    changed = true;
                }
            }
        }
    };

    // 1. Reset.
    for (Cube& cube : map)
        cube.region = -1;

    // 2. Labelling, walked again until a walk labels nothing.
    std::int32_t region = 0;
    bool labelled = true;
    while (labelled) {
        labelled = false;
        for (Cube& cube : map) {
            if (cube.region != -1) continue;
            cube.region = region;
            fillRegion(region);
            ++region;
            labelled = true;
        }
    }

    // 4. Attachment: a neighbour position outside the grid, cube or not.
    std::vector<bool> attached(static_cast<std::size_t>(region), false);
    for (const Cube& cube : map) {
        for (const GridPos& offset : offset4) {
            if (!inGrid({cube.pos.x + offset.x, cube.pos.y + offset.y})) {
                attached[static_cast<std::size_t>(cube.region)] = true;
            }
        }
    }

    // 5. Lists of the detached regions, opened as their regions are met.
    RegionList regions;
    std::vector<std::int32_t> listOf(static_cast<std::size_t>(region), -1);
    for (const Cube& cube : map) {
        const auto r = static_cast<std::size_t>(cube.region);
        if (attached[r]) continue;
        if (listOf[r] < 0) {
            listOf[r] = static_cast<std::int32_t>(regions.size());
            regions.emplace_back();
        }
        regions[static_cast<std::size_t>(listOf[r])].push_back(cube.pos);
    }
    return regions;
}

}  // namespace Gameplay::CuttingSystem
