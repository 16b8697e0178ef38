#pragma once
// Generic single-instance component base. `Instance` finds the live T, or
// makes one: an active T in the loaded scenes, else an object named after
// T's full type name (or that name plus "(Clone)"), else a copy of T's
// template when T is marked with TemplateAttribute, else a new empty object
// of that name; the object's T is added when it has none.
//
//   class AnalyticsController : public Common::Singleton::Singleton<AnalyticsController> {
//       BREAKIN_COMPONENT(AnalyticsController)
//       ...
//   };
//
// A deriving class that overrides OnEnable, OnDisable or OnApplicationQuit
// calls the base version too.
#include <fmt/format.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/Event.h"
#include "foundation/Resources.h"
#include "foundation/TemplateAttribute.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Common::Singleton {

template <class T>
class Singleton : public platform::Component {
public:
    using OnActivatedDelegate =
        std::function<void(bool enable, const platform::ComponentType& type)>;

    // Raised when any T is enabled (true) or disabled (false).
    static inline Common::Event<bool, const platform::ComponentType&> onActivated;

    // The live T, found or made. Throws std::runtime_error ("Too many (...")
    // after logging an error when more than one T is active.
    static T* Instance();
    static void SetInstance(T* value) { _instance = value; }
    static bool IsAwake() { return _instance.Get() != nullptr; }
    // Instance, with its scene object switched on.
    static T* Activate();

    // Destroys this component's scene object.
    void InstantClose() { platform::Destroy(&gameObject()); }
    // Duplicate guard: with another live component of this run-time type this
    // copy's object is destroyed and false comes back; otherwise the object
    // survives scene loads when `dontdestroy` and true comes back.
    bool EnsureOneCopy(bool dontdestroy);

    // "[Game]: <full type name of T>: " followed by the message.
    static void DLog(std::string_view message);

    void OnEnable() override { Raise(true); }
    void OnDisable() override { Raise(false); }
    void OnApplicationQuit() override { _instance.Reset(); }

private:
    static void Raise(bool enable) {
        if (!onActivated.empty()) onActivated.Invoke(enable, T::StaticType());
    }

    static inline platform::Ref<T> _instance;
};

template <class T>
T* Singleton<T>::Instance() {
    if (T* live = _instance.Get()) return live;
    auto& engine = platform::Engine::Get();
    const platform::ComponentType& type = T::StaticType();

    T* found = engine.FindObjectOfType<T>();
    _instance = found;
    if (found) {
        size_t count = engine.FindObjectsOfType<T>().size();
        if (count > 1) {
            platform::Log::Error(fmt::format("Singleton: there are {} of {}", count, type.name));
            throw std::runtime_error(fmt::format(
                "Too many ({}) {} in the loaded scenes; there must be one", count, type.name));
        }
        return found;
    }

    platform::GameObject* go = engine.Find(type.fullName);
    if (!go) go = engine.Find(type.fullName + "(Clone)");
    if constexpr (HasTemplateAttribute<T>) {
        if (!go) {
            std::string name = T::Template().Name;
            if (name.empty()) name = type.fullName;
            std::string error;
            if (platform::GameObject* tmpl = Resources::Load(name, error))
                go = engine.Instantiate(*tmpl);
            else
                TemplateAttribute::LogFailure(type.fullName, name, error);
        }
    }
    if (!go) go = engine.CreateObject(type.fullName);

    T* c = go->GetComponent<T>();
    if (!c) c = go->AddComponent<T>();
    _instance = c;
    return c;
}

template <class T>
T* Singleton<T>::Activate() {
    T* t = Instance();
    t->gameObject().SetActive(true);
    return t;
}

template <class T>
bool Singleton<T>::EnsureOneCopy(bool dontdestroy) {
    auto& engine = platform::Engine::Get();
    size_t count = 0;
    for (auto* c : engine.FindObjectsOfType<platform::Component>())
        if (&c->Type() == &Type()) ++count;
    if (count >= 2) {
        engine.Destroy(&gameObject());
        return false;
    }
    if (dontdestroy) engine.DontDestroyOnLoad(&gameObject());
    return true;
}

template <class T>
void Singleton<T>::DLog(std::string_view message) {
    std::string line = fmt::format("[Game]: {0}: ", T::StaticType().fullName);
    line.append(message);
    platform::Log::Info(line);
}

}  // namespace Common::Singleton
