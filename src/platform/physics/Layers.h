#pragma once
// The 32 physics layers: their names and which pairs of layers collide.
//
// Layers the game uses:
//
//   | number | name            | what lives there                                   |
//   |--------|-----------------|----------------------------------------------------|
//   | 0      | "Default"       | everything not placed elsewhere                    |
//   | 8      | "InputPlane"    | the plane input rays hit to place the tools        |
//   | 9      | "Cube"          | cubes of breakable grids (`DestructibleType` Cube) |
//   | 10     | "Brick"         | brick targets (`DestructibleType` Brick)           |
//   | 11     | "Iron"          | iron targets (`DestructibleType` Iron)             |
//   | 12     | "Loot"          | loot pieces of the reward area                     |
//   | 13     | "AlarmDetector" | the tool's collider that sets traps off            |
//   | 15     | "Tap"           | tap targets of the hammer and the cutters          |
//   | 20     | "Done"          | cubes left in a grid once it counts as broken      |
//   | 21     | "Wire"          | wires the cutters cut (`DestructibleType` Wire)    |
//
// Every other number has no name until one is given. At start every layer
// collides with every other; Physics::IgnoreLayerCollision changes that. The
// matrix is process-wide (like the names) and is used by 3D and 2D contacts;
// queries filter by their own layer mask instead.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace platform {

class Layers {
public:
    static constexpr int kCount = 32;

    // -1 for a name no layer has.
    static int NameToLayer(const std::string& name);
    // Empty for a layer without a name or a number out of range.
    static const std::string& LayerToName(int layer);
    // Renames a layer (an empty name clears it); false for a number out of range.
    static bool SetLayerName(int layer, const std::string& name);
    // Grows on every renaming, so lookups by name can be kept.
    static uint64_t namesVersion();
    // The bits of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<const char*> names);

    // The collision matrix. Symmetric; numbers out of range never collide.
    static bool Collides(int a, int b);
    static void SetCollides(int a, int b, bool collide);
    // Bit b of the result is set when layer collides with layer b.
    static uint32_t CollisionMask(int layer);
    // Back to the start state: the table above, every pair colliding.
    static void Reset();
    // Grows on every change of the matrix, so worlds can refresh their pairs.
    static uint64_t matrixVersion();
};

// A set of layers as bits (bit n = layer n).
struct LayerMask {
    uint32_t value = 0;

    static constexpr uint32_t kEverything = 0xffffffffu;
    static LayerMask Everything() { return {kEverything}; }
    static LayerMask Of(int layer) {
        return {layer >= 0 && layer < Layers::kCount ? 1u << layer : 0u};
    }
    static LayerMask GetMask(std::initializer_list<const char*> names) {
        return {Layers::GetMask(names)};
    }
    static int NameToLayer(const std::string& name) { return Layers::NameToLayer(name); }
    static const std::string& LayerToName(int layer) { return Layers::LayerToName(layer); }

    bool Contains(int layer) const {
        return layer >= 0 && layer < Layers::kCount && (value >> layer) & 1u;
    }
    operator uint32_t() const { return value; }
    bool operator==(const LayerMask&) const = default;
};

}  // namespace platform
