#pragma once
// A closed solid made of flat-topped cells, seen from the front: convex cells
// in the x-y plane share corners by index, each with its own front depth
// (smaller z is nearer the viewer), and all reach back to one back plane.
// Where cells of different depth meet, a step wall joins them; where a cell
// borders no cell (the outline, or a hole), a wall runs down to the back.
// Every wall is split at every depth met at its corners, so the result is
// watertight: each edge is shared by exactly two triangles.
//
// The cells must tile without T-junctions: a cell edge is either on the
// outline or exactly the edge of one other cell. Two cells that only touch
// at a corner make an edge shared by four triangles; avoid that layout.
#include <map>
#include <utility>
#include <vector>

#include "content/MeshData.h"

namespace Content {

class CellSolid {
public:
    // A corner point; the same coordinates give the same index.
    int32_t Point(const Vec2& p);
    // Walls whose two corners lie on one circle around `centre` get normals
    // pointing along the radius (a round outline or hole looks round).
    void SetRound(int32_t point, const Vec2& centre);
    // A convex cell with corners in either order round its edge.
    void AddCell(std::vector<int32_t> corners, float front);

    MeshData Build(float back) const;

private:
    struct Cell {
        std::vector<int32_t> corners;  // counter-clockwise (x right, y up)
        float front;
    };
    std::vector<Vec2> points_;
    std::map<std::pair<float, float>, int32_t> index_;
    std::map<int32_t, Vec2> round_;
    std::vector<Cell> cells_;
};

}  // namespace Content
