#pragma once
// Scene objects and their transforms. A transform lives inside its object;
// world placement is cached and recomputed lazily when a local value of the
// transform or of one of its parents changes.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class GameObject;
class Engine;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // ---- hierarchy ----
    Transform* parent() const { return parent_; }
    // Keeps the world placement unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return children().size(); }
    Transform* GetChild(size_t i) const { return children()[i]; }
    const std::vector<Transform*>& children() const {
        if (holes_) Compact();
        return children_;
    }
    Transform* Find(const std::string& path) const;  // "a/b/c" below this transform
    bool IsChildOf(const Transform* other) const;    // itself counts
    Transform* root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // ---- local placement ----
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(EulerToQuat(e)); }
    void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

    // ---- world placement ----
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& e) { SetRotation(EulerToQuat(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;  // rotation only
    Vec3 InverseTransformDirection(const Vec3& d) const;
    Vec3 TransformVector(const Vec3& v) const;  // rotation and scale

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Vec3& eulerDegrees);  // about local axes
    void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));

    // Grows whenever the world placement of this transform may have changed;
    // systems that mirror placements (colliders, batches) compare it.
    uint64_t changeStamp() const { return stamp_; }
    // Asks the memory for the stamp ahead of reading it: scans over the
    // stamps of thousands of colliders wait on memory, not on work.
    void PrefetchStamp() const { __builtin_prefetch(&stamp_); }
    // Grows only when this transform's own local placement or its parent is
    // set, not when an ancestor moves: with an unchanged value, its place
    // relative to the parent is what it was.
    uint64_t localChangeStamp() const { return ownStamp_; }

    // The latest change stamp handed out, and the transform that has stamp
    // s while it still has it (null once it changed again or went, or when
    // s is kStampJournal or more stamps old). Systems that mirror many
    // placements visit what changed since they last looked instead of
    // comparing every stamp.
    static constexpr uint64_t kStampJournal = uint64_t{1} << 14;
    static uint64_t lastStamp();
    static Transform* WithStamp(uint64_t s);

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();   // own placement or parent changed
    void Invalidate();  // the world placement may have changed
    void Restamp();
    void Recompute() const;
    void Compact() const;
    void AddChild(Transform* c);
    void RemoveChild(Transform* c);  // O(1): leaves a hole, compacted on next read

    GameObject* owner_;
    Transform* parent_ = nullptr;
    mutable std::vector<Transform*> children_;
    mutable size_t holes_ = 0;
    mutable size_t siblingIndex_ = 0;  // index in the parent's (or the root) list
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    mutable Mat4 world_{1};
    mutable bool dirty_ = true;
    uint64_t stamp_ = 1;
    uint64_t ownStamp_ = 1;
};

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }

    // Survives scene loads (set on a root object).
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    int scene() const { return scene_; }

    // ---- components ----
    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponentOfType(T::StaticType()));
    }
    Component* AddComponentOfType(const ComponentType& type);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The callbacks (kCb...) that some component of the object overrides.
    unsigned componentCallbacks() const { return componentCallbacks_; }

    // Fired after the object's layer changes (physics moves its colliders).
    static inline void (*onLayerChanged)(GameObject&) = nullptr;
    // Grows with every layer change of any object, so a system that mirrors
    // layers can tell that none changed without looking at each object.
    static uint64_t layerChanges() { return layerChanges_; }

private:
    friend class Engine;
    friend class Transform;
    explicit GameObject(std::string name);

    template <class T>
    static T* As(Component* c) {
        return ComponentAs<T>(c);
    }
    // GetComponentsInChildren into one list: a grid of thousands of cubes
    // makes no list per object.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    static inline uint64_t layerChanges_ = 0;

    std::string name_;
    std::string tag_;
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
    unsigned componentCallbacks_ = 0;
    int layer_ = 0;
    int scene_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // becomes true when attached to the live world
    bool dontDestroyOnLoad_ = false;
    bool inWorld_ = false;
    bool beingFreed_ = false;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* c = GetComponent<T>()) return c;
    for (Transform* ch : transform_.children())
        if (auto* c = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (auto* t = As<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    for (Transform* ch : transform_.children())
        ch->gameObject().CollectInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

inline Transform& Component::transform() const {
    return owner_->transform();
}
inline const std::string& Component::name() const {
    return owner_->name();
}

}  // namespace platform
