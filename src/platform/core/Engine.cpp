/*
 * Runs a world of game objects: builds, copies and destroys object trees, keeps their components
 * in per-callback and per-type lists, and drives them frame by frame. A tree can be built outside
 * the world; EnterWorld registers its components and UpdateActivation then wakes them. Destroy
 * marks and queues, ProcessDestruction frees, and CompactLists closes the holes left in the lists.
 * Callbacks may create or destroy objects while a walk is under way, so walks re-check through ids
 * and Refs, and entries leaving the callback and root lists turn null instead of shifting their
 * neighbours.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/log/Log.h"

namespace platform {
namespace {
Engine* gEngine = nullptr;
uint64_t Key(ObjectId id) {
    // Index in the upper 32 bits and generation in the lower, so both must match for a hit in the
    // copy map.
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}
}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock, EngineConfig config) : config_(config) {
    if (!clock) {
        // A fixed frame delta needs a clock that Frame can push forward by hand. It starts from
        // the machine's present UTC time and zone.
        if (config_.fixedFrameDelta > 0)
            clock =
                std::make_unique<VirtualClock>(SystemUtcNow(), SystemZoneOffset(SystemUtcNow()));
        else
            clock = std::make_unique<SystemClock>();
    }
    clock_ = std::move(clock);
    // Null for a clock that runs by itself; Frame then has nothing to advance.
    virtual_ = dynamic_cast<VirtualClock*>(clock_.get());
    // The first frame's delta is measured from here, not from the clock's own start.
    lastReal_ = clock_->RealSeconds();
    gEngine = this;
}

Engine::~Engine() {
    if (!shutDown_) {
        // Tear down without quit notices: disable and destroy callbacks still run.
        shutDown_ = true;
        // Roots returns a copy, so DetachRoot can change roots_ while this walk goes on.
        for (GameObject* r : Roots())
            DestroyNow(r);
    }
    // Detached trees are in no root list and are freed separately. The ids are swapped out because
    // DestroyObjectNow erases from detachedRoots_. An object that has since been freed, attached
    // or given a parent is skipped.
    std::vector<ObjectId> detached;
    detached.swap(detachedRoots_);
    for (ObjectId id : detached)
        if (auto* go = dynamic_cast<GameObject*>(Object::Resolve(id));
            go && !go->inWorld_ && !go->transform_.parent_)
            DestroyNow(go);
    if (gEngine == this) gEngine = nullptr;
}

Engine& Engine::Get() {
    assert(gEngine && "no engine");
    return *gEngine;
}
bool Engine::Exists() {
    return gEngine != nullptr;
}

// ---- objects ----------------------------------------------------------------

void Engine::AttachRoot(GameObject* go) {
    // For a root the sibling index is its slot in roots_, which spares DetachRoot a search.
    go->transform_.siblingIndex_ = roots_.size();
    roots_.push_back(go);
}

void Engine::DetachRoot(GameObject* go) {
    size_t i = go->transform_.siblingIndex_;
    // The stored index is only a hint and is checked before use; a search covers the case where it
    // is stale. The slot is nulled so that the other roots keep their indices until CompactLists.
    if (i < roots_.size() && roots_[i] == go) {
        roots_[i] = nullptr;
        ++rootHoles_;
    } else {
        auto it = std::find(roots_.begin(), roots_.end(), go);
        if (it != roots_.end()) {
            *it = nullptr;
            ++rootHoles_;
        }
    }
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size() - rootHoles_);
    for (GameObject* r : roots_)
        if (r) out.push_back(r);
    return out;
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto* go = new GameObject(std::move(name));
    ++objectCount_;
    go->scene_ = sceneIndex_;
    go->inWorld_ = true;
    if (parent) {
        parent->AddChild(&go->transform_);
        go->scene_ = parent->gameObject().scene_;
        go->dontDestroyOnLoad_ = false;
        // The new object has no components yet, so this just settles its active flag, which
        // OnComponentAdded reads for components added later.
        UpdateActivation(*go, parent->gameObject().activeInHierarchy_);
    } else {
        AttachRoot(go);
        UpdateActivation(*go, true);
    }
    return go;
}

// Copies an object and its subtree without entering the world, so no component callbacks run. The
// map gains an old-to-new id for each object and component copied, and made collects the new
// components, which CopyDetached needs to redirect references. The top object alone gets the
// "(Clone)" suffix.
GameObject* Engine::CopyTree(const GameObject& src, std::unordered_map<uint64_t, ObjectId>& map,
                             std::vector<Component*>& made, bool root) {
    auto* go = new GameObject(root ? src.name_ + "(Clone)" : src.name_);
    ++objectCount_;
    go->tag_ = src.tag_;
    go->layer_ = src.layer_;
    go->activeSelf_ = src.activeSelf_;
    go->scene_ = sceneIndex_;
    go->transform_.localPosition_ = src.transform_.localPosition_;
    go->transform_.localRotation_ = src.transform_.localRotation_;
    go->transform_.localScale_ = src.transform_.localScale_;
    map[Key(src.Id())] = go->Id();
    for (auto& c : src.components_) {
        if (c->IsDestroying()) continue;
        const ComponentType& t = c->Type();
        // A type without a factory, such as an abstract class, cannot be made by name; its
        // component is left out of the copy.
        if (!t.create) continue;
        Component* copy = t.create();
        copy->owner_ = go;
        CopyFields(*t.fields, copy, c.get());
        // Written directly rather than through SetEnabled, so nothing is called; Activate reads
        // the flag once the copy is in the world.
        copy->enabled_ = c->enabled_;
        go->components_.emplace_back(copy);
        go->componentCallbacks_ |= t.callbacks;
        map[Key(c->Id())] = copy->Id();
        made.push_back(copy);
    }
    for (Transform* ch : src.transform_.children()) {
        GameObject* sub = CopyTree(ch->gameObject(), map, made, false);
        go->transform_.AddChild(&sub->transform_);
    }
    return go;
}

GameObject* Engine::CopyDetached(const GameObject& original) {
    std::unordered_map<uint64_t, ObjectId> map;
    std::vector<Component*> made;
    GameObject* copy = CopyTree(original, map, made, true);
    // References that point inside the copied tree follow the copy.
    for (Component* c : made) {
        // Needs a pass of its own after the whole tree is copied, because a field may refer to an
        // object that comes later in the walk. Ids missing from the map point outside the tree and
        // stay as they are.
        VisitRefs(*c->Type().fields, c, [&](ObjectId& id) {
            auto it = map.find(Key(id));
            if (it != map.end()) id = it->second;
        });
    }
    return copy;
}

void Engine::EnterWorld(GameObject* copy, Transform* parent) {
    copy->transform_.MarkDirty();
    // Enter the world: components register, then creation callbacks run.
    const int scene = parent ? parent->gameObject().scene_ : sceneIndex_;
    // inWorld_ has to be set before the loop, because OnComponentAdded ignores components whose
    // object is outside the world. The tree is registered as a whole before UpdateActivation wakes
    // it, so an Awake can already find components elsewhere in its own tree.
    auto enter = [&](GameObject* g) {
        g->inWorld_ = true;
        g->scene_ = scene;
        for (auto& c : g->components_)
            OnComponentAdded(*c);
    };
    if (!copy->inWorld_) {
        enter(copy);
        // A lone object (a grid's cube) needs no walk.
        if (!copy->transform_.children_.empty()) {
            std::vector<GameObject*> stack;
            for (Transform* ch : copy->transform_.children_)
                if (ch) stack.push_back(&ch->gameObject());
            while (!stack.empty()) {
                // Taken from the back, so the last child registers before its siblings and gets a
                // lower order_; RunStarts sorts by that number.
                GameObject* g = stack.back();
                stack.pop_back();
                if (g->inWorld_) continue;  // moved in from the world: already registered
                enter(g);
                for (Transform* ch : g->transform_.children_)
                    if (ch) stack.push_back(&ch->gameObject());
            }
        }
    }
    // With a parent, the caller must have linked the copy already; this function reads the
    // parent's state but adds no child.
    if (!parent) AttachRoot(copy);
    UpdateActivation(*copy, parent ? parent->gameObject().activeInHierarchy_ : true);
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent,
                                bool worldPositionStays) {
    GameObject* copy = CopyDetached(original);
    if (parent && worldPositionStays) {
        // The template's local placement is taken as world placement.
        Transform& t = copy->transform_;
        Vec3 wp = t.localPosition_;
        Quat wr = t.localRotation_;
        parent->AddChild(&t);
        // With an unrotated, unscaled parent at x = 10, a template at x = 12 gets local x = 2 and
        // so still appears at 12. The local scale is left alone. EnterWorld marks the transform
        // dirty afterwards, which these direct writes do not do.
        t.localPosition_ = parent->InverseTransformPoint(wp);
        // Normalised so that rounding in the product does not leave a quaternion that is slightly
        // off unit length.
        t.localRotation_ = glm::normalize(glm::inverse(parent->rotation()) * wr);
    } else if (parent) {
        parent->AddChild(&copy->transform_);
    }
    EnterWorld(copy, parent);
    return copy;
}

GameObject* Engine::CreateDetached(std::string name, Transform* detachedParent) {
    assert(!detachedParent || !detachedParent->gameObject().inWorld_);
    // Where asserts are compiled out, a parent in the world is dropped and the object becomes a
    // detached root instead of hanging unregistered below a live one.
    if (detachedParent && detachedParent->gameObject().inWorld_) {
        Log::Error("CreateDetached: the parent of \"" + name + "\" is in the world");
        detachedParent = nullptr;
    }
    auto* go = new GameObject(std::move(name));
    ++objectCount_;
    go->scene_ = sceneIndex_;
    // The top of a detached tree is listed and its children are not: they are freed along with it.
    if (detachedParent)
        detachedParent->AddChild(&go->transform_);
    else
        detachedRoots_.push_back(go->Id());
    return go;
}

GameObject* Engine::InstantiateDetached(const GameObject& original, Transform* detachedParent) {
    assert(!detachedParent || !detachedParent->gameObject().inWorld_);
    if (detachedParent && detachedParent->gameObject().inWorld_) {
        Log::Error("InstantiateDetached: the parent of \"" + original.name_ + "\" is in the world");
        detachedParent = nullptr;
    }
    // No EnterWorld follows, so the copy stays unregistered and asleep until Attach.
    GameObject* copy = CopyDetached(original);
    if (detachedParent)
        detachedParent->AddChild(&copy->transform_);
    else
        detachedRoots_.push_back(copy->Id());
    return copy;
}

void Engine::Attach(GameObject* root, Transform* parent) {
    if (!root) return;
    // Entering twice would register the components twice, and a child of a detached tree must come
    // in with its root.
    if (root->inWorld_ || root->transform_.parent_) {
        Log::Error("Attach: \"" + root->name_ + "\" is not a detached root");
        return;
    }
    if (parent && !parent->gameObject().inWorld_) {
        Log::Error("Attach: the parent of \"" + root->name_ + "\" is not in the world");
        return;
    }
    // Usually the root made last (a grid makes and attaches cube by cube):
    // looked for from the back.
    if (auto it = std::find(detachedRoots_.rbegin(), detachedRoots_.rend(), root->Id());
        it != detachedRoots_.rend())
        detachedRoots_.erase(std::next(it).base());
    if (parent) parent->AddChild(&root->transform_);
    EnterWorld(root, parent);
}

GameObject* Engine::Instantiate(const GameObject& original, const Vec3& position,
                                const Quat& rotation, Transform* parent) {
    // Creation callbacks run inside this call when the copy is active, so Awake and OnEnable run
    // before the position and rotation below are set.
    GameObject* copy = Instantiate(original, parent);
    copy->transform().SetPositionAndRotation(position, rotation);
    return copy;
}

void Engine::OnComponentAdded(Component& c) {
    GameObject& go = *c.owner_;
    if (!go.inWorld_) return;  // registered when its copied tree enters the world
    // An order_ still at 0 means not registered; UpdateActivation and OnComponentEnabledChanged
    // skip such components.
    c.order_ = nextOrder_++;
    c.callbacks_ = c.Type().callbacks;
    auto add = [&](std::vector<Component*>& v, int k) {
        // Remembering the slot lets Unregister clear the entry without a search.
        c.listPos_[k] = static_cast<uint32_t>(v.size());
        v.push_back(&c);
    };
    if (c.callbacks_ & kCbUpdate) add(updates_, 0);
    if (c.callbacks_ & kCbLateUpdate) add(lateUpdates_, 1);
    if (c.callbacks_ & kCbFixedUpdate) add(fixedUpdates_, 2);
    // Comes before Activate, so a type search made from inside Awake can already find this
    // component.
    AddToTypeIndex(c);
    if (go.activeInHierarchy_) Activate(c);
}

void Engine::Activate(Component& c) {
    // Each callback below may destroy the component, so the Ref is tested after each one before a
    // member is touched again.
    Ref<Component> ref(&c);
    if (!c.awoken_) {
        // Set before the call, so a nested activation from inside Awake does not run it again.
        c.awoken_ = true;
        c.Awake();
        if (!ref) return;
    }
    // Checked after Awake because Awake may have disabled the component, deactivated its object or
    // asked for destruction. enabledCalled_ keeps OnEnable and OnDisable in pairs.
    if (c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy_ && !c.IsDestroying()) {
        c.enabledCalled_ = true;
        c.OnEnable();
        if (!ref) return;
        // A component that is switched off and on before its start is queued once, and one that
        // has started does not return to the queue.
        if (!c.started_ && !c.startQueued_) {
            // A grid's thousands of cubes have nothing to start and nothing
            // that waits for a start: they count as started at once instead
            // of going through the queue. A class without a type record of
            // its own may override Start unseen, so it queues.
            constexpr unsigned kWaitsForStart =
                kCbStart | kCbUpdate | kCbLateUpdate | kCbFixedUpdate;
            if ((c.callbacks_ & kWaitsForStart) || c.Type().info != &typeid(c)) {
                c.startQueued_ = true;
                startQueue_.push_back(c.Id());
            } else {
                c.started_ = true;
            }
        }
    }
}

void Engine::Deactivate(Component& c) {
    // OnDisable goes only to a component whose OnEnable ran. The flag falls first, so a nested
    // change inside the callback does not repeat it.
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

void Engine::UpdateActivation(GameObject& go, bool parentActive) {
    bool now = parentActive && go.activeSelf_ && go.inWorld_;
    // With no change here the children have nothing new to learn either, so the walk ends. An
    // inactive child below a newly active parent stops its own branch this way.
    if (now == go.activeInHierarchy_) return;
    go.activeInHierarchy_ = now;
    Ref<GameObject> self(&go);
    // Callbacks may add or destroy things: walk by index and re-check.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.order_ == 0) continue;  // not registered yet
        if (now)
            Activate(c);
        else
            Deactivate(c);
        if (!self) return;
    }
    if (go.activeInHierarchy_ != now) return;  // changed again inside a callback
    std::vector<Transform*> kids = go.transform_.children();
    // Callbacks on one child may free or move another. The Refs catch freed ones, and the parent
    // test below passes over those that moved away.
    std::vector<Ref<GameObject>> refs;
    refs.reserve(kids.size());
    for (Transform* k : kids)
        refs.emplace_back(&k->gameObject());
    for (auto& r : refs)
        if (GameObject* k = r.Get(); k && k->transform_.parent_ == &go.transform_)
            UpdateActivation(*k, now);
}

void Engine::SetActiveState(GameObject& go, bool) {
    // The new state is read from activeSelf_, which must be set before this call. A root counts as
    // having an active parent.
    Transform* p = go.transform_.parent_;
    UpdateActivation(go, p ? p->gameObject().activeInHierarchy_ : true);
}

void Engine::OnParentChanged(GameObject& go) {
    Transform* p = go.transform_.parent_;
    if (p) go.scene_ = p->gameObject().scene_;
    // Moving below an inactive parent disables the subtree, and moving out from under one wakes it
    // again.
    UpdateActivation(go, p ? p->gameObject().activeInHierarchy_ : true);
}

void Engine::OnComponentEnabledChanged(Component& c) {
    // Nothing to call yet; Activate looks at enabled_ when the object becomes active.
    if (c.order_ == 0 || !c.owner_->activeInHierarchy_) return;
    if (c.enabled_)
        Activate(c);
    else
        Deactivate(c);
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // Only a root can survive a load; a child is lifted to the root first.
    if (go->transform_.parent_) go->transform_.SetParent(nullptr, true);
    go->dontDestroyOnLoad_ = true;
}

// ---- destruction --------------------------------------------------------------

void Engine::Destroy(Object* o, float delay) {
    if (!o) return;
    if (delay > 0) {
        // The delay runs on scaled game time, so it stretches in slow motion and stands still at a
        // timeScale of 0. The timer keeps an id, so a target that is gone by then resolves to
        // nothing.
        timers_.push_back({time_.time + delay, o->Id()});
        return;
    }
    // Already marked, hence queued or on its way out; a second entry would gain nothing.
    if (o->destroying_) return;
    o->destroying_ = true;
    if (o->isGameObject_) {
        auto* go = static_cast<GameObject*>(o);
        // The whole subtree reads as being destroyed; a lone object (a cut
        // cube) needs no walk.
        if (go->transform_.children_.empty()) {
            for (auto& c : go->components_)
                c->destroying_ = true;
            pendingDestroy_.push_back(o->Id());
            return;
        }
        // The marks take effect at once for finders and callback walks, although the memory stays
        // until ProcessDestruction. The top object alone is queued, since freeing it frees the
        // rest.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->destroying_ = true;
            for (auto& c : g->components_)
                c->destroying_ = true;
            for (Transform* ch : g->transform_.children_)
                if (ch) stack.push_back(&ch->gameObject());
        }
    }
    pendingDestroy_.push_back(o->Id());
}

void Engine::DestroyImmediate(Object* o) {
    if (o) DestroyNow(o);
}

void Engine::DestroyNow(Object* o) {
    if (o->isGameObject_)
        DestroyObjectNow(*static_cast<GameObject*>(o));
    else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(*c);
}

void Engine::Unregister(Component& c) {
    // Each list slot is known, so removal is O(1); the start queue holds ids,
    // which read as empty once the component is gone.
    auto drop = [&](std::vector<Component*>& v, int k) {
        uint32_t i = c.listPos_[k];
        if (i < v.size() && v[i] == &c) {
            // Nulled rather than erased, because RunCallbackList may be walking this very list by
            // index.
            v[i] = nullptr;
            listsDirty_ = true;
        }
    };
    if (c.callbacks_ & kCbUpdate) drop(updates_, 0);
    if (c.callbacks_ & kCbLateUpdate) drop(lateUpdates_, 1);
    if (c.callbacks_ & kCbFixedUpdate) drop(fixedUpdates_, 2);
    DropFromTypeIndex(c);
}

void Engine::AddToTypeIndex(Component& c) {
    const ComponentType& type = c.Type();
    uint32_t bucket = TypeListOf(type);
    if (bucket == kNoList) {
        // Type numbers are shared by every engine, while list positions belong to this one, so
        // typeListOf_ translates between them. If type number 5 is the first to arrive, the table
        // grows to 6 entries, and entry 5 points to list 0 while the others stay at kNoList.
        const uint32_t n = type.Number();
        if (n >= typeListOf_.size()) typeListOf_.resize(n + 1, kNoList);
        bucket = typeListOf_[n] = static_cast<uint32_t>(typeLists_.size());
        typeLists_.push_back({&type, {}, {}});
    }
    TypeList& list = typeLists_[bucket];
    c.typeBucket_ = bucket;
    c.typePos_ = static_cast<uint32_t>(list.items.size());
    list.items.push_back(&c);
}

void Engine::DropFromTypeIndex(Component& c) {
    // A component that was never registered, or was dropped before, holds UINT32_MAX and leaves
    // here, so a second Unregister does nothing to this index.
    if (c.typeBucket_ >= typeLists_.size()) return;
    // The finders order what they find themselves, so the last item may
    // take the slot: no holes, nothing to compact.
    std::vector<Component*>& items = typeLists_[c.typeBucket_].items;
    if (c.typePos_ < items.size() && items[c.typePos_] == &c) {
        // Dropping A from A, B, C leaves C, B with C's slot now 0. When the dropped item is itself
        // the last, it is written over itself and then popped.
        items[c.typePos_] = items.back();
        items[c.typePos_]->typePos_ = c.typePos_;
        items.pop_back();
    }
    c.typeBucket_ = UINT32_MAX;
}

void Engine::DestroyComponentNow(Component& c) {
    // OnDisable and OnDestroy may lead to the component being freed, so the Ref is tested after
    // each.
    Ref<Component> ref(&c);
    c.destroying_ = true;
    Deactivate(c);
    if (!ref) return;
    if (c.awoken_ && !c.destroyNotified_) {
        c.destroyNotified_ = true;
        c.OnDestroy();
    }
    if (!ref) return;
    // The lists must forget the component before the erase below frees it.
    Unregister(c);
    // Taken while c still exists; after the erase its owner_ can no longer be read.
    GameObject& owner = *c.owner_;
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);  // frees it
    // Rebuilt from the remaining components, because another one may share a callback bit with the
    // one removed; clearing bits would lose it.
    owner.componentCallbacks_ = 0;
    for (const auto& other : list)
        owner.componentCallbacks_ |= other->Type().callbacks;
}

void Engine::NotifyDestroyTree(GameObject& go) {
    // Parents are told before their children. The index is checked against the size each round,
    // since OnDestroy may change the component list.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        // A component that never awoke gets no OnDestroy, and destroyNotified_ keeps one destroyed
        // on several routes from hearing it twice.
        if (c.awoken_ && !c.destroyNotified_) {
            c.destroyNotified_ = true;
            c.OnDestroy();
        }
    }
    for (Transform* ch : go.transform_.children())
        NotifyDestroyTree(ch->gameObject());
}

void Engine::DestroyObjectNow(GameObject& go) {
    // An OnDestroy that destroys its own object again arrives here while the outer call is still
    // working, and must not free the tree under it.
    if (go.beingFreed_) return;
    Ref<GameObject> ref(&go);
    Destroy(&go);  // marks the subtree (no-op when already marked)
    // Disable first, then destroy notices, then free: as a scene unload does.
    go.activeSelf_ = false;
    // Runs OnDisable through the active part of the subtree, with every object still linked in
    // place.
    UpdateActivation(go, false);
    if (!ref) return;
    go.beingFreed_ = true;
    NotifyDestroyTree(go);
    if (!ref) return;
    // The object is listed in one of three places: its parent's children, the world's roots or the
    // detached roots. That link must go before the memory does.
    if (go.transform_.parent_)
        go.transform_.parent_->RemoveChild(&go.transform_);
    else if (go.inWorld_)
        DetachRoot(&go);
    else
        std::erase(detachedRoots_, go.Id());
    FreeTree(&go);
}

// Frees children before their parent and runs no component callbacks, so disable and destroy
// notices must have gone out already. Components are unregistered before they are cleared, which
// leaves no list pointing at freed memory.
void Engine::FreeTree(GameObject* go) {
    for (Transform* ch : go->transform_.children_)
        if (ch) FreeTree(&ch->gameObject());
    go->transform_.children_.clear();
    for (auto& c : go->components_)
        Unregister(*c);
    go->components_.clear();
    go->componentCallbacks_ = 0;
    --objectCount_;
    delete go;
}

void Engine::ProcessDestruction() {
    // Timers of delayed destruction that are due.
    if (!timers_.empty()) {
        std::vector<Timer> due;
        std::erase_if(timers_, [&](const Timer& t) {
            // A Destroy with delay 2 issued at time 3 is due in the first frame whose time reaches
            // 5.
            if (t.at <= time_.time) {
                due.push_back(t);
                return true;
            }
            return false;
        });
        // Without a delay Destroy just queues the target, and the loop below frees it in this same
        // pass.
        for (auto& t : due)
            if (Object* o = Object::Resolve(t.target)) Destroy(o);
    }
    // Destroying can queue more (OnDestroy destroying others): loop until done.
    while (!pendingDestroy_.empty()) {
        std::vector<ObjectId> batch;
        // With the queue emptied first, anything that callbacks add goes into the next batch and
        // does not disturb this one.
        batch.swap(pendingDestroy_);
        // An earlier entry may have freed this one as part of its subtree; its id then resolves to
        // null.
        for (ObjectId id : batch)
            if (Object* o = Object::Resolve(id)) DestroyNow(o);
    }
}

void Engine::CompactLists() {
    if (listsDirty_) {
        // Keeps the order and writes each new slot back: A, null, C becomes A, C with C's slot now
        // 1. Unregister depends on these slots. Entries move, so no walk by index may be under
        // way.
        auto compact = [](std::vector<Component*>& v, int k) {
            size_t w = 0;
            for (Component* c : v) {
                if (!c) continue;
                c->listPos_[k] = static_cast<uint32_t>(w);
                v[w++] = c;
            }
            v.resize(w);
        };
        compact(updates_, 0);
        compact(lateUpdates_, 1);
        compact(fixedUpdates_, 2);
        listsDirty_ = false;
    }
    if (rootHoles_) {
        size_t w = 0;
        for (GameObject* r : roots_) {
            if (!r) continue;
            // Roots follow the same rule: the sibling index must match the new slot for DetachRoot
            // and FindByType to hit at once.
            r->transform_.siblingIndex_ = w;
            roots_[w++] = r;
        }
        roots_.resize(w);
        rootHoles_ = 0;
    }
}

// ---- finding ----------------------------------------------------------------

void Engine::ForEachObject(const std::function<void(GameObject&)>& f, bool includeInactive) const {
    std::vector<GameObject*> stack;
    // Pushed in reverse so that they are popped in list order; children are handled likewise,
    // which gives a depth-first walk from first to last.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        if (*it) stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // Skipping the object skips its whole subtree, since nothing below an inactive object is
        // active.
        if (!includeInactive && !g->activeInHierarchy_) continue;
        if (g->IsDestroying()) continue;
        // The stack holds plain pointers and g is read again afterwards, so f may queue a Destroy
        // but must not free objects on the spot. Children that f adds to g are still visited.
        f(*g);
        auto& kids = g->transform_.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
}

namespace {
// Position of `item` in a list that may hold null holes (the order of the
// list is the order of the walk); npos when it is not there.
template <class T>
size_t IndexIn(const std::vector<T*>& list, size_t hint, const T* item) {
    if (hint < list.size() && list[hint] == item) return hint;
    auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? std::string::npos : static_cast<size_t>(it - list.begin());
}
}  // namespace

// Gathers candidates from the per-type lists instead of walking the scene, then puts them in the
// order such a walk would meet them. The type lists have no useful order of their own, because
// removals swap items about. Each hit therefore carries the sibling positions on its way down from
// the root, and those paths are compared. Results are appended to out.
void Engine::FindByType(std::vector<Component*>& out, bool (*matches)(Component*),
                        const ComponentType* exact, bool includeInactive, bool firstOnly) const {
    // What the walk would skip: destroyed components, disabled ones unless
    // inactive ones are wanted, and everything under an object that is
    // inactive (unless wanted) or being destroyed, or not in the world.
    struct Hit {
        Component* c;
        uint32_t pathBegin, pathEnd;  // sibling indices from the root down, in `path`
        size_t slot;                  // among its object's components
    };
    std::vector<Hit> hits;
    std::vector<size_t> path;
    auto consider = [&](Component* c) {
        if (!c || c->destroying_ || (!includeInactive && !c->enabled_)) return;
        // The paths of all hits share one vector; each hit remembers its own range by index, which
        // stays valid when the vector grows.
        const size_t begin = path.size();
        for (const GameObject* g = c->owner_;;) {
            size_t at;
            if (g->destroying_ || (!includeInactive && !g->activeInHierarchy_)) break;
            if (const Transform* p = g->transform_.parent_) {
                at = IndexIn(p->children_, g->transform_.siblingIndex_, &g->transform_);
                if (at == std::string::npos) break;
                path.push_back(at);
                g = p->owner_;
                continue;
            }
            at = g->inWorld_ ? IndexIn(roots_, g->transform_.siblingIndex_, g) : std::string::npos;
            if (at == std::string::npos) break;
            path.push_back(at);
            // The climb goes from the object up to its root, while comparison has to begin at the
            // root. The third child of the second root is gathered as 2, 1 and turned into 1, 2.
            std::reverse(path.begin() + static_cast<long>(begin), path.end());
            const auto& list = c->owner_->components_;
            size_t slot = 0;
            while (slot < list.size() && list[slot].get() != c)
                ++slot;
            hits.push_back(
                {c, static_cast<uint32_t>(begin), static_cast<uint32_t>(path.size()), slot});
            return;
        }
        // Reached when the climb broke off: the half-built path of the rejected component is
        // removed.
        path.resize(begin);
    };
    auto take = [&](const TypeList& list) {
        for (Component* c : list.items)
            consider(c);
    };
    if (exact) {
        if (const uint32_t bucket = TypeListOf(*exact); bucket != kNoList) take(typeLists_[bucket]);
    } else {
        for (const TypeList& list : typeLists_) {
            // The test needs an item to try, so an empty list gets no verdict until it holds one.
            if (list.items.empty()) continue;
            // Every item of a list has the same type: one test answers for all,
            // and the answer is kept for the next search of the same kind.
            auto known = std::find_if(list.verdicts.begin(), list.verdicts.end(),
                                      [&](const auto& v) { return v.first == matches; });
            if (known == list.verdicts.end()) {
                list.verdicts.emplace_back(matches, matches(list.items.front()));
                known = list.verdicts.end() - 1;
            }
            if (known->second) take(list);
        }
    }
    auto before = [&](const Hit& a, const Hit& b) {
        const auto pa = path.begin() + a.pathBegin, pb = path.begin() + b.pathBegin;
        const auto ea = path.begin() + a.pathEnd, eb = path.begin() + b.pathEnd;
        // An ancestor comes before its descendants, as a depth-first walk meets them.
        auto [ma, mb] = std::mismatch(pa, ea, pb, eb);
        // Path 0, 3 comes before path 1 because they differ at the first step. Path 0 comes before
        // 0, 2 because it ends first, which makes it the ancestor. Equal paths mean the same
        // object, where the component slot decides.
        if (ma != ea && mb != eb) return *ma < *mb;
        if (ma == ea && mb == eb) return a.slot < b.slot;
        return ma == ea;
    };
    if (hits.empty()) return;
    if (firstOnly) {
        // One linear pass finds the earliest hit, so a search for a single component does not pay
        // for a sort.
        out.push_back(std::min_element(hits.begin(), hits.end(), before)->c);
        return;
    }
    std::sort(hits.begin(), hits.end(), before);
    out.reserve(out.size() + hits.size());
    for (const Hit& h : hits)
        out.push_back(h.c);
}

GameObject* Engine::Find(const std::string& nameOrPath) const {
    if (nameOrPath.find('/') != std::string::npos) {
        // "A/B/C" splits into root "A" and the path "B/C" below it. Several roots may share the
        // name: if the path is missing or inactive under one, the next is tried.
        std::string first = nameOrPath.substr(0, nameOrPath.find('/'));
        std::string rest = nameOrPath.substr(nameOrPath.find('/') + 1);
        for (GameObject* r : roots_)
            if (r && r->activeInHierarchy_ && r->name_ == first)
                if (Transform* t = r->transform_.Find(rest);
                    t && t->gameObject().activeInHierarchy_)
                    return &t->gameObject();
        return nullptr;
    }
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& g) {
            // The walk cannot stop early, so the test on found keeps the first match from being
            // replaced by later ones.
            if (!found && g.name_ == nameOrPath) found = &g;
        },
        false);
    return found;
}

// ---- scenes -----------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, std::function<void()> build) {
    scenes_[name] = std::move(build);
}

void Engine::LoadScene(const std::string& name) {
    if (!scenes_.count(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return;
    }
    // Remembered until Frame reaches its load step, so the running callbacks keep their scene. A
    // later request in the same frame replaces this one.
    pendingScene_ = name;
}

void Engine::LoadSceneNow(const std::string& name) {
    if (!scenes_.count(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return;
    }
    DoLoadScene(name);
}

void Engine::DoLoadScene(const std::string& name) {
    std::string old = activeScene_;
    // Before the first load there is no old scene, so objects made up to then are kept and no
    // unload notice goes out.
    if (!old.empty()) {
        for (GameObject* r : Roots())
            if (!r->dontDestroyOnLoad_) DestroyObjectNow(*r);
        // Destroy callbacks may have queued further objects; these are freed before the listeners
        // hear that the scene is gone.
        ProcessDestruction();
        CompactLists();
        // Called from a copy, so a listener may add or remove listeners, itself included.
        auto listeners = sceneUnloaded_;
        for (auto& [id, f] : listeners)
            f(old);
    }
    activeScene_ = name;
    // Raised before the build function runs, because new objects take their scene number from it.
    ++sceneIndex_;
    Log::Info("Loading scene \"" + name + "\"");
    scenes_[name]();
}

int Engine::AddSceneUnloadedListener(std::function<void(const std::string&)> f) {
    // Hooks, unload listeners and quit listeners draw from one counter, so their ids do not
    // overlap.
    int id = nextHookId_++;
    sceneUnloaded_.emplace_back(id, std::move(f));
    return id;
}

void Engine::RemoveSceneUnloadedListener(int id) {
    std::erase_if(sceneUnloaded_, [id](auto& p) { return p.first == id; });
}

// ---- frame loop -------------------------------------------------------------

int Engine::AddHook(Phase phase, std::function<void()> f) {
    int id = nextHookId_++;
    hooks_[static_cast<int>(phase)].push_back({id, std::move(f)});
    return id;
}

void Engine::RemoveHook(int id) {
    for (auto& list : hooks_)
        std::erase_if(list, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(Phase p) {
    auto& list = hooks_[static_cast<int>(p)];
    for (size_t i = 0; i < list.size(); ++i)
        list[i].f();
}

void Engine::RunStarts() {
    // Components enabled while starts run get theirs in the same pass.
    for (int guard = 0; guard < 64 && !startQueue_.empty(); ++guard) {
        std::vector<ObjectId> ids;
        ids.swap(startQueue_);
        std::vector<Component*> batch;
        batch.reserve(ids.size());
        for (ObjectId id : ids)
            if (Object* o = Object::Resolve(id)) batch.push_back(static_cast<Component*>(o));
        std::sort(batch.begin(), batch.end(),
                  [](Component* a, Component* b) { return a->order_ < b->order_; });
        // A Start may destroy a component later in the batch, so the sorted pointers are turned
        // into Refs before the first one runs.
        std::vector<Ref<Component>> refs(batch.begin(), batch.end());
        for (auto& r : refs) {
            Component* c = r.Get();
            if (!c) continue;
            // Cleared even when the start is skipped, so a component that is disabled now is
            // queued again by Activate when it is next enabled.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::RunCallbackList(std::vector<Component*>& list, unsigned kind) {
    // Components added during the walk get their first call next frame.
    size_t n = list.size();
    // Walked by index because a callback may add components and so move the list's storage.
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Every condition is read afresh, so a component disabled or destroyed by an earlier one
        // in this walk is passed over. One still waiting for its Start gets no per-frame calls.
        if (!c || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_ || c->destroying_)
            continue;
        switch (kind) {
            case kCbUpdate:
                c->Update();
                break;
            case kCbLateUpdate:
                c->LateUpdate();
                break;
            case kCbFixedUpdate:
                c->FixedUpdate();
                break;
        }
    }
}

void Engine::Frame() {
    inFrame_ = true;
    if (probe_) probe_->Mark(FrameMark::Begin);
    // Comes before the clock is read, so this frame's delta is the fixed step itself.
    if (virtual_ && config_.fixedFrameDelta > 0) virtual_->Advance(config_.fixedFrameDelta);
    double real = clock_->RealSeconds();
    double rawDelta = std::max(0.0, real - lastReal_);
    lastReal_ = real;
    auto& t = time_;
    // After a long stall, game time moves by at most maximumDeltaTime. unscaledTime is capped too,
    // while realtimeSinceStartup keeps the true reading.
    float capped = static_cast<float>(std::min<double>(rawDelta, t.maximumDeltaTime));
    t.unscaledDeltaTime = capped;
    t.deltaTime = capped * t.timeScale;
    t.unscaledTime += capped;
    t.time += t.deltaTime;
    t.realtimeSinceStartup = real;
    ++t.frameCount;

    RunHooks(Phase::Input);
    if (probe_) probe_->Mark(FrameMark::InputDone);

    // Physics steps due: each is the per-step callbacks, then the step with
    // its contact callbacks.
    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    // With a step of 0.02 s and 0.05 s gathered, two steps run and 0.01 s waits for later frames.
    // The small margin lets a step run when rounding leaves the sum a hair short.
    while (t.fixedAccumulator >= t.fixedDeltaTime - 1e-7 && steps < 16) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        RunCallbackList(fixedUpdates_, kCbFixedUpdate);
        RunHooks(Phase::PhysicsStep);
        t.inFixedStep = false;
        ++steps;
    }
    if (steps == 16) t.fixedAccumulator = 0;  // far behind: drop the backlog
    if (probe_) probe_->Mark(FrameMark::PhysicsDone);

    // Sits between physics and updates: a component enabled by input or physics gets its Start and
    // first Update in this frame, but its first FixedUpdate in a later one.
    RunStarts();
    RunCallbackList(updates_, kCbUpdate);
    RunHooks(Phase::Sequences);
    RunHooks(Phase::Tweens);
    RunCallbackList(lateUpdates_, kCbLateUpdate);

    // Objects destroyed during the updates are gone before the scene change and before rendering.
    ProcessDestruction();
    if (!pendingScene_.empty()) {
        std::string name;
        // Taken out before the load, so a LoadScene call made while the new scene is built stays
        // pending for the next frame. Components of the new scene can be rendered now, but wait
        // for the next RunStarts to start.
        name.swap(pendingScene_);
        DoLoadScene(name);
    }
    CompactLists();
    if (probe_) probe_->Mark(FrameMark::UpdateDone);
    RunHooks(Phase::EndOfFrame);
    if (probe_) probe_->Mark(FrameMark::EndOfFrameDone);
    RunHooks(Phase::Render);
    if (probe_) probe_->Mark(FrameMark::RenderDone);
    inFrame_ = false;
}

// ---- application --------------------------------------------------------------

void Engine::SendApplicationFocus(bool focused) {
    ForEachObject(
        [&](GameObject& g) {
            // Disabled components and those that have not awoken get no notice.
            for (auto& c : g.components_)
                if (c->enabled_ && c->awoken_) c->OnApplicationFocus(focused);
        },
        false);
}

void Engine::SendApplicationPause(bool paused) {
    ForEachObject(
        [&](GameObject& g) {
            for (auto& c : g.components_)
                if (c->enabled_ && c->awoken_) c->OnApplicationPause(paused);
        },
        false);
}

void Engine::Quit() {
    // Merely a request: nothing is torn down until Shutdown or the destructor runs.
    quitRequested_ = true;
}

int Engine::AddQuitListener(std::function<void()> f) {
    int id = nextHookId_++;
    quitListeners_.emplace_back(id, std::move(f));
    return id;
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Listeners and OnApplicationQuit run while the world still stands; destruction comes after.
    // The copy lets a listener register another without disturbing the loop.
    auto listeners = quitListeners_;
    for (auto& [id, f] : listeners)
        f();
    ForEachObject(
        [&](GameObject& g) {
            for (auto& c : g.components_)
                if (c->awoken_) c->OnApplicationQuit();
        },
        true);
    // Set once the notices are out: a second Shutdown returns at once and the destructor skips its
    // own teardown of the roots.
    shutDown_ = true;
    // Roots kept across scene loads go as well. Detached trees are left to the destructor.
    for (GameObject* r : Roots())
        DestroyObjectNow(*r);
    ProcessDestruction();
    CompactLists();
}

}  // namespace platform
