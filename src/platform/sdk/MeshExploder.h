#pragma once
// Bursts an object into convex fragments that fly apart under physics and
// fade out. The object's mesh is cut by a grid of cells over its bounds;
// each cell keeps the convex hull of the part of the mesh inside it, and
// becomes a new object with its own mesh, a copy of the source material (so
// each fragment fades alone), a convex mesh collider and a rigid body pushed
// outwards from the source's centre. Fragments are destroyed once faded.
// Random jitter comes from the shared generator, so a seeded run repeats.
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace platform {

class Mesh;
class Material;

class MeshExploder {
public:
    struct Options {
        int cellsPerAxis = 2;      // fragments: up to cellsPerAxis³
        float speed = 1.5f;        // outward speed given to each fragment
        float speedJitter = 0.3f;  // share of the speed varied at random
        float fadeDelay = 1.f;     // seconds before the fade starts
        float fadeTime = 1.f;      // seconds of the fade
        float fragmentMass = 0.2f;
        Transform* parent = nullptr;  // where the fragments go (a root when null)
    };

    // Bursts `source` (its MeshFilter's mesh and its renderer's material) and
    // switches it off. A source without a mesh is only switched off. Returns
    // the fragment objects (alive until their fade is over).
    static std::vector<GameObject*> Explode(GameObject& source, const Options& options);
    static std::vector<GameObject*> Explode(GameObject& source) { return Explode(source, {}); }

    // Bursts a mesh placed at a world position, rotation and scale, without a
    // source object (a thing that is gone but should still burst).
    static std::vector<GameObject*> Explode(const Mesh& mesh,
                                            const std::shared_ptr<Material>& material,
                                            const Vec3& position, const Quat& rotation,
                                            const Vec3& scale, const Options& options);

    // The convex pieces of `mesh` (local space), one list of hull points per
    // non-empty cell of a cellsPerAxis³ grid over the mesh bounds.
    static std::vector<std::vector<Vec3>> SplitCells(const Mesh& mesh, int cellsPerAxis);
    // A closed, outward-wound, flat-shaded mesh of the convex hull of points;
    // null when the points span no volume.
    static std::shared_ptr<Mesh> HullMesh(const std::vector<Vec3>& points);

    static constexpr int kMaxCellsPerAxis = 8;
};

}  // namespace platform
