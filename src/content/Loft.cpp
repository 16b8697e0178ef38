/*
 * Joins a list of rings into a closed mesh. Ring stores them in the order they will be connected,
 * and Build gives them one winding, closes the ends and stitches each neighbouring pair with two
 * triangles per side. The smooth flag is read from the later ring of a pair, so the first ring's
 * flag has no effect. Fewer than two rings, or unequal corner counts, give an empty mesh.
 */
#include "content/Loft.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace Content {

namespace {

bool IsPoint(const std::vector<Vec3>& ring) {
    for (const Vec3& p : ring)
        if (glm::length(p - ring[0]) > 1e-6f) return false;
    return true;
}

}  // namespace

Loft& Loft::Ring(std::vector<Vec3> corners, bool smooth) {
    rings_.push_back({std::move(corners), smooth});
    return *this;
}

std::vector<Vec3> Loft::Rectangle(const Vec3& centre, const Vec3& u, const Vec3& v) {
    return {centre - u - v, centre + u - v, centre + u + v, centre - u + v};
}

std::vector<Vec3> Loft::Circle(const Vec3& centre, const Vec3& u, const Vec3& v, int segments) {
    std::vector<Vec3> ring;
    const float step = 2.f * 3.14159265358979f / static_cast<float>(segments);
    // The starting point is not repeated at the end, because Build closes the ring by wrapping the
    // index.
    for (int i = 0; i < segments; ++i)
        ring.push_back(centre + u * std::cos(step * i) + v * std::sin(step * i));
    return ring;
}

MeshData Loft::Build() const {
    MeshData m;
    if (rings_.size() < 2) return m;
    const size_t n = rings_[0].corners.size();
    for (const Band& r : rings_)
        if (r.corners.size() != n || n < 3) {
            platform::Log::Error("Loft: every ring needs the same number (3 or more) of corners");
            return m;
        }

    // Turn every ring counter-clockwise about the axis (right hand), so that
    // (A[k], A[k+1], B[k+1]) faces out of every band.
    std::vector<std::vector<Vec3>> rings;
    for (const Band& r : rings_)
        rings.push_back(r.corners);
    // The sum runs over all rings, so a ring shrunk to a point adds nothing and cannot decide the
    // direction. A square of side 2 running counter-clockwise about the axis adds 4 × 2 = 8.
    float turn = 0;
    for (const auto& ring : rings) {
        Vec3 c(0);
        for (const Vec3& p : ring)
            c += p;
        c /= static_cast<float>(n);
        for (size_t k = 0; k < n; ++k)
            turn += glm::dot(glm::cross(ring[k] - c, ring[(k + 1) % n] - c), axis_);
    }
    // All rings are reversed together, which keeps corner k of one ring opposite corner k of the
    // next.
    if (turn < 0)
        for (auto& ring : rings)
            std::reverse(ring.begin(), ring.end());

    // An end that is a tip has no area to close.
    if (!IsPoint(rings.front())) m.AddFlatPolygon(rings.front(), -axis_);
    if (!IsPoint(rings.back())) m.AddFlatPolygon(rings.back(), axis_);

    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const auto& A = rings[r];
        const auto& B = rings[r + 1];
        std::vector<Vec3> faceNormal(n), cornerNormal(n);
        for (size_t k = 0; k < n; ++k) {
            const size_t k1 = (k + 1) % n;
            // Adding both triangles' cross products still gives a normal when one of them
            // collapses, as happens where the next ring is a tip.
            const Vec3 f =
                glm::cross(A[k1] - A[k], B[k1] - A[k]) + glm::cross(B[k1] - A[k], B[k] - A[k]);
            faceNormal[k] = glm::length(f) > 0 ? glm::normalize(f) : Vec3(0);
        }
        for (size_t k = 0; k < n; ++k) {
            // The two faces that meet at corner k are averaged. Normals are worked out per band,
            // so the edge between two bands stays sharp even when both are smooth.
            const Vec3 s = faceNormal[(k + n - 1) % n] + faceNormal[k];
            cornerNormal[k] = glm::length(s) > 0 ? glm::normalize(s) : faceNormal[k];
        }
        for (size_t k = 0; k < n; ++k) {
            const size_t k1 = (k + 1) % n;
            const Vec3 f1 = glm::cross(A[k1] - A[k], B[k1] - A[k]);
            const Vec3 f2 = glm::cross(B[k1] - A[k], B[k] - A[k]);
            if (rings_[r + 1].smooth) {
                m.AddSmoothTriangle(A[k], A[k1], B[k1], cornerNormal[k], cornerNormal[k1],
                                    cornerNormal[k1], f1);
                m.AddSmoothTriangle(A[k], B[k1], B[k], cornerNormal[k], cornerNormal[k1],
                                    cornerNormal[k], f2);
            } else {
                m.AddFlatTriangle(A[k], A[k1], B[k1], f1);
                m.AddFlatTriangle(A[k], B[k1], B[k], f2);
            }
        }
    }
    return m;
}

}  // namespace Content
