/*
 * Turns a flat layout of cells into a closed triangle mesh. Point hands out the indices that
 * SetRound and AddCell take, so the points come first and Build last. Build first notes which cell
 * lies left of each directed edge and which depths meet at each corner. It then emits every cell's
 * front and back, and looks up each edge in reverse to find the neighbour and decide on a wall.
 */
#include "content/CellSolid.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Content {

int32_t CellSolid::Point(const Vec2& p) {
    // An existing key is left alone, so a repeated point returns its old index. The match is
    // exact: coordinates that differ in the last bit give two points, and cells built on them no
    // longer share an edge.
    auto [it, added] =
        index_.emplace(std::make_pair(p.x, p.y), static_cast<int32_t>(points_.size()));
    if (added) points_.push_back(p);
    return it->second;
}

void CellSolid::SetRound(int32_t point, const Vec2& centre) {
    round_[point] = centre;
}

void CellSolid::AddCell(std::vector<int32_t> corners, float front) {
    if (corners.size() < 3) return;
    float area2 = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec2& a = points_[corners[i]];
        const Vec2& b = points_[corners[(i + 1) % corners.size()]];
        area2 += a.x * b.y - b.x * a.y;
    }
    // The sum is twice the signed area. The corners (0,0), (0,1), (1,1) give -1, so they run
    // clockwise and are reversed; the edge lookup in Build relies on one common direction.
    if (area2 < 0) std::reverse(corners.begin(), corners.end());
    cells_.push_back({std::move(corners), front});
}

MeshData CellSolid::Build(float back) const {
    MeshData m;
    const Vec3 toViewer(0, 0, -1), away(0, 0, 1);

    // Which cell lies on the left of each directed edge, and every depth met at each corner.
    std::map<std::pair<int32_t, int32_t>, size_t> leftOf;
    std::vector<std::set<float>> depths(points_.size());
    for (size_t c = 0; c < cells_.size(); ++c) {
        const auto& k = cells_[c].corners;
        for (size_t i = 0; i < k.size(); ++i) {
            // Neighbours that both run counter-clockwise pass their common edge in opposite
            // directions, so each has its own key.
            leftOf[{k[i], k[(i + 1) % k.size()]}] = c;
            depths[k[i]].insert(cells_[c].front);
            depths[k[i]].insert(back);
        }
    }

    for (size_t c = 0; c < cells_.size(); ++c) {
        const Cell& cell = cells_[c];
        std::vector<Vec3> front, rear;
        for (int32_t i : cell.corners) {
            front.emplace_back(points_[i], cell.front);
            rear.emplace_back(points_[i], back);
        }
        m.AddFlatPolygon(front, toViewer);
        m.AddFlatPolygon(rear, away);

        // A wall on every edge where this cell stands nearer the viewer than
        // what lies beyond it (another cell's front, or the back plane).
        for (size_t e = 0; e < cell.corners.size(); ++e) {
            const int32_t a = cell.corners[e], b = cell.corners[(e + 1) % cell.corners.size()];
            auto other = leftOf.find({b, a});
            const float beyond = other == leftOf.end() ? back : cells_[other->second].front;
            // Of two neighbours only the nearer builds the wall: with fronts 0 and 0.5 the first
            // spans 0 to 0.5, and the second fails the test. Equal fronts need no wall.
            if (!(cell.front < beyond)) continue;
            const Vec2 pa = points_[a], pb = points_[b];
            const Vec2 d = pb - pa;
            const Vec3 out = glm::normalize(Vec3(d.y, -d.x, 0));  // right of a->b: outside the cell

            // Normals: flat, or along the radius on a round outline.
            Vec3 na = out, nb = out;
            auto ra = round_.find(a), rb = round_.find(b);
            if (ra != round_.end() && rb != round_.end() && ra->second == rb->second) {
                const float la = glm::length(pa - ra->second), lb = glm::length(pb - rb->second);
                // Corners at different distances from the centre, such as the ends of a radial
                // edge, keep the flat normal.
                if (std::abs(la - lb) <= 1e-4f * std::max(la, lb)) {
                    Vec3 ua = glm::normalize(Vec3(pa - ra->second, 0));
                    Vec3 ub = glm::normalize(Vec3(pb - rb->second, 0));
                    // At a hole the outside of the cell lies towards the centre, so the radius is
                    // turned round.
                    const float sign = glm::dot(ua, out) < 0 ? -1.f : 1.f;
                    na = ua * sign;
                    nb = ub * sign;
                }
            }

            // Both sides split at every depth met at their corner, joined as a ladder.
            auto side = [&](int32_t p) {
                std::vector<float> zs;
                // The set is sorted and holds both cell.front and beyond for either corner, so
                // each list starts and ends at the same depths as the other.
                for (float z : depths[p])
                    if (z >= cell.front && z <= beyond) zs.push_back(z);
                return zs;
            };
            const std::vector<float> za = side(a), zb = side(b);
            size_t i = 0, j = 0;
            // Each step advances the side whose next depth comes first. With za = 0, 1, 2 and zb =
            // 0, 2 it goes a to 1, a to 2, then b to 2: three triangles that leave no split
            // unmatched.
            while (i + 1 < za.size() || j + 1 < zb.size()) {
                const bool stepA =
                    j + 1 >= zb.size() || (i + 1 < za.size() && za[i + 1] <= zb[j + 1]);
                const Vec3 A(pa, za[i]), B(pb, zb[j]);
                if (stepA) {
                    m.AddSmoothTriangle(A, B, Vec3(pa, za[i + 1]), na, nb, na, out);
                    ++i;
                } else {
                    m.AddSmoothTriangle(A, B, Vec3(pb, zb[j + 1]), na, nb, nb, out);
                    ++j;
                }
            }
        }
    }
    return m;
}

}  // namespace Content
