#pragma once
// Small 2D trigger contacts in the x–y plane (the reward wheel's sectors and
// pointer). Stepped after the 3D world: every pair of enabled 2D colliders
// with at least one trigger and one Rigidbody2D among them, on layers that
// collide, is tested exactly (boxes rotate with their object about z) and
// reports enter, stay and exit like the 3D triggers. Few colliders are
// expected, so pairs are tested directly.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Collider2D;

class PhysicsWorld2D {
public:
    void Add(Collider2D& c);
    // Exits go to both sides at once unless notify is false (being freed).
    void Remove(Collider2D& c, bool notify = true);
    void Step();

    std::vector<Collider2D*> OverlapPoint(const Vec2& p, uint32_t layerMask) const;
    std::vector<Collider2D*> OverlapCircle(const Vec2& center, float radius,
                                           uint32_t layerMask) const;
    size_t touchingPairCount() const { return pairs_.size(); }

private:
    enum class Kind { kEnter, kStay, kExit };
    struct Pair {
        Collider2D* a;
        Collider2D* b;
        uint32_t seen = 0;
        uint32_t gen = 0;
    };
    bool Live(uint64_t key, uint32_t gen) const;
    void Deliver(Kind kind, Collider2D& self, Collider2D& other, uint64_t key, uint32_t gen);
    std::vector<Collider2D*> colliders_;  // in the order they were enabled
    std::unordered_map<uint64_t, Pair> pairs_;
    uint32_t step_ = 0;
    uint32_t gen_ = 0;
};

}  // namespace platform
