#include "platform/physics/PhysicsBullet.h"

namespace platform::physics_detail {

// Bullet puts every new proxy in its tree of moving objects, looks for its
// pairs in both trees, and moves the ones that kept still into the tree of
// fixed objects two steps later, one by one; for a grid of thousands of
// cubes that costs a long frame. A static collider goes straight into the
// fixed tree instead (Bullet moves it back by itself when it moves).
//
// Its pairs are looked for as Bullet would, in the same order, but only when
// one can exist: a static collider pairs only with the colliders of bodies,
// which are the world's (few) collision objects; the static ones are in the
// broadphase alone. Among thousands of touching cubes the tree walks would
// find nothing but pairs the filter turns down. Without a candidate the
// overlaps are only counted: Bullet's next pair clean-up looks at as many
// pairs as overlaps were reported, and the same clean-up keeps runs the same.
struct OverlapCounter : btDbvt::ICollide {
    const btDbvtNode* self = nullptr;
    int count = 0;
    void Process(const btDbvtNode* n) override { count += n != self; }
};

struct NewProxyCollider : btDbvt::ICollide {
    btDbvtBroadphase* bp = nullptr;
    btDbvtProxy* proxy = nullptr;
    void Process(const btDbvtNode* n) override {
        if (n == proxy->leaf) return;
        auto* pa = static_cast<btDbvtProxy*>(n->data);
        btDbvtProxy* pb = proxy;
        if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
        bp->m_paircache->addOverlappingPair(pa, pb);
        ++bp->m_newpairs;
    }
};

btBroadphaseProxy* CreateFixedProxy(btDbvtBroadphase& bp, const btCollisionWorld& world,
                                    const btVector3& mn, const btVector3& mx,
                                    btCollisionObject* obj) {
    void* mem = btAlignedAlloc(sizeof(btDbvtProxy), 16);
    auto* p = new (mem) btDbvtProxy(mn, mx, obj, 0, 0);
    const btDbvtVolume volume = btDbvtVolume::FromMM(mn, mx);
    p->stage = btDbvtBroadphase::STAGECOUNT;
    p->m_uniqueId = ++bp.m_gid;
    p->leaf = bp.m_sets[btDbvtBroadphase::FIXED_SET].insert(volume, p);
    btDbvtProxy*& fixed = bp.m_stageRoots[btDbvtBroadphase::STAGECOUNT];
    p->links[0] = nullptr;
    p->links[1] = fixed;
    if (fixed) fixed->links[0] = p;
    fixed = p;

    bool mayPair = false;
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size() && !mayPair; ++i) {
        const auto* other = static_cast<const btDbvtProxy*>(objects[i]->getBroadphaseHandle());
        mayPair = other && Intersect(other->leaf->volume, volume);
    }
    btDbvt& moving = bp.m_sets[btDbvtBroadphase::DYNAMIC_SET];
    btDbvt& still = bp.m_sets[btDbvtBroadphase::FIXED_SET];
    if (mayPair) {
        NewProxyCollider collider;
        collider.bp = &bp;
        collider.proxy = p;
        moving.collideTV(moving.m_root, volume, collider);
        still.collideTV(still.m_root, volume, collider);
    } else {
        OverlapCounter counter;
        counter.self = p->leaf;
        moving.collideTV(moving.m_root, volume, counter);
        still.collideTV(still.m_root, volume, counter);
        bp.m_newpairs += counter.count;
    }
    return p;
}

}  // namespace platform::physics_detail
