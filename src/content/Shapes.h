#pragma once
// Meshes the project makes for itself: the breakable objects of the levels
// and the props and loot around them. Every mesh has normals (flat on hard
// edges, along the radius on round outlines) and triangles wound so that
// cross(b - a, c - a) points out of the solid.
//
// Breakable shapes are closed solids (every edge shared by exactly two
// triangles) with thickness along z, as the voxelizer needs: seen from the
// front they are centred on the origin, with the front face at z = -depth/2
// (towards the viewer) and the back at +depth/2. A hole runs through the
// whole depth, so the grid built from the mesh has no cubes there.
//
// Props and loot stand on y = 0, centred on the y axis, and are closed too.
//
// Out-of-range sizes are logged as errors and brought into range, so a mesh
// is always made and always closed.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace Content {

// While one lives, the generators' messages end with " (on <owner>)", the
// object whose mesh is being made (ShapeMesh names its object path).
class ShapeOwner {
public:
    explicit ShapeOwner(std::string owner);
    ~ShapeOwner();
    ShapeOwner(const ShapeOwner&) = delete;
    ShapeOwner& operator=(const ShapeOwner&) = delete;

private:
    std::string previous_;
};

using platform::Rect;
using platform::Vec2;
using platform::Vec3;
using MeshPtr = std::shared_ptr<platform::Mesh>;

struct GrilleShape {
    float width = 2, height = 3, depth = 0.1f;
    int verticalBars = 5;
    int horizontalBars = 0;
    float barThickness = 0.08f;
    float border = 0.15f;  // the frame round the bars
};

struct VaultDoorShape {
    float radius = 1.5f;
    float depth = 0.4f;
    int segments = 48;       // round the outline; spokes need 4 or more per spoke
    float rimWidth = 0.15f;  // raised ring round the edge; 0 = none
    float hubRadius = 0.3f;  // raised disc in the middle
    float relief = 0.08f;    // how far rim, hub and spokes stand out of the face
    int spokes = 0;          // raised bars from hub to rim
    int spokeSegments = 2;   // how many of the segments each spoke spans
};

class Shapes {
public:
    // ---- breakable ----
    // A box; `bevel` cuts every edge of the front and back faces at 45 degrees.
    static MeshPtr Slab(float width, float height, float depth, float bevel = 0);
    // A rectangle with a rectangular opening `border` in from each side.
    static MeshPtr Frame(float width, float height, float border, float depth);
    // Bars inside a frame, joined into one solid.
    static MeshPtr Grille(const GrilleShape& shape);
    // A slab with a rectangular window; `window` is x, y (lower left), width
    // and height in the door's own coordinates (origin at its centre).
    static MeshPtr DoorWithWindow(float width, float height, float depth, const Rect& window);
    // A thick disc with an optional raised rim, hub and spokes.
    static MeshPtr VaultDoor(const VaultDoorShape& shape);
    // A slab with round holes on the border of an across x down grid inset
    // from its edges (2 x 2: one in each corner; 1 x 1: one in the middle).
    static MeshPtr BoltPanel(float width, float height, float depth, int across, int down,
                             float holeRadius, int segments = 16);
    // A slab with round holes at the given centres. Each hole needs a square
    // of 1.7 radii round it inside the panel; squares of different holes must
    // not overlap, and holes that do not line up exactly must keep their
    // squares clear of each other's rows and columns. Holes that break this
    // are left out (logged).
    static MeshPtr PanelWithHoles(float width, float height, float depth,
                                  const std::vector<Vec2>& centres, float holeRadius,
                                  int segments = 16);
    // The nearest place to p where a hole of holeRadius fits in the panel
    // and keeps to the rules above with every other place this returns for
    // the same panel: places lie on a lattice, so two of them are the same
    // or apart.
    static Vec2 FitHole(Vec2 p, float width, float height, float holeRadius);

    // ---- props and loot ----
    // A brick of notes lying flat (length along x), bundles one on another;
    // it rests on its band (CashBand), a little off the ground.
    static MeshPtr CashStack(float length = 0.66f, float width = 0.3f, float height = 0.12f);
    // The paper band round the middle of that stack, proud of the notes.
    static MeshPtr CashBand(float length = 0.66f, float width = 0.3f, float height = 0.12f);
    // An ingot: its top is `taper` smaller than its base on every side, with
    // a bevelled rim round the top.
    static MeshPtr GoldBar(float length = 0.5f, float width = 0.22f, float height = 0.12f,
                           float taper = 0.04f);
    // The stamped plate on top of that bar.
    static MeshPtr GoldStamp(float length = 0.5f, float width = 0.22f, float height = 0.12f,
                             float taper = 0.04f);
    // A cut stone: flat table on top, two rows of crown facets, girdle and a
    // pointed base.
    static MeshPtr Gem(float radius = 0.15f, float height = 0.2f, int facets = 8);
    // A loose heap of `coins` coins (1 to 10) of that radius in short stacks.
    static MeshPtr CoinPile(float radius = 0.06f, int coins = 7);
    // A box with a lid that overhangs its sides.
    static MeshPtr JewelleryBox(float width = 0.4f, float depth = 0.3f, float height = 0.25f);
    // A figure on a square pedestal, `height` tall in all.
    static MeshPtr Statue(float height = 1.f);
};

}  // namespace Content
