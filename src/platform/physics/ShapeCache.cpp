/*
 * Hands out Bullet collision shapes built from a ShapeDesc and counts their users. Acquire turns
 * boxes, spheres and capsules into a key of kind and sizes, so equal solids end up at one entry
 * with one shape, while a hull gets a shape of its own. The shape carries the way back to its
 * owner in its user pointer or user index, and Release follows that. Each Acquire that gave a
 * shape needs one Release.
 */
#include "platform/physics/ShapeCache.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Small pieces need margins below Bullet's 0.04, or their corners round off.
btScalar BoxMargin(const Vec3& half) {
    // A fifth of the thinnest half size, within limits: 0.05 gives 0.01, while 1 would give 0.2
    // and is held at 0.04.
    float smallest = std::min({half.x, half.y, half.z});
    return std::clamp(smallest * 0.2f, 1e-4f, 0.04f);
}

constexpr btScalar kHullMargin = 0.002f;
constexpr int kHullTag = 1;

std::unique_ptr<btCollisionShape> Make(const ShapeDesc& s) {
    switch (s.kind) {
        case ShapeKind::Box: {
            Vec3 h = glm::max(s.halfExtents, Vec3(1e-6f));
            auto box = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
            box->setMargin(BoxMargin(h));
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, 1e-6f));
        case ShapeKind::Capsule: {
            btScalar r = std::max(s.radius, 1e-6f), h = 2 * s.halfHeight;
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
        case ShapeKind::Hull: {
            auto hull = std::make_unique<btConvexHullShape>();
            // false puts off the bounding box, so it is computed once at the end and not for each
            // point.
            for (const Vec3& p : s.points)
                hull->addPoint(btVector3(p.x, p.y, p.z), false);
            hull->recalcLocalAabb();
            hull->setMargin(kHullMargin);
            return hull;
        }
    }
    return nullptr;
}

}  // namespace

size_t ShapeCache::KeyHash::operator()(const Key& k) const noexcept {
    uint64_t h = k.kind * 31u + static_cast<uint8_t>(k.axis);
    for (float f : {k.a, k.b, k.c}) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);  // the float's bits (bit_cast is not everywhere yet)
        h = h * 0x9E3779B97F4A7C15ull + bits;
    }
    return static_cast<size_t>(h ^ (h >> 29));
}

ShapeCache::ShapeCache() = default;
// Defined here because destroying the shapes needs the full btCollisionShape, which the header
// only declares.
ShapeCache::~ShapeCache() = default;

btCollisionShape* ShapeCache::Acquire(const ShapeDesc& desc) {
    if (desc.kind == ShapeKind::Hull) {
        if (desc.points.size() < 4) return nullptr;
        auto shape = Make(desc);
        btCollisionShape* raw = shape.get();
        raw->setUserIndex(kHullTag);
        hulls_.emplace(raw, std::move(shape));
        return raw;
    }
    // Sizes that a kind does not use stay 0, so they cannot keep equal solids apart.
    Key key{static_cast<uint8_t>(desc.kind), 0, 0, 0, 0};
    switch (desc.kind) {
        case ShapeKind::Box:
            key.a = desc.halfExtents.x;
            key.b = desc.halfExtents.y;
            key.c = desc.halfExtents.z;
            break;
        case ShapeKind::Sphere:
            key.a = desc.radius;
            break;
        case ShapeKind::Capsule:
            key.a = desc.radius;
            key.b = desc.halfHeight;
            key.axis = static_cast<int8_t>(desc.axis);
            break;
        case ShapeKind::Hull:
            break;
    }
    Entry& e = entries_[key];
    if (!e.shape) {
        e.shape = Make(desc);
        e.key = key;
        // Entries of an unordered_map keep their address when it rehashes, so this pointer holds
        // until the entry is erased.
        e.shape->setUserPointer(&e);
    }
    ++e.users;
    return e.shape.get();
}

void ShapeCache::Release(btCollisionShape* shape) {
    if (!shape) return;
    if (shape->getUserIndex() == kHullTag) {
        hulls_.erase(shape);
        return;
    }
    auto* e = static_cast<Entry*>(shape->getUserPointer());
    // Two equal cubes share one entry with users 2; the second Release brings it to 0 and destroys
    // the shape.
    if (e && --e->users == 0) entries_.erase(e->key);
}

}  // namespace platform
