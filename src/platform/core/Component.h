#pragma once
// Base of every behaviour attached to a scene object. A component overrides
// only the callbacks it needs; the engine finds out which at AddComponent time
// and keeps per-callback lists, so idle components cost nothing per frame.
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/EventHook.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace platform {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Collider2D;
class ComponentType;

enum Callback : unsigned {
    kCbUpdate = 1u << 0,
    kCbLateUpdate = 1u << 1,
    kCbFixedUpdate = 1u << 2,
    // Contact callbacks: physics skips objects that have no listener.
    kCbTrigger = 1u << 3,    // any of OnTriggerEnter / Stay / Exit
    kCbCollision = 1u << 4,  // any of OnCollisionEnter / Stay / Exit
    // Start: components without it (nor per-frame callbacks) skip the start queue.
    kCbStart = 1u << 5,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    // Enabled flag of the component itself.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    virtual const ComponentType& Type() const = 0;

    // ---- callbacks (see GUIDE: order within a frame) ----
    virtual void Awake() {}  // created: the first time its object is active
    virtual void OnEnable() {}
    virtual void Start() {}  // once, before its first frame
    virtual void Update() {}
    virtual void LateUpdate() {}   // after every frame's updates
    virtual void FixedUpdate() {}  // every physics step
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnTapped() {}  // the pointer went down over this object's collider
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    uint64_t order_ = 0;  // creation order, for deterministic callback order
    unsigned callbacks_ = 0;
    uint32_t listPos_[3] = {0, 0, 0};   // slots in the update, after-frame, step lists
    uint32_t typeBucket_ = UINT32_MAX;  // the engine's list of its type (none until registered)
    uint32_t typePos_ = 0;              // and its slot there
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyNotified_ = false;
};

// Run-time type record of a component class: name, factory, field table.
class ComponentType {
public:
    std::string name;      // short name used in files ("Voxelizer")
    std::string fullName;  // with namespaces ("Gameplay::CuttingSystem::Voxelizer")
    const std::type_info* info = nullptr;
    Component* (*create)() = nullptr;
    const std::vector<FieldDesc>* fields = nullptr;
    const std::vector<MethodDesc>* methods = nullptr;  // what event hooks may call
    unsigned callbacks = 0;
    // A small number of its own, given the first time an engine registers a
    // component of the type: engines find the type's list by it, not by a
    // hash lookup per component (main thread only).
    uint32_t Number() const {
        if (number_ == kUnnumbered) number_ = NextNumber();
        return number_;
    }

    static const ComponentType* Find(const std::string& name);  // short or full name
    static void Register(const ComponentType* t);
    static std::vector<const ComponentType*> All();

    // Whether components of this type are `target`s, answered by `test` on
    // one of them the first time and kept (main thread only, as components are).
    bool IsA(const std::type_info& target, bool (*test)(Component*), Component* sample) const {
        for (const auto& [t, yes] : isA_)
            if (t == &target) return yes;
        const bool yes = test(sample);
        isA_.emplace_back(&target, yes);
        return yes;
    }

private:
    static constexpr uint32_t kUnnumbered = 0xffffffffu;
    static uint32_t NextNumber();
    mutable uint32_t number_ = kUnnumbered;
    mutable std::vector<std::pair<const std::type_info*, bool>> isA_;
};

// The component as a T (a component class or an interface it implements), or
// null. A dynamic_cast that misses compares type names along the class tree;
// the searches of the frame loop miss far more often than they hit, so the
// answer per type is kept in the type's record.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        const ComponentType& type = c->Type();
        // A class without a record of its own shares its base's: ask the cast.
        if (type.info != &typeid(*c)) return dynamic_cast<T*>(c);
        if constexpr (std::is_base_of_v<Component, T>) {
            if (type.info == &typeid(T)) return static_cast<T*>(c);
            if constexpr (std::is_final_v<T>) return nullptr;
        }
        if (!type.IsA(
                typeid(T), [](Component* s) { return dynamic_cast<T*>(s) != nullptr; }, c))
            return nullptr;
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
}

namespace detail {
std::string ShortName(const std::string& full);

template <class T>
unsigned CallbacksOf() {
    unsigned c = 0;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) c |= kCbStart;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) c |= kCbUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        c |= kCbLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        c |= kCbFixedUpdate;
    using TriggerFn = void (Component::*)(Collider&);
    using CollisionFn = void (Component::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerFn> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), TriggerFn> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), TriggerFn>)
        c |= kCbTrigger;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionFn> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay), CollisionFn> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit), CollisionFn>)
        c |= kCbCollision;
    return c;
}

std::string Demangle(const std::type_info& info);

template <class T>
const ComponentType& MakeComponentType() {
    static const ComponentType t = [] {
        ComponentType r;
        r.fullName = Demangle(typeid(T));
        r.name = ShortName(r.fullName);
        r.info = &typeid(T);
        if constexpr (!std::is_abstract_v<T>) r.create = []() -> Component* { return new T(); };
        r.fields = &FieldsOf<T>();
        r.methods = &MethodsOf<T>();
        r.callbacks = CallbacksOf<T>();
        return r;
    }();
    return t;
}

template <class T>
struct AutoRegister {
    AutoRegister() { ComponentType::Register(&T::StaticType()); }
};
}  // namespace detail

}  // namespace platform

// In the class body: gives the component its run-time type record.
#define BREAKIN_COMPONENT(T)                                 \
public:                                                      \
    static const ::platform::ComponentType& StaticType() {   \
        return ::platform::detail::MakeComponentType<T>();   \
    }                                                        \
    const ::platform::ComponentType& Type() const override { \
        return StaticType();                                 \
    }                                                        \
                                                             \
private:

// In one source file, at global scope, with the fully qualified class name:
// registers the type by name so scene files can name it.
#define BREAKIN_REGISTER_COMPONENT(QT)                                                        \
    namespace {                                                                               \
    [[maybe_unused]] const ::platform::detail::AutoRegister<QT> BREAKIN_CAT(breakinRegister_, \
                                                                            __LINE__){};      \
    }
#define BREAKIN_CAT_(a, b) a##b
#define BREAKIN_CAT(a, b) BREAKIN_CAT_(a, b)
