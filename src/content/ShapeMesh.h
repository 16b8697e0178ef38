#pragma once
// Gives the object's MeshFilter a mesh from the shape generators, so level
// files describe a wall, a door or a bar of gold by its measures instead of
// shipping vertex data. The mesh is made in Awake, before a breakable
// object's Start turns it into cubes. Shapes with equal parameters share one
// mesh. Loot of two materials gets its second part as a child made here too:
// a cash stack its paper band ("Band", material "Cash Band"), a gold bar its
// stamped plate ("Stamp", material "Gold Stamp").
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/Mesh.h"

namespace Content {

enum class ShapeKind : int32_t {
    Slab,
    Frame,
    Grille,
    DoorWithWindow,
    VaultDoor,
    BoltPanel,
    PanelWithHoles,
    CashStack,
    GoldBar,
    Gem,
    JewelleryBox,
    Statue,
    CoinPile
};

class ShapeMesh : public platform::Component {
    BREAKIN_COMPONENT(ShapeMesh)
public:
    ShapeKind shape = ShapeKind::Slab;
    // Width (x), height (y) and depth (z). Props and loot read it as their
    // own measures: length, width and height for cash and gold, radius (x)
    // and height (y) for a gem, width, depth and height for a jewellery box,
    // the height (y) of a statue. A zero measure keeps the shape's own size
    // (2 x 2 x 0.2 for the breakables, life size for props and loot).
    platform::Vec3 size{0, 0, 0};
    float bevel = 0;                                 // Slab
    float border = 0.15f;                            // Frame, Grille
    GridPos bars{5, 0};                              // Grille: vertical, horizontal
    float barThickness = 0.08f;                      // Grille
    platform::Rect window{-0.4f, 0.2f, 0.8f, 0.6f};  // DoorWithWindow (x, y, width, height)
    GridPos holes{2, 2};                             // BoltPanel: across, down
    std::vector<platform::Vec2> holeCentres;         // PanelWithHoles
    float holeRadius = 0.08f;                        // BoltPanel, PanelWithHoles
    int32_t segments = 48;                           // VaultDoor outline; hole outlines use 16
    int32_t spokes = 0;                              // VaultDoor
    float rim = 0.15f;                               // VaultDoor rim width
    float hub = 0.3f;                                // VaultDoor hub radius
    float relief = 0.08f;  // VaultDoor: how far rim, hub and spokes stand out of the face
    float taper = 0.04f;   // GoldBar
    int32_t facets = 8;    // Gem
    int32_t coins = 7;     // CoinPile

    static void Fields(platform::FieldTable<ShapeMesh>& t);

    void Awake() override;

    // The mesh these parameters describe (shared between equal shapes).
    platform::MeshPtr Make() const;

private:
    void Dress();
};

}  // namespace Content

template <>
struct platform::EnumNames<Content::ShapeKind> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Slab", 0},      {"Frame", 1},     {"Grille", 2},         {"DoorWithWindow", 3},
                {"VaultDoor", 4}, {"BoltPanel", 5}, {"PanelWithHoles", 6}, {"CashStack", 7},
                {"GoldBar", 8},   {"Gem", 9},       {"JewelleryBox", 10},  {"Statue", 11},
                {"CoinPile", 12}};
    }
};
