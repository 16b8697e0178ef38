#include "platform/physics/PhysicsBullet.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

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

namespace {

btDbvtNode* NewNode() {
    // As Bullet makes its nodes, so its trees free them alike.
    return new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
}

void TakeLeaves(btDbvtNode* n, std::vector<btDbvtNode*>& leaves) {
    if (!n) return;
    if (n->isleaf()) {
        leaves.push_back(n);
        return;
    }
    TakeLeaves(n->childs[0], leaves);
    TakeLeaves(n->childs[1], leaves);
    n->~btDbvtNode();
    btAlignedFree(n);
}

// A leaf with its place on a Morton curve through the leaves' centres.
struct TreeItem {
    uint64_t key;  // Morton code, then the proxy's unique id (so runs repeat)
    btDbvtNode* node;
};

uint64_t SpreadBits(uint64_t v) {  // 21 bits to every third of 63
    v &= 0x1fffff;
    v = (v | v << 32) & 0x1f00000000ffffull;
    v = (v | v << 16) & 0x1f0000ff0000ffull;
    v = (v | v << 8) & 0x100f00f00f00f00full;
    v = (v | v << 4) & 0x10c30c30c30c30c3ull;
    v = (v | v << 2) & 0x1249249249249249ull;
    return v;
}

// Leaves in Morton order, halved down to single leaves: neighbours in space
// share subtrees, and the tree is balanced, in one pass.
btDbvtNode* BuildHalves(const TreeItem* items, size_t count, btDbvtNode* parent) {
    if (count == 1) {
        items[0].node->parent = parent;
        return items[0].node;
    }
    const size_t half = count / 2;
    btDbvtNode* node = NewNode();
    node->parent = parent;
    node->childs[0] = BuildHalves(items, half, node);
    node->childs[1] = BuildHalves(items + half, count - half, node);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

btDbvtNode* BuildTree(const std::vector<btDbvtNode*>& leaves) {
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (const btDbvtNode* n : leaves) {
        lo.setMin(n->volume.Center());
        hi.setMax(n->volume.Center());
    }
    // 10 bits an axis leave room for the id in the low bits of the key.
    constexpr btScalar kCells = 1023;
    btVector3 scale;
    for (int a = 0; a < 3; ++a)
        scale[a] = hi[a] > lo[a] ? kCells / (hi[a] - lo[a]) : btScalar(0);
    std::vector<TreeItem> items(leaves.size());
    for (size_t i = 0; i < leaves.size(); ++i) {
        const btVector3 q = (leaves[i]->volume.Center() - lo) * scale;
        const uint64_t code = SpreadBits(static_cast<uint64_t>(q.x())) |
                              SpreadBits(static_cast<uint64_t>(q.y())) << 1 |
                              SpreadBits(static_cast<uint64_t>(q.z())) << 2;
        const auto id =
            static_cast<uint32_t>(static_cast<btDbvtProxy*>(leaves[i]->data)->m_uniqueId);
        items[i] = {code << 32 | id, leaves[i]};
    }
    std::sort(items.begin(), items.end(),
              [](const TreeItem& a, const TreeItem& b) { return a.key < b.key; });
    return BuildHalves(items.data(), items.size(), nullptr);
}

}  // namespace

void AddFixedProxies(btDbvtBroadphase& bp, const btCollisionWorld& world,
                     std::vector<FixedEntry>& entries) {
    if (entries.empty()) return;
    btDbvt& still = bp.m_sets[btDbvtBroadphase::FIXED_SET];
    btDbvt& moving = bp.m_sets[btDbvtBroadphase::DYNAMIC_SET];
    std::vector<btDbvtNode*> leaves;
    leaves.reserve(static_cast<size_t>(still.m_leaves) + entries.size());
    TakeLeaves(still.m_root, leaves);
    const size_t before = leaves.size();
    btDbvtProxy*& fixed = bp.m_stageRoots[btDbvtBroadphase::STAGECOUNT];
    for (FixedEntry& e : entries) {
        void* mem = btAlignedAlloc(sizeof(btDbvtProxy), 16);
        auto* p = new (mem) btDbvtProxy(e.min, e.max, e.obj, 0, 0);
        p->stage = btDbvtBroadphase::STAGECOUNT;
        p->m_uniqueId = ++bp.m_gid;
        btDbvtNode* leaf = NewNode();
        leaf->volume = btDbvtVolume::FromMM(e.min, e.max);
        leaf->parent = nullptr;
        leaf->data = p;
        leaf->childs[1] = nullptr;
        p->leaf = leaf;
        p->links[0] = nullptr;
        p->links[1] = fixed;
        if (fixed) fixed->links[0] = p;
        fixed = p;
        e.obj->setBroadphaseHandle(p);
        leaves.push_back(leaf);
    }
    still.m_root = BuildTree(leaves);
    still.m_leaves = static_cast<int>(leaves.size());
    // The next pair clean-up looks over every pair once.
    bp.m_newpairs += static_cast<int>(entries.size());

    // Pairs as CreateFixedProxy finds them, for the new leaves that meet
    // one of the world's (few) collision objects.
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    if (objects.size() == 0) return;
    for (size_t i = before; i < leaves.size(); ++i) {
        btDbvtNode* leaf = leaves[i];
        bool mayPair = false;
        for (int k = 0; k < objects.size() && !mayPair; ++k) {
            const auto* other = static_cast<const btDbvtProxy*>(objects[k]->getBroadphaseHandle());
            mayPair = other && other->leaf && Intersect(other->leaf->volume, leaf->volume);
        }
        if (!mayPair) continue;
        NewProxyCollider collider;
        collider.bp = &bp;
        collider.proxy = static_cast<btDbvtProxy*>(leaf->data);
        moving.collideTV(moving.m_root, leaf->volume, collider);
        still.collideTV(still.m_root, leaf->volume, collider);
    }
}

// ---- trigger boxes ------------------------------------------------------------

bool BoxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b,
                  const btVector3& halfB, btVector3& normal, btScalar& depth, btVector3& point) {
    const btMatrix3x3& ra = a.getBasis();
    const btMatrix3x3& rb = b.getBasis();
    // r[i][j]: a's axis i against b's axis j; the epsilon keeps the edge
    // axes of (nearly) parallel edges from reporting a gap that is not there.
    constexpr btScalar kEps = btScalar(1e-6);
    btScalar r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
            absR[i][j] = btFabs(r[i][j]) + kEps;
        }
    const btVector3 d = b.getOrigin() - a.getOrigin();
    btScalar t[3];
    for (int i = 0; i < 3; ++i)
        t[i] = d.dot(ra.getColumn(i));

    btScalar best = BT_LARGE_FLOAT;
    btVector3 bestAxis(0, 0, 1);
    btScalar bestRadiusB = 0;
    // A face axis of either box: gap = |distance of centres| - both radii.
    auto face = [&](const btVector3& axis, btScalar dist, btScalar radA, btScalar radB) {
        const btScalar gap = btFabs(dist) - (radA + radB);
        if (gap > 0) return false;
        if (-gap < best) {
            best = -gap;
            bestAxis = dist > 0 ? -axis : axis;  // from b towards a
            bestRadiusB = radB;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i) {
        const btScalar radB = halfB[0] * absR[i][0] + halfB[1] * absR[i][1] + halfB[2] * absR[i][2];
        if (!face(ra.getColumn(i), t[i], halfA[i], radB)) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar radA = halfA[0] * absR[0][j] + halfA[1] * absR[1][j] + halfA[2] * absR[2][j];
        const btScalar dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (!face(rb.getColumn(j), dist, radA, halfB[j])) return false;
    }
    // The nine edge axes only rule overlaps out.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar radA = halfA[i1] * absR[i2][j] + halfA[i2] * absR[i1][j];
            const btScalar radB = halfB[j1] * absR[i][j2] + halfB[j2] * absR[i][j1];
            const btScalar dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (btFabs(dist) > radA + radB) return false;
        }
    }
    normal = bestAxis;
    depth = best;
    // Between the centres, moved onto b's face that looks towards a.
    const btVector3 mid = (a.getOrigin() + b.getOrigin()) * btScalar(0.5);
    point = mid + normal * (b.getOrigin().dot(normal) + bestRadiusB - mid.dot(normal));
    return true;
}

namespace {

// One point for an overlapping pair, none apart. The points are made afresh
// every step: nothing reads a trigger's point history.
class TriggerBoxBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    TriggerBoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                           const btCollisionObjectWrapper* body0,
                           const btCollisionObjectWrapper* body1)
        : btActivatingCollisionAlgorithm(ci, body0, body1) {
        manifold_ =
            m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    }
    ~TriggerBoxBoxAlgorithm() override {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                          btManifoldResult* resultOut) override {
        if (!manifold_) return;
        resultOut->setPersistentManifold(manifold_);
        manifold_->clearManifold();
        const auto* box0 = static_cast<const btBoxShape*>(body0->getCollisionShape());
        const auto* box1 = static_cast<const btBoxShape*>(body1->getCollisionShape());
        btVector3 normal, point;
        btScalar depth;
        if (BoxesOverlap(body0->getWorldTransform(), box0->getHalfExtentsWithMargin(),
                         body1->getWorldTransform(), box1->getHalfExtentsWithMargin(), normal,
                         depth, point))
            resultOut->addContactPoint(normal, point, -depth);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& out) override {
        if (manifold_) out.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_ = nullptr;
};

// The dispatcher's pool hands out blocks the size of Bullet's largest algorithm.
static_assert(sizeof(TriggerBoxBoxAlgorithm) <= sizeof(btBoxBoxCollisionAlgorithm));

bool IsTrigger(const btCollisionObjectWrapper* w) {
    const Proxy* p = ProxyOf(w->getCollisionObject());
    return p && p->trigger;
}

}  // namespace

btCollisionAlgorithm* BoxBoxCreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // A manifold handed in is shared with other parts (a compound's): those
    // keep Bullet's test, which leaves the others' points alone.
    if (ci.m_manifold || !(IsTrigger(body0) || IsTrigger(body1)))
        return solid_->CreateCollisionAlgorithm(ci, body0, body1);
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerBoxBoxAlgorithm));
    return new (mem) TriggerBoxBoxAlgorithm(ci, body0, body1);
}

}  // namespace platform::physics_detail
