/*
 * Keeps one process-wide table of layer names and a symmetric collision matrix, one 32-bit row per
 * layer. Lookups read the table directly, while changes also raise one of two counters, for names
 * or for the matrix. A caller that remembers a counter can tell its cached result is stale by
 * comparing numbers.
 */
#include "platform/physics/Layers.h"

#include <array>

namespace platform {
namespace {

struct LayerTable {
    std::array<std::string, Layers::kCount> names;
    std::array<uint32_t, Layers::kCount> rows{};  // row a, bit b: a collides with b
    uint64_t version = 1;
    uint64_t namesVersion = 1;

    LayerTable() { Reset(); }
    // The counters go up here instead of starting over, so a reset also looks like a change to
    // whoever kept an old value.
    void Reset() {
        names = {};
        names[0] = "Default";
        names[8] = "InputPlane";
        names[9] = "Cube";
        names[10] = "Brick";
        names[11] = "Iron";
        names[12] = "Loot";
        names[13] = "AlarmDetector";
        names[15] = "Tap";
        names[20] = "Done";
        names[21] = "Wire";
        rows.fill(0xffffffffu);
        ++version;
        ++namesVersion;
    }
};

LayerTable& T() {
    static LayerTable t;
    return t;
}

bool InRange(int layer) {
    return layer >= 0 && layer < Layers::kCount;
}

}  // namespace

int Layers::NameToLayer(const std::string& name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    auto& names = T().names;
    // If two layers share a name, the lower number wins.
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string empty;
    return InRange(layer) ? T().names[layer] : empty;
}

bool Layers::SetLayerName(int layer, const std::string& name) {
    if (!InRange(layer)) return false;
    T().names[layer] = name;
    ++T().namesVersion;
    return true;
}

uint64_t Layers::namesVersion() {
    return T().namesVersion;
}

uint32_t Layers::GetMask(std::initializer_list<const char*> names) {
    uint32_t mask = 0;
    for (const char* n : names)
        if (int l = n ? NameToLayer(n) : -1; l >= 0) mask |= 1u << l;
    return mask;
}

bool Layers::Collides(int a, int b) {
    // The range tests come first because shifting a 32-bit value by a negative count or by 32 or
    // more is undefined.
    return InRange(a) && InRange(b) && (T().rows[a] >> b) & 1u;
}

void Layers::SetCollides(int a, int b, bool collide) {
    // Setting a pair to the state it already has leaves the counter alone, so physics worlds don't
    // refresh their filters for nothing.
    if (!InRange(a) || !InRange(b) || Collides(a, b) == collide) return;
    auto& rows = T().rows;
    if (collide) {
        // Both rows change together to keep the matrix symmetric: for layers 9 and 12, row 9 gets
        // bit 12 and row 12 gets bit 9.
        rows[a] |= 1u << b;
        rows[b] |= 1u << a;
    } else {
        rows[a] &= ~(1u << b);
        rows[b] &= ~(1u << a);
    }
    ++T().version;
}

uint32_t Layers::CollisionMask(int layer) {
    return InRange(layer) ? T().rows[layer] : 0u;
}

void Layers::Reset() {
    T().Reset();
}

uint64_t Layers::matrixVersion() {
    return T().version;
}

}  // namespace platform
