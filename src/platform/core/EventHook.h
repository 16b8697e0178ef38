#pragma once
// Event hooks: scene-set lists of "call this method on that object", the way
// a button's press or a stage's end is wired in scene files. A target is a
// component or a scene object; its methods are found by name in a per-type
// method table, declared next to the field table:
//
//   struct Door : Component {
//       void Open();
//       void SetCode(int code);
//       static void Methods(MethodTable<Door>& m) {
//           m.Add("Open", &Door::Open).Add("SetCode", &Door::SetCode);
//       }
//   };
//
// Methods take nothing, or one int, float, string or bool that the hook
// stores. Scene objects have "SetActive" (bool). A hook whose target is gone
// when it fires skips that call.
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace platform {

// The kind of a method's argument; the order matches EventArgument's.
enum class MethodArg { None, Int, Float, String, Bool };
using EventArgument = std::variant<std::monostate, int, float, std::string, bool>;

const char* MethodArgName(MethodArg kind);

struct MethodDesc {
    std::string name;
    MethodArg arg = MethodArg::None;
    // Calls the method on an object of the table's type (nothing otherwise,
    // and nothing when the argument is of another kind).
    std::function<void(Object&, const EventArgument&)> invoke;
};

template <class T>
class MethodTable {
public:
    template <class C>
    MethodTable& Add(const char* name, void (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>, "method of another class");
        methods_.push_back({name, MethodArg::None, [method](Object& o, const EventArgument&) {
                                if (auto* t = dynamic_cast<T*>(&o)) (t->*method)();
                            }});
        return *this;
    }
    template <class C, class A>
    MethodTable& Add(const char* name, void (C::*method)(A)) {
        static_assert(std::is_base_of_v<C, T>, "method of another class");
        using V = std::remove_cvref_t<A>;
        static_assert(std::is_same_v<V, int> || std::is_same_v<V, float> ||
                          std::is_same_v<V, std::string> || std::is_same_v<V, bool>,
                      "hook methods take nothing, int, float, string or bool");
        methods_.push_back({name, ArgOf<V>(), [method](Object& o, const EventArgument& a) {
                                auto* t = dynamic_cast<T*>(&o);
                                auto* v = std::get_if<V>(&a);
                                if (t && v) (t->*method)(*v);
                            }});
        return *this;
    }
    std::vector<MethodDesc>& Methods() { return methods_; }

private:
    template <class V>
    static constexpr MethodArg ArgOf() {
        if constexpr (std::is_same_v<V, int>) return MethodArg::Int;
        if constexpr (std::is_same_v<V, float>) return MethodArg::Float;
        if constexpr (std::is_same_v<V, std::string>) return MethodArg::String;
        return MethodArg::Bool;
    }
    std::vector<MethodDesc> methods_;
};

template <class T>
concept HasMethodTable = requires(MethodTable<T>& m) {
    T::Methods(m);
};

template <class T>
const std::vector<MethodDesc>& MethodsOf() {
    static const std::vector<MethodDesc> methods = [] {
        MethodTable<T> m;
        if constexpr (HasMethodTable<T>) T::Methods(m);
        return std::move(m.Methods());
    }();
    return methods;
}

// The method of that name on a component (its type's table) or on a scene
// object (the built-in ones); null when there is none.
const MethodDesc* FindMethod(Object& target, const std::string& name);
// "Door" for a component, "GameObject" for a scene object.
std::string TargetTypeName(Object& target);

struct EventCall {
    Ref<Object> target;
    std::string method;
    EventArgument argument;
    // Listed for copying and remapping; loading is EventHook's own.
    static void Fields(FieldTable<EventCall>& t) {
        t.Add("target", &EventCall::target).Add("method", &EventCall::method);
    }
};

class EventHook {
public:
    std::vector<EventCall> calls;

    // Wiring from code; false (and nothing added) when the target has no
    // such method or the argument is of the wrong kind.
    bool Add(Object* target, const std::string& method, EventArgument argument = {});
    // Calls every target still alive, in order. Calls may change or destroy
    // the hook's owner: the list is copied first.
    void Invoke() const;
    bool empty() const { return calls.empty(); }
    void Clear() { calls.clear(); }
};

// In files: [{"target": "@Stage1/Door#Door", "method": "SetCode", "arg": 42}],
// or null for none. Loading checks that the method exists and takes the
// argument given.
template <>
struct TypeDescriber<EventHook> {
    static TypeDesc Make();
};

}  // namespace platform
