#include "EngineFixture.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace {

struct Link : Component {
    BREAKIN_COMPONENT(Link)
public:
    float speed = 1;
    Ref<GameObject> target;
    Ref<Link> other;
    std::vector<Ref<GameObject>> list;
    int runtimeOnly = 0;  // not in the field table: not copied
    static void Fields(FieldTable<Link>& t) {
        t.Add("speed", &Link::speed).Add("target", &Link::target).Add("other", &Link::other);
        t.Add("list", &Link::list);
    }
};

// A class tree for the finders: a search for the base returns both kinds.
struct Marker : Component {
    BREAKIN_COMPONENT(Marker)
};
struct RedMarker final : Marker {
    BREAKIN_COMPONENT(RedMarker)
};
struct BlueMarker : Marker {
    BREAKIN_COMPONENT(BlueMarker)
};

bool Near(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    return glm::length(a - b) < eps;
}

}  // namespace

BREAKIN_REGISTER_COMPONENT(Link)
BREAKIN_REGISTER_COMPONENT(RedMarker)
BREAKIN_REGISTER_COMPONENT(BlueMarker)

using Objects = EngineTest;

TEST_F(Objects, HandlesReadEmptyAfterDestruction) {
    GameObject* go = engine().CreateObject("a");
    auto* c = go->AddComponent<Link>();
    Ref<GameObject> r(go);
    Ref<Link> rc(c);
    ObjectId oldId = go->Id();
    EXPECT_EQ(r.Get(), go);
    engine().Destroy(go);
    EXPECT_TRUE(r);  // marked, still there until the end of the frame
    EXPECT_TRUE(go->IsDestroying());
    engine().Frame();
    EXPECT_FALSE(r);
    EXPECT_FALSE(rc);
    // The slot is reused by a new object, but the old handle stays empty.
    GameObject* fresh = engine().CreateObject("b");
    EXPECT_EQ(Object::Resolve(oldId), nullptr);
    EXPECT_NE(Object::Resolve(fresh->Id()), nullptr);
}

TEST_F(Objects, InstantiateDeepCopiesAndRemapsInternalReferences) {
    GameObject* outside = engine().CreateObject("outside");
    GameObject* tpl = engine().CreateObject("Template");
    GameObject* part = engine().CreateObject("Part", &tpl->transform());
    part->transform().SetLocalPosition({1, 2, 3});
    part->SetLayer(9);
    auto* rootLink = tpl->AddComponent<Link>();
    auto* partLink = part->AddComponent<Link>();
    rootLink->speed = 7;
    rootLink->target = part;           // inside: follows the copy
    rootLink->other = partLink;        // inside component: follows the copy
    rootLink->list = {part, outside};  // mixed list
    rootLink->runtimeOnly = 5;
    partLink->target = outside;  // outside: stays

    GameObject* copy = engine().Instantiate(*tpl);
    EXPECT_EQ(copy->name(), "Template(Clone)");
    ASSERT_EQ(copy->transform().childCount(), 1u);
    GameObject* copyPart = &copy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(copyPart->name(), "Part");
    EXPECT_EQ(copyPart->layer(), 9);
    EXPECT_TRUE(Near(copyPart->transform().localPosition(), {1, 2, 3}));
    auto* cl = copy->GetComponent<Link>();
    auto* cpl = copyPart->GetComponent<Link>();
    ASSERT_TRUE(cl && cpl);
    EXPECT_NE(cl, rootLink);
    EXPECT_EQ(cl->speed, 7);
    EXPECT_EQ(cl->runtimeOnly, 0);
    EXPECT_EQ(cl->target.Get(), copyPart);
    EXPECT_EQ(cl->other.Get(), cpl);
    ASSERT_EQ(cl->list.size(), 2u);
    EXPECT_EQ(cl->list[0].Get(), copyPart);
    EXPECT_EQ(cl->list[1].Get(), outside);
    EXPECT_EQ(cpl->target.Get(), outside);
    // The template is untouched.
    EXPECT_EQ(rootLink->target.Get(), part);

    // Component form returns the matching component of the copy.
    Link* viaComponent = engine().Instantiate(*partLink);
    ASSERT_NE(viaComponent, nullptr);
    EXPECT_EQ(viaComponent->gameObject().name(), "Part(Clone)");
}

TEST_F(Objects, InstantiatedInactiveTemplateStaysInactive) {
    GameObject* tpl = engine().CreateObject("T");
    tpl->SetActive(false);
    GameObject* copy = engine().Instantiate(*tpl);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_FALSE(copy->activeInHierarchy());
    EXPECT_EQ(engine().Find("T(Clone)"), nullptr);  // finding sees active objects only
    copy->SetActive(true);
    EXPECT_EQ(engine().Find("T(Clone)"), copy);
}

TEST_F(Objects, FindByNamePathAndType) {
    GameObject* a = engine().CreateObject("A");
    GameObject* b = engine().CreateObject("B", &a->transform());
    GameObject* c = engine().CreateObject("C", &b->transform());
    c->AddComponent<Link>();
    EXPECT_EQ(engine().Find("C"), c);
    EXPECT_EQ(engine().Find("A/B/C"), c);
    EXPECT_EQ(engine().Find("A/C"), nullptr);
    EXPECT_EQ(a->transform().Find("B/C"), &c->transform());
    EXPECT_EQ(engine().FindObjectOfType<Link>(), c->GetComponent<Link>());
    EXPECT_EQ(a->GetComponentInChildren<Link>(), c->GetComponent<Link>());
    EXPECT_EQ(c->GetComponentInParent<Link>(), c->GetComponent<Link>());
    b->SetActive(false);
    EXPECT_EQ(engine().Find("C"), nullptr);
    EXPECT_EQ(engine().FindObjectOfType<Link>(), nullptr);
    EXPECT_EQ(engine().FindObjectOfType<Link>(true), c->GetComponent<Link>());
    EXPECT_EQ(a->GetComponentInChildren<Link>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Link>(true), c->GetComponent<Link>());
}

// The finders answer from lists by type, yet must return what a walk of the
// hierarchy meets, in its order: depth first, an object's components in
// their order, whatever order things were made, moved or removed in.
TEST_F(Objects, FindersReturnWhatAWalkOfTheHierarchyMeetsInItsOrder) {
    GameObject* first = engine().CreateObject("first");
    GameObject* second = engine().CreateObject("second");
    GameObject* gone = engine().CreateObject("gone", &first->transform());
    GameObject* late = engine().CreateObject("late", &first->transform());  // made last, met first
    GameObject* moved = engine().CreateObject("moved");
    GameObject* deep = engine().CreateObject("deep", &moved->transform());
    GameObject* off = engine().CreateObject("off", &second->transform());
    auto* s2 = second->AddComponent<BlueMarker>();
    auto* d1 = deep->AddComponent<RedMarker>();
    auto* d2 = deep->AddComponent<BlueMarker>();
    auto* f1 = first->AddComponent<RedMarker>();
    auto* l1 = late->AddComponent<Link>();
    auto* l2 = late->AddComponent<RedMarker>();
    gone->AddComponent<RedMarker>();
    off->AddComponent<BlueMarker>();
    auto* disabled = second->AddComponent<RedMarker>();
    disabled->SetEnabled(false);
    off->SetActive(false);
    engine().Destroy(gone);  // leaves a hole in first's children once removed
    engine().Frame();
    moved->transform().SetParent(&first->transform(), false);  // now after late
    late->transform().SetSiblingIndex(0);
    // first: f1, late (l1 Link, l2), moved > deep (d1, d2); second: s2, disabled, off > (blue)
    using Want = std::vector<Marker*>;
    EXPECT_EQ(engine().FindObjectsOfType<Marker>(), (Want{f1, l2, d1, d2, s2}));
    EXPECT_EQ(engine().FindObjectOfType<Marker>(), f1);
    EXPECT_EQ(engine().FindObjectsOfType<RedMarker>(), (std::vector<RedMarker*>{f1, l2, d1}));
    EXPECT_EQ(engine().FindObjectsOfType<BlueMarker>(), (std::vector<BlueMarker*>{d2, s2}));
    EXPECT_EQ(engine().FindObjectOfType<Link>(), l1);
    std::vector<Marker*> all = engine().FindObjectsOfType<Marker>(true);
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all[5], disabled);
    EXPECT_EQ(&all[6]->gameObject(), off);
    // Marked for destruction: gone from the answers at once, with its subtree.
    engine().Destroy(first);
    EXPECT_EQ(engine().FindObjectsOfType<Marker>(), (Want{s2}));
    engine().Destroy(s2);
    EXPECT_EQ(engine().FindObjectOfType<Marker>(), nullptr);
    engine().Frame();
    EXPECT_EQ(engine().FindObjectsOfType<Marker>(true).size(), 2u);
}

TEST_F(Objects, TransformsFollowTheSpaceConventions) {
    GameObject* p = engine().CreateObject("p");
    GameObject* c = engine().CreateObject("c", &p->transform());
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetEulerAngles({0, 0, 90});  // about z: x turns towards y
    p->transform().SetLocalScale({2, 2, 2});
    c->transform().SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(Near(c->transform().position(), {10, 2, 0}));
    EXPECT_TRUE(Near(p->transform().right(), {0, 1, 0}));

    struct Case {
        Vec3 euler, axisIn, axisOut;
    };
    for (Case k : {Case{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},     // z: x -> y
                   Case{{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},     // x: y -> z
                   Case{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}}}) {  // y: z -> x
        EXPECT_TRUE(Near(EulerToQuat(k.euler) * k.axisIn, k.axisOut)) << k.euler.x << k.euler.y;
    }

    // Re-parenting keeps the world placement by default.
    Vec3 before = c->transform().position();
    c->transform().SetParent(nullptr);
    EXPECT_TRUE(Near(c->transform().position(), before));
    EXPECT_TRUE(Near(c->transform().lossyScale(), {2, 2, 2}));
    c->transform().SetParent(&p->transform(), false);
    EXPECT_TRUE(Near(c->transform().localPosition(), before));

    // A transform cannot be parented under its own child.
    p->transform().SetParent(&c->transform());
    EXPECT_EQ(p->transform().parent(), nullptr);
}

TEST_F(Objects, ChangeStampGrowsWhenAParentMoves) {
    GameObject* p = engine().CreateObject("p");
    GameObject* c = engine().CreateObject("c", &p->transform());
    (void)c->transform().position();
    uint64_t s = c->transform().changeStamp();
    p->transform().SetPosition({1, 0, 0});
    EXPECT_GT(c->transform().changeStamp(), s);
    EXPECT_TRUE(Near(c->transform().position(), {1, 0, 0}));
}

TEST_F(Objects, StampJournalNamesWhatHoldsEachRecentStamp) {
    GameObject* p = engine().CreateObject("p");
    GameObject* c = engine().CreateObject("c", &p->transform());
    (void)c->transform().position();
    p->transform().SetPosition({1, 0, 0});  // stamps the parent, then the child
    const uint64_t ps = p->transform().changeStamp(), cs = c->transform().changeStamp();
    EXPECT_EQ(Transform::lastStamp(), cs);
    EXPECT_EQ(Transform::WithStamp(ps), &p->transform());
    EXPECT_EQ(Transform::WithStamp(cs), &c->transform());
    EXPECT_EQ(Transform::WithStamp(cs + 1), nullptr);  // not handed out yet

    // A newer stamp takes over: the old one names nobody.
    c->transform().SetLocalPosition({0, 1, 0});
    EXPECT_EQ(Transform::WithStamp(cs), nullptr);
    EXPECT_EQ(Transform::WithStamp(c->transform().changeStamp()), &c->transform());

    // Gone objects drop out at once (destroying is deferred to the frame's end).
    const uint64_t last = c->transform().changeStamp();
    engine().Destroy(c);
    engine().Frame();
    EXPECT_EQ(Transform::WithStamp(last), nullptr);

    // Stamps older than the journal name nobody, though the parent kept its.
    GameObject* other = engine().CreateObject("other");
    for (uint64_t k = 0; k < Transform::kStampJournal; ++k)
        other->transform().SetPosition({0, 0, float(k % 3)});
    EXPECT_EQ(p->transform().changeStamp(), ps);
    EXPECT_EQ(Transform::WithStamp(ps), nullptr);
}

TEST_F(Objects, LocalChangeStampGrowsOnlyWithOwnMovesAndParenting) {
    GameObject* p = engine().CreateObject("p");
    GameObject* c = engine().CreateObject("c", &p->transform());
    const uint64_t s = c->transform().localChangeStamp();
    p->transform().SetPosition({1, 0, 0});
    EXPECT_EQ(c->transform().localChangeStamp(), s);
    c->transform().SetLocalPosition({0, 1, 0});
    const uint64_t moved = c->transform().localChangeStamp();
    EXPECT_GT(moved, s);
    c->transform().SetParent(nullptr);
    EXPECT_GT(c->transform().localChangeStamp(), moved);
}

TEST_F(Objects, ManyChildrenRemoveInAnyOrder) {
    GameObject* grid = engine().CreateObject("grid");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 100; ++i)
        kids.push_back(engine().CreateObject("k" + std::to_string(i), &grid->transform()));
    for (int i = 0; i < 100; i += 3)
        engine().Destroy(kids[i]);
    GameObject* holder = engine().CreateObject("holder");
    kids[1]->transform().SetParent(&holder->transform());
    engine().Frame();
    EXPECT_EQ(grid->transform().childCount(), 100u - 34u - 1u);
    for (size_t i = 0; i < grid->transform().childCount(); ++i) {
        Transform* t = grid->transform().GetChild(i);
        EXPECT_EQ(t->GetSiblingIndex(), static_cast<int>(i));
        EXPECT_EQ(t->parent(), &grid->transform());
    }
    EXPECT_EQ(holder->transform().GetChild(0), &kids[1]->transform());
}

namespace {
// Wider alignment than the object pools' slots give.
struct alignas(64) Wide : Component {
    BREAKIN_COMPONENT(Wide)
public:
    float lanes[16] = {};
};
}  // namespace

TEST_F(Objects, ObjectsFromReusedSlotsStartFreshAndKeepTheirAlignment) {
    // A destroyed cube's memory goes to the next cube: the old handles must
    // stay empty and the new object must not inherit the old one's state.
    GameObject* first = engine().CreateObject("first");
    auto* link = first->AddComponent<Link>();
    link->speed = 7;
    link->list.resize(3);
    const Ref<GameObject> oldObject(first);
    const Ref<Link> oldLink(link);
    engine().Destroy(first);
    engine().Frame();
    ASSERT_FALSE(oldObject);
    ASSERT_FALSE(oldLink);
    std::vector<Link*> links;
    for (int i = 0; i < 50; ++i)
        links.push_back(engine().CreateObject("next")->AddComponent<Link>());
    for (Link* l : links) {
        EXPECT_EQ(l->speed, 1.f);
        EXPECT_TRUE(l->list.empty());
        EXPECT_EQ(l->gameObject().name(), "next");
    }
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldLink);
    for (int i = 0; i < 8; ++i) {
        auto* w = engine().CreateObject("wide")->AddComponent<Wide>();
        EXPECT_EQ(reinterpret_cast<uintptr_t>(w) % 64, 0u);
    }
}
