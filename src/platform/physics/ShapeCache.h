#pragma once
// Bullet shapes shared by every collider of the same solid: thousands of
// equal cubes use one box shape. Hulls are made per collider.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/physics/ShapeDesc.h"

class btCollisionShape;

namespace platform {

class ShapeCache {
public:
    ShapeCache();
    ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // One more user of the shape for desc; null for a hull that spans no solid.
    btCollisionShape* Acquire(const ShapeDesc& desc);
    void Release(btCollisionShape* shape);
    size_t sharedCount() const { return entries_.size(); }

private:
    struct Key {
        uint8_t kind;
        int8_t axis;
        float a, b, c;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const noexcept;
    };
    struct Entry {
        std::unique_ptr<btCollisionShape> shape;
        Key key;
        uint32_t users = 0;
    };
    // Each shape points at its entry (shared) or is marked as a hull, so a
    // release needs no search.
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::unordered_map<const btCollisionShape*, std::unique_ptr<btCollisionShape>> hulls_;
};

}  // namespace platform
