#pragma once
// Turns a closed triangle mesh into a grid of occupied cells by casting one
// ray per column along +z and filling the cells between each entry and the
// following exit. The breakable grid uses it one cell deep, as a flat
// occupancy map of the mesh seen along its local z axis.
//
// Columns run x outer, y inner. A column's ray starts at the column centre on
// the box's bottom face; after each hit it moves on by size.z * 1e-7 past the
// hit point, so a triangle is not hit twice and triangles sharing the hit
// point count as one crossing. Hits alternate entry, exit, entry, ...; only
// entry-to-exit stretches are filled, from the cell holding the stretch's
// start to the cell holding its end. The end is clamped to the last layer,
// the start is not: a stretch starting above the box writes nothing. An open
// mesh leaves its last unmatched stretch empty.
//
// The rays are not traced through a tree. Every triangle is first scattered
// over the columns whose centres it covers (the ray/triangle test's own
// inside test, which does not depend on the ray's height), and each step of
// a column tests only its own triangles, with the same arithmetic as
// MeshRayTracer's hit test. The cells are therefore those of a walk with
// MeshRayTracer::TraceRaySlow, bit for bit. (TraceRay, which the walk used
// before, can be an ulp off that where triangles share the hit point; a
// cell changes only if a cell boundary or the next hit lies within that
// ulp.) Inputs that arithmetic could overflow on (a coordinate of 2^30 or
// more, non-finite bounds, a box without positive extent along x or y, a
// triangle whose projected area is below 2^-126) are walked with a
// MeshRayTracer's TraceRay instead, as before.
//
// Inputs the walk cannot handle:
// - Bounds without positive extent along z (a perfectly flat mesh, or Min.z
//   >= Max.z): there is no cell depth to walk, so no column is walked and
//   every cell stays 0; Bounds() is still filled and Count() unchanged.
// - Far from the origin, size.z * 1e-7 can be smaller than the float spacing
//   at the hit point, which would leave the start where it was. The start is
//   then moved to the next float above the hit point instead, so every
//   column ends.
// - Negative sizes at construction are taken as 0 (logged).
// - Triangles with an index outside the vertex list cannot be hit (one
//   error line per mesh).
#include "cutting/Box3.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Gameplay::CuttingSystem {

using platform::Vec3;

class MeshVoxelizer {
public:
    MeshVoxelizer(int32_t width, int32_t height, int32_t depth);

    // Clears the cells and fills them for the mesh within `bounds` (normally
    // the mesh's own bounding box). Count() keeps growing across calls.
    void Voxelize(const std::vector<Vec3>& vertices, const std::vector<int32_t>& indices,
                  const Box3& bounds);

    // Cell writes made by every Voxelize so far (a cell written twice counts twice).
    int32_t Count() const { return count_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t Depth() const { return depth_; }
    // 1 = occupied, 0 = empty; 0 as well for a position outside the grid.
    int32_t Voxel(int32_t x, int32_t y, int32_t z) const;
    // All cells, x slowest and z fastest: index (x * Height + y) * Depth + z.
    std::span<const int32_t> Voxels() const { return voxels_; }
    // Boxes of every node of a MeshRayTracer over the last mesh voxelized,
    // in node order; empty before the first Voxelize. Only displays and
    // diagnostics read them, so the tree is built on the first call after a
    // Voxelize (from a copy of the mesh kept for it), not by Voxelize; that
    // first call must not race another call on the same voxelizer.
    const std::vector<Box3>& Bounds() const;

private:
    // False (nothing written) when the input needs the tree walk.
    bool ScatterAndWalk(const std::vector<Vec3>& vertices, const std::vector<int32_t>& indices,
                        const Box3& bounds, const Vec3& unit);
    void WalkWithTracer(const std::vector<Vec3>& vertices, const std::vector<int32_t>& indices,
                        const Box3& bounds, const Vec3& unit);
    // The column's ray from its start at bounds.Min.z: `trace(z, t)` gives
    // the closest hit distance t from (x, y, z), or false on a miss.
    template <class Trace>
    void WalkColumn(int32_t* column, const Box3& bounds, const Vec3& unit, Trace&& trace);

    int32_t count_ = 0;
    int32_t width_;
    int32_t height_;
    int32_t depth_;
    std::vector<int32_t> voxels_;
    uint32_t writes_ = 0;  // Count() while a Voxelize runs

    // The last mesh, for Bounds(), and the tree boxes once built.
    std::vector<Vec3> meshVertices_;
    std::vector<int32_t> meshIndices_;
    mutable std::vector<Box3> bounds_;
    mutable bool boundsBuilt_ = true;
};

}  // namespace Gameplay::CuttingSystem
