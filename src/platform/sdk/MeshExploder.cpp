/*
 * Cuts a mesh into convex pieces and launches each as a fading physics object. SplitCells gathers
 * a point cloud for each grid cell, HullMesh wraps a cloud in a closed mesh, and the longer
 * Explode places, colours, pushes and schedules the removal of the result. The shorter Explode
 * reads these inputs from an object and then switches it off. Geometry stays in the mesh's local
 * space until Explode applies scale, rotation and position, in that order.
 */
#include "platform/sdk/MeshExploder.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"

namespace platform {
namespace {

// Keeps the part of a convex polygon on the side axis·p <= limit (sign +1)
// or axis·p >= limit (sign −1).
std::vector<Vec3> ClipPolygon(const std::vector<Vec3>& poly, int axis, float limit, float sign) {
    // Walks the edges in order, keeping inside corners and adding a point where an edge crosses
    // the limit, so the result stays an ordered convex polygon. Points exactly on the limit count
    // as inside for both signs, so two neighbouring cells both receive the points on their shared
    // face.
    std::vector<Vec3> out;
    if (poly.empty()) return out;
    auto inside = [&](const Vec3& p) { return sign * (p[axis] - limit) <= 0.f; };
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec3& a = poly[i];
        const Vec3& b = poly[(i + 1) % poly.size()];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) {
            // The ends lie on different sides, so their coordinates differ and the division is by
            // a non-zero number. With a at 0, b at 4 and the limit at 1, t is 0.25 and the new
            // point lies at 1.
            const float t = (limit - a[axis]) / (b[axis] - a[axis]);
            out.push_back(a + (b - a) * t);
        }
    }
    return out;
}

// Fade blending, the way the game's transparent materials are set up.
void MakeFading(Material& m) {
    // The fade changes alpha, which shows only when the material blends. These settings go to a
    // fragment's own copy of the material, not to the source's.
    m.SetInt("_SrcBlend", 5);
    m.SetInt("_DstBlend", 10);
    m.SetInt("_ZWrite", 0);
    m.EnableKeyword("_ALPHABLEND_ON");
    m.SetRenderQueue(3000);
}

}  // namespace

// Collects points per cell from two sources: the surface triangles clipped to the cell, and the
// cell corners lying inside the mesh. Points may repeat or lie within the hull, since HullMesh
// reduces them later. An empty mesh gives no cells, and the grid count is clamped to
// 1..kMaxCellsPerAxis.
std::vector<std::vector<Vec3>> MeshExploder::SplitCells(const Mesh& mesh, int cellsPerAxis) {
    std::vector<std::vector<Vec3>> cells;
    const auto& v = mesh.vertices();
    const auto& tri = mesh.triangles();
    if (v.empty() || tri.size() < 3) return cells;
    const int k = std::clamp(cellsPerAxis, 1, kMaxCellsPerAxis);

    Vec3 lo = v[0], hi = v[0];
    for (const Vec3& p : v) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Vec3 size = hi - lo;
    // The tolerance scales with the largest side, so corners lying on a face still count as inside
    // despite rounding; a mesh 2 units wide gets 0.0002.
    const float eps = 1e-4f * std::max({size.x, size.y, size.z, 1e-6f});

    // Face planes, for telling which cell corners lie inside the mesh (exact
    // for a closed convex mesh; a hollow mesh gets slimmer fragments).
    struct Plane {
        Vec3 n;
        float d;
    };
    std::vector<Plane> planes;
    for (size_t t = 0; t + 2 < tri.size(); t += 3) {
        const Vec3 &a = v[tri[t]], &b = v[tri[t + 1]], &c = v[tri[t + 2]];
        // Relies on triangles wound so that this normal points outwards; insideMesh takes the
        // negative side of each plane as the inside.
        const Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // A triangle without area has no usable normal, and dividing by its length would spoil the
        // inside test.
        if (len <= 1e-12f) continue;
        planes.push_back({n / len, glm::dot(n / len, a)});
    }
    auto insideMesh = [&](const Vec3& p) {
        for (const Plane& pl : planes)
            if (glm::dot(pl.n, p) - pl.d > eps) return false;
        return true;
    };

    for (int ix = 0; ix < k; ++ix)
        for (int iy = 0; iy < k; ++iy)
            for (int iz = 0; iz < k; ++iz) {
                // A cell's upper bound uses the same formula as its neighbour's lower bound, so
                // the cells meet without a gap. For bounds 0..2 and k = 2, ix = 1 covers 1..2.
                const Vec3 cmin = lo + size * Vec3(ix, iy, iz) / static_cast<float>(k);
                const Vec3 cmax = lo + size * Vec3(ix + 1, iy + 1, iz + 1) / static_cast<float>(k);
                std::vector<Vec3> pts;
                for (size_t t = 0; t + 2 < tri.size(); t += 3) {
                    std::vector<Vec3> poly{v[tri[t]], v[tri[t + 1]], v[tri[t + 2]]};
                    for (int axis = 0; axis < 3 && !poly.empty(); ++axis) {
                        // Six cuts, two per axis, leave the part of the triangle within the cell;
                        // the loop ends early once nothing is left.
                        poly = ClipPolygon(poly, axis, cmax[axis], 1.f);
                        poly = ClipPolygon(poly, axis, cmin[axis], -1.f);
                    }
                    pts.insert(pts.end(), poly.begin(), poly.end());
                }
                // The surface alone misses the inner corners. In a cube split with k = 2, each
                // cell's corner at the cube's centre comes from this test, and with k = 3 the
                // middle cell has no other points at all. The bits of c choose min or max per
                // axis: c = 5 is max x, min y, max z.
                for (int c = 0; c < 8; ++c) {
                    const Vec3 p((c & 1) ? cmax.x : cmin.x, (c & 2) ? cmax.y : cmin.y,
                                 (c & 4) ? cmax.z : cmin.z);
                    if (insideMesh(p)) pts.push_back(p);
                }
                // Four points are the least that can enclose a volume. Flat sets of four or more
                // still pass here and are turned down by HullMesh.
                if (pts.size() >= 4) cells.push_back(std::move(pts));
            }
    return cells;
}

std::shared_ptr<Mesh> MeshExploder::HullMesh(const std::vector<Vec3>& points) {
    if (points.size() < 4) return nullptr;
    btConvexHullComputer hull;
    hull.compute(&points[0].x, sizeof(Vec3), static_cast<int>(points.size()), 0, 0);
    if (hull.vertices.size() < 4 || hull.faces.size() < 4) return nullptr;

    // The average of the hull's vertices lies inside it, which gives a reference for turning faces
    // outwards and for summing the volume.
    Vec3 centre(0);
    for (int i = 0; i < hull.vertices.size(); ++i) {
        const btVector3& p = hull.vertices[i];
        centre += Vec3(p.x(), p.y(), p.z());
    }
    centre /= static_cast<float>(hull.vertices.size());

    std::vector<Vec3> verts, normals;
    std::vector<Vec2> uv;
    std::vector<int32_t> tris;
    float volume = 0;
    for (int f = 0; f < hull.faces.size(); ++f) {
        std::vector<Vec3> poly;
        const btConvexHullComputer::Edge* start = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* e = start;
        // Follows the face's edges back to the first one; the size test bounds the walk should it
        // not close.
        do {
            const btVector3& p = hull.vertices[e->getSourceVertex()];
            poly.emplace_back(p.x(), p.y(), p.z());
            e = e->getNextEdgeOfFace();
        } while (e != start && poly.size() <= static_cast<size_t>(hull.vertices.size()));
        if (poly.size() < 3) continue;
        Vec3 fc(0);
        for (const Vec3& p : poly)
            fc += p;
        fc /= static_cast<float>(poly.size());
        Vec3 n(0);
        for (size_t i = 1; i + 1 < poly.size(); ++i)
            n += glm::cross(poly[i] - poly[0], poly[i + 1] - poly[0]);
        // A normal pointing towards the centre means the face is wound inwards, so the corner
        // order and the normal are flipped together.
        if (glm::dot(n, fc - centre) < 0) {
            std::reverse(poly.begin(), poly.end());
            n = -n;
        }
        const float len = glm::length(n);
        if (len <= 1e-12f) continue;
        n /= len;
        // Corners are stored anew for each face, so each face keeps its own normal. A cube's 8
        // corners become 24 vertices and 12 triangles.
        const auto base = static_cast<int32_t>(verts.size());
        for (const Vec3& p : poly) {
            verts.push_back(p);
            normals.push_back(n);
            uv.emplace_back(0.5f, 0.5f);
        }
        for (size_t i = 1; i + 1 < poly.size(); ++i) {
            tris.insert(tris.end(),
                        {base, base + static_cast<int32_t>(i), base + static_cast<int32_t>(i + 1)});
            // Adds the tetrahedron between the centre and this triangle, positive for an outward
            // face. A unit cube sums 12 parts of 1/12 to 1.
            volume +=
                glm::dot(poly[0] - centre, glm::cross(poly[i] - centre, poly[i + 1] - centre)) /
                6.f;
        }
    }
    if (volume <= 1e-9f) return nullptr;
    auto mesh = std::make_shared<Mesh>("Fragment");
    mesh->SetVertices(std::move(verts));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

// A cell whose points enclose no volume yields no object, so the returned list can be shorter than
// the list of cells.
std::vector<GameObject*> MeshExploder::Explode(const Mesh& mesh,
                                               const std::shared_ptr<Material>& material,
                                               const Vec3& position, const Quat& rotation,
                                               const Vec3& scale, const Options& options) {
    std::vector<GameObject*> out;
    Engine& engine = Engine::Get();
    const Vec3 meshCentre = mesh.bounds().center;
    for (std::vector<Vec3>& cell : SplitCells(mesh, options.cellsPerAxis)) {
        // The piece's pivot: the middle of its box (a plain average would
        // lean towards where clipping left many points).
        Vec3 lo = cell[0], hi = cell[0];
        for (const Vec3& p : cell) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // The points are shifted by c and the object is placed at the transformed c, so the piece
        // appears exactly where it sat in the whole mesh while turning about its own middle.
        const Vec3 c = (lo + hi) * 0.5f;
        for (Vec3& p : cell)
            p -= c;
        std::shared_ptr<Mesh> piece = HullMesh(cell);
        if (!piece) continue;

        GameObject* go = engine.CreateObject("Fragment", options.parent);
        Transform& t = go->transform();
        t.SetPositionAndRotation(position + rotation * (scale * c), rotation);
        t.SetLocalScale(scale);

        go->AddComponent<MeshFilter>()->SetSharedMesh(piece);
        auto own = material ? std::make_shared<Material>(*material)
                            : std::make_shared<Material>("Fragment");
        MakeFading(*own);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(own);
        go->AddComponent<MeshCollider>()->SetPoints(piece->vertices());
        Rigidbody* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(options.fragmentMass);

        Vec3 dir = rotation * (scale * (c - meshCentre));
        // With an odd grid the middle piece can sit on the mesh centre and have no outward
        // direction. The fixed -1 keeps the random replacement from having zero length.
        if (glm::length(dir) < 1e-5f)
            dir = Vec3(Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), -1.f);
        dir = glm::normalize(dir);
        // A speedJitter of 0.3 gives a factor of 0.7 to 1.3, so a speed of 1.5 becomes 1.05 to
        // 1.95. Changing the order or number of random draws changes what a seeded run produces.
        const float jitter = 1.f + Random::Range(-options.speedJitter, options.speedJitter);
        rb->AddForce(dir * options.speed * jitter, ForceMode::VelocityChange);

        const Color start = own->color();
        // The lambda holds a share of the material, keeping it alive for as long as the tween may
        // call it.
        Tween::Alpha(go, start.a, 0.f, options.fadeTime, [own, start](float a) {
            own->SetColor(Color(start.r, start.g, start.b, a));
        }).SetDelay(options.fadeDelay);
        // Timed to the end of the fade: 2 seconds after the burst with the default options.
        engine.Destroy(go, options.fadeDelay + options.fadeTime);
        out.push_back(go);
    }
    return out;
}

std::vector<GameObject*> MeshExploder::Explode(GameObject& source, const Options& options) {
    std::vector<GameObject*> out;
    MeshFilter* filter = source.GetComponent<MeshFilter>();
    if (filter && filter->sharedMesh()) {
        MeshRenderer* renderer = source.GetComponent<MeshRenderer>();
        const Transform& t = source.transform();
        out = Explode(*filter->sharedMesh(), renderer ? renderer->sharedMaterial() : nullptr,
                      t.position(), t.rotation(), t.lossyScale(), options);
    } else {
        Log::Warning("MeshExploder: " + source.name() + " has no mesh to burst");
    }
    // Done last, after the mesh, material and world placement have been read from the source.
    source.SetActive(false);
    return out;
}

}  // namespace platform
