#pragma once
// The world: every scene object, the frame loop, scenes by name, deferred and
// delayed destruction, copying of templates and finding objects.
//
// Order within a frame: input; physics steps due (per-step callbacks, then
// the step, then contact callbacks); start of new components; per-frame
// callbacks; sequences; tweens and delayed calls; after-frame callbacks;
// deferred destruction and scene loads; end of frame (store commit); drawing.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace platform {

enum class Phase {
    Input,        // read devices or the scripted source
    PhysicsStep,  // once per fixed step, after the per-step callbacks
    Sequences,
    Tweens,
    EndOfFrame,  // after destruction: commits, bookkeeping
    Render,
    Count
};

// Marks the development tools' frame profiler receives at the edges of a
// frame's phases. A normal run sets no probe, so the loop only tests a null
// pointer at each edge.
enum class FrameMark { Begin, InputDone, PhysicsDone, UpdateDone, EndOfFrameDone, RenderDone };

class FrameProbe {
public:
    virtual ~FrameProbe() = default;
    virtual void Mark(FrameMark mark) = 0;
};

struct EngineConfig {
    // Headless and test runs use virtual time: every frame advances the clock
    // by this much. 0 = the clock is moved by its owner (window mode).
    double fixedFrameDelta = 0;
};

class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock = nullptr, EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Exists();

    // ---- objects ----
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deep copy of a template tree; references inside it are remapped to the copy.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    template <class T>
    T* Instantiate(const T& componentOfTemplate, Transform* parent = nullptr);

    // ---- building outside the world (scene files, prefab templates) ----
    // A detached tree is not in the world: it gets no callbacks, is not found
    // and not updated, and components added to it register only when the tree
    // is attached, so every field can be set before anything is created.
    // Detached trees still held when the engine goes are freed with it;
    // DestroyImmediate frees one at once (no callbacks ran, so none run).
    // A detached object's parent must be detached too.
    GameObject* CreateDetached(std::string name, Transform* detachedParent = nullptr);
    // Deep copy that stays detached (under a detached parent when given);
    // references inside it follow the copy.
    GameObject* InstantiateDetached(const GameObject& original,
                                    Transform* detachedParent = nullptr);
    // Puts a detached root into the world under parent (a root when null),
    // keeping its local placement: components register, then creation
    // callbacks run, as Instantiate does.
    void Attach(GameObject* detachedRoot, Transform* parent = nullptr);

    // Marks now, removes at the end of the frame; with a delay, after that many
    // seconds of scaled game time.
    void Destroy(Object* object, float delaySeconds = 0);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* object);

    // ---- finding ----
    // An active object by name, or by path "a/b" from a root.
    GameObject* Find(const std::string& nameOrPath) const;
    std::vector<GameObject*> Roots() const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    void ForEachObject(const std::function<void(GameObject&)>& f, bool includeInactive) const;

    // ---- scenes ----
    void RegisterScene(const std::string& name, std::function<void()> build);
    // Replaces the current scene at the end of this frame (objects marked to
    // survive stay); LoadSceneNow does it at once (start-up, tests).
    void LoadScene(const std::string& name);
    void LoadSceneNow(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }
    int AddSceneUnloadedListener(std::function<void(const std::string&)> f);
    void RemoveSceneUnloadedListener(int id);

    // ---- frame loop ----
    // One frame. With a fixed frame delta the clock is advanced first.
    void Frame();
    Clock& clock() { return *clock_; }
    VirtualClock* virtualClock() { return virtual_; }
    TimeState& time() { return time_; }
    const EngineConfig& config() const { return config_; }
    int AddHook(Phase phase, std::function<void()> f);
    void RemoveHook(int id);
    // Null (the default) in every run but development mode; not owned.
    void SetFrameProbe(FrameProbe* probe) { probe_ = probe; }
    FrameProbe* frameProbe() const { return probe_; }

    // ---- application ----
    void SendApplicationFocus(bool focused);
    void SendApplicationPause(bool paused);
    void Quit();  // asks the main loop to stop; Shutdown() runs the quit notices
    bool quitRequested() const { return quitRequested_; }
    void Shutdown();  // OnApplicationQuit to everything, then every object destroyed
    int AddQuitListener(std::function<void()> f);

    size_t objectCount() const { return objectCount_; }

    // Internal: used by GameObject and Component.
    void OnComponentAdded(Component& c);
    void SetActiveState(GameObject& go, bool active);
    void OnComponentEnabledChanged(Component& c);
    void OnParentChanged(GameObject& go);

private:
    struct Hook {
        int id;
        std::function<void()> f;
    };
    struct Timer {
        double at;
        ObjectId target;
    };

    void UpdateActivation(GameObject& go, bool parentActive);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void RunStarts();
    void RunCallbackList(std::vector<Component*>& list, unsigned kind);
    void RunHooks(Phase p);
    void ProcessDestruction();
    void DestroyNow(Object* o);
    void DestroyComponentNow(Component& c);
    void DestroyObjectNow(GameObject& go);
    void NotifyDestroyTree(GameObject& go);
    void FreeTree(GameObject* go);
    void Unregister(Component& c);
    void AddToTypeIndex(Component& c);
    void DropFromTypeIndex(Component& c);
    // The components the finders return, in the order of a walk of the
    // hierarchy (objects depth first, an object's components in their order).
    // They come from the lists of the component types that match, not from a
    // walk: a level holds thousands of cubes, a search wants a handful.
    void FindByType(std::vector<Component*>& out, bool (*matches)(Component*),
                    const ComponentType* exact, bool includeInactive, bool firstOnly) const;
    template <class T>
    static bool Matches(Component* c) {
        return dynamic_cast<T*>(c) != nullptr;
    }
    // A final class with a type record is its only type list.
    template <class T>
    static const ComponentType* ExactType() {
        if constexpr (std::is_final_v<T> && requires { T::StaticType(); })
            return &T::StaticType();
        else
            return nullptr;
    }
    void CompactLists();
    void DoLoadScene(const std::string& name);
    GameObject* CopyTree(const GameObject& src, std::unordered_map<uint64_t, ObjectId>& map,
                         std::vector<Component*>& made, bool root);
    GameObject* CopyDetached(const GameObject& original);
    void EnterWorld(GameObject* root, Transform* parent);
    void AttachRoot(GameObject* go);
    void DetachRoot(GameObject* go);

    std::unique_ptr<Clock> clock_;
    VirtualClock* virtual_ = nullptr;
    EngineConfig config_;
    TimeState time_;
    double lastReal_ = 0;

    std::vector<GameObject*> roots_;       // may hold null holes until compacted
    std::vector<ObjectId> detachedRoots_;  // freed with the engine if still detached
    size_t rootHoles_ = 0;
    size_t objectCount_ = 0;

    uint64_t nextOrder_ = 1;
    std::vector<Component*> updates_, lateUpdates_, fixedUpdates_;
    bool listsDirty_ = false;
    std::vector<ObjectId> startQueue_;

    // Registered components by their type record, for the finders.
    struct TypeList {
        const ComponentType* type;
        std::vector<Component*> items;  // in no particular order
        // Whether the type is one a finder searches for, by its test.
        mutable std::vector<std::pair<bool (*)(Component*), bool>> verdicts;
    };
    std::vector<TypeList> typeLists_;
    std::vector<uint32_t> typeListOf_;  // by the type's Number(); kNoList where none yet
    static constexpr uint32_t kNoList = 0xffffffffu;
    uint32_t TypeListOf(const ComponentType& type) const {
        const uint32_t n = type.Number();
        return n < typeListOf_.size() ? typeListOf_[n] : kNoList;
    }

    std::vector<ObjectId> pendingDestroy_;
    std::vector<Timer> timers_;
    std::string pendingScene_;
    std::string activeScene_;
    int sceneIndex_ = 0;
    std::unordered_map<std::string, std::function<void()>> scenes_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> sceneUnloaded_;
    std::vector<std::pair<int, std::function<void()>>> quitListeners_;

    std::vector<Hook> hooks_[static_cast<int>(Phase::Count)];
    int nextHookId_ = 1;
    FrameProbe* probe_ = nullptr;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool inFrame_ = false;

    friend class Transform;
    friend class GameObject;
};

template <class T>
T* Engine::Instantiate(const T& c, Transform* parent) {
    GameObject* copy = Instantiate(c.gameObject(), parent);
    // The matching component sits at the same index in the copy.
    auto& src = c.gameObject().components();
    for (size_t i = 0; i < src.size(); ++i)
        if (src[i].get() == &c) return static_cast<T*>(copy->components()[i].get());
    return nullptr;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    std::vector<Component*> found;
    FindByType(found, &Matches<T>, ExactType<T>(), includeInactive, true);
    return found.empty() ? nullptr : ComponentAs<T>(found.front());
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<Component*> found;
    FindByType(found, &Matches<T>, ExactType<T>(), includeInactive, false);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found)
        out.push_back(ComponentAs<T>(c));
    return out;
}

// Shorthands for game code.
inline GameObject* CreateObject(std::string name, Transform* parent = nullptr) {
    return Engine::Get().CreateObject(std::move(name), parent);
}
inline void Destroy(Object* o, float delay = 0) {
    Engine::Get().Destroy(o, delay);
}

}  // namespace platform
