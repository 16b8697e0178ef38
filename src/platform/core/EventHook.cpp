/*
 * Binds method names to live objects and fires them later, with the wiring coming from code or
 * from JSON. A call holds only a target reference, a name and one argument; the method itself is
 * looked up in the table of the target's type, once when the call is added or loaded and again
 * when it fires. Add and the JSON loader both end in the same list and both check the argument's
 * kind against that table. The describer at the end ties the hook into reflection.
 */
#include "platform/core/EventHook.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace platform {
using nlohmann::json;

namespace {

// Built on first use and kept until the program ends, so pointers that FindMethod returns into it
// stay valid.
const std::vector<MethodDesc>& GameObjectMethods() {
    static const std::vector<MethodDesc> methods = {
        {"SetActive", MethodArg::Bool,
         [](Object& o, const EventArgument& a) {
             auto* go = dynamic_cast<GameObject*>(&o);
             // get_if gives null for another kind, so a mismatched argument makes the call do
             // nothing instead of throwing.
             auto* on = std::get_if<bool>(&a);
             if (go && on) go->SetActive(*on);
         }},
    };
    return methods;
}

// Null means the target has no table at all, which FindMethod treats like a name that was not
// found.
const std::vector<MethodDesc>* MethodsOfTarget(Object& target) {
    if (auto* c = dynamic_cast<Component*>(&target)) return c->Type().methods;
    if (dynamic_cast<GameObject*>(&target)) return &GameObjectMethods();
    return nullptr;
}

// The variant's index is the kind: a held float has index 2, which is MethodArg::Float. A new
// alternative needs the same position in both lists.
MethodArg KindOf(const EventArgument& a) {
    return static_cast<MethodArg>(a.index());
}

// Writes `out` only after the JSON type has matched, so a refusal leaves it as it was.
bool ArgumentFromJson(MethodArg kind, const json& j, EventArgument& out) {
    switch (kind) {
        case MethodArg::None:
            return false;
        case MethodArg::Int:
            if (!j.is_number_integer()) return false;
            out = j.get<int>();
            return true;
        case MethodArg::Float:
            // Whole numbers pass too: 3 loads as 3.0f here, while the Int case refuses 3.0.
            if (!j.is_number()) return false;
            out = j.get<float>();
            return true;
        case MethodArg::String:
            if (!j.is_string()) return false;
            out = j.get<std::string>();
            return true;
        case MethodArg::Bool:
            if (!j.is_boolean()) return false;
            out = j.get<bool>();
            return true;
    }
    return false;
}

// Checks one entry from its shape to its argument and stops at the first problem. The `return
// error = ..., false` form sets the message, then returns false. `call` may be partly filled on
// failure, so callers must discard it.
bool CallFromJson(EventCall& call, const json& j, LoadContext& ctx, std::string& error) {
    if (!j.is_object())
        return error = "expected {\"target\": \"@path\", \"method\": \"Name\"}", false;
    // Rejecting unknown keys reports a misspelling such as "args", which would otherwise be
    // dropped silently on a method without an argument.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "method" && it.key() != "arg")
            return error =
                       fmt::format("unknown key \"{}\" (expected target, method, arg)", it.key()),
                   false;
    auto target = j.find("target");
    if (target == j.end() || !target->is_string())
        return error = "expected a target \"@path\"", false;
    auto method = j.find("method");
    if (method == j.end() || !method->is_string()) return error = "expected a method name", false;
    if (!ctx.resolve) return error = "references cannot be resolved here", false;

    std::string e;
    Object* o = ctx.resolve(target->get<std::string>(), e);
    // The resolver's own message wins; the generic one is used only when it gave none.
    if (!o)
        return error = e.empty() ? "dangling reference " + target->get<std::string>() : e, false;
    const std::string name = method->get<std::string>();
    const MethodDesc* m = FindMethod(*o, name);
    if (!m) return error = fmt::format("no method \"{}\" on {}", name, TargetTypeName(*o)), false;

    call.target = Ref<Object>(o);
    call.method = name;
    // Back to the empty alternative, so a call to a method without an argument has kind None.
    call.argument = {};
    auto arg = j.find("arg");
    // An explicit null counts as no argument here. For a method that takes one, null gets past the
    // missing-key check and is refused by ArgumentFromJson.
    if (m->arg == MethodArg::None) {
        if (arg != j.end() && !arg->is_null())
            return error = fmt::format("method \"{}\" takes no argument", name), false;
        return true;
    }
    if (arg == j.end())
        return error =
                   fmt::format("method \"{}\" needs an argument ({})", name, MethodArgName(m->arg)),
               false;
    if (!ArgumentFromJson(m->arg, *arg, call.argument))
        return error = fmt::format("method \"{}\" takes {}", name, MethodArgName(m->arg)), false;
    return true;
}

json ArgumentToJson(const EventArgument& a) {
    switch (KindOf(a)) {
        case MethodArg::Int:
            return std::get<int>(a);
        case MethodArg::Float:
            return std::get<float>(a);
        case MethodArg::String:
            return std::get<std::string>(a);
        case MethodArg::Bool:
            return std::get<bool>(a);
        case MethodArg::None:
            break;
    }
    return nullptr;
}

}  // namespace

// Phrased to fit into messages, as in: method "SetCode" takes an int.
const char* MethodArgName(MethodArg kind) {
    switch (kind) {
        case MethodArg::None:
            return "nothing";
        case MethodArg::Int:
            return "an int";
        case MethodArg::Float:
            return "a float";
        case MethodArg::String:
            return "a string";
        case MethodArg::Bool:
            return "a bool";
    }
    return "?";
}

// Linear search with exact, case-sensitive comparison; if a name is listed twice, the first entry
// wins. The result points into the table and is not the caller's to free.
const MethodDesc* FindMethod(Object& target, const std::string& name) {
    const std::vector<MethodDesc>* methods = MethodsOfTarget(target);
    if (!methods) return nullptr;
    for (auto& m : *methods)
        if (m.name == name) return &m;
    return nullptr;
}

std::string TargetTypeName(Object& target) {
    if (auto* c = dynamic_cast<Component*>(&target)) return c->Type().name;
    if (dynamic_cast<GameObject*>(&target)) return "GameObject";
    return "object";
}

// A null target is refused silently, while a wrong name or kind is also logged.
bool EventHook::Add(Object* target, const std::string& method, EventArgument argument) {
    if (!target) return false;
    const MethodDesc* m = FindMethod(*target, method);
    // Kinds must match exactly: an int 1 is refused for a float method, although the JSON loader
    // would convert it.
    if (!m || m->arg != KindOf(argument)) {
        Log::Error(fmt::format("EventHook: {} has no method \"{}\" taking {}",
                               TargetTypeName(*target), method, MethodArgName(KindOf(argument))));
        return false;
    }
    calls.push_back({Ref<Object>(target), method, std::move(argument)});
    return true;
}

void EventHook::Invoke() const {
    if (calls.empty()) return;
    // Calls added while this runs wait for the next Invoke, and calls removed meanwhile still
    // fire.
    const std::vector<EventCall> list = calls;
    for (const EventCall& call : list) {
        // Resolved just before its own call, so a target that an earlier call destroyed is
        // skipped.
        Object* o = call.target.Get();
        if (!o) continue;
        // Testing invoke matters because calling an empty std::function throws.
        if (const MethodDesc* m = FindMethod(*o, call.method); m && m->invoke)
            m->invoke(*o, call.argument);
    }
}

TypeDesc TypeDescriber<EventHook>::Make() {
    TypeDesc d;
    // A record to the copy and remap walks: its one field is the call list,
    // whose targets are references.
    d.kind = FieldKind::Record;
    d.name = "EventHook";
    // Assigning the whole hook carries the arguments along, which EventCall::Fields does not list.
    d.copy = [](void* dst, const void* src) {
        *static_cast<EventHook*>(dst) = *static_cast<const EventHook*>(src);
    };
    d.fields = []() -> const std::vector<FieldDesc>& {
        static const std::vector<FieldDesc> fields = {
            FieldDesc{"calls",
                      &DescribeType<std::vector<EventCall>>(),
                      [](void* o) -> void* { return &static_cast<EventHook*>(o)->calls; },
                      {}}};
        return fields;
    };
    // Null empties the hook and an array replaces the whole list; nothing is appended to earlier
    // calls.
    d.fromJson = [](const TypeDesc&, void* v, const json& j, LoadContext& ctx, std::string& error) {
        auto& hook = *static_cast<EventHook*>(v);
        if (j.is_null()) {
            hook.calls.clear();
            return true;
        }
        if (!j.is_array()) return error = "expected a list of {\"target\", \"method\"}", false;
        // Parsed into a separate list and moved in at the end, so one bad entry leaves the hook's
        // calls untouched.
        std::vector<EventCall> calls(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string e;
            if (!CallFromJson(calls[i], j[i], ctx, e)) {
                // The position is put in front, so a fault in the third entry reads "[2]: ...".
                error = fmt::format("[{}]: {}", i, e);
                return false;
            }
        }
        hook.calls = std::move(calls);
        return true;
    };
    // Writes a target by its id, for example "#7:2" for index 7 and generation 2, or null when
    // there is no id.
    d.toJson = [](const TypeDesc&, const void* v, json& j) {
        auto& hook = *static_cast<const EventHook*>(v);
        j = json::array();
        for (auto& call : hook.calls) {
            ObjectId id = call.target.Id();
            json c = {{"target",
                       id ? json(fmt::format("#{}:{}", id.index, id.generation)) : json(nullptr)},
                      {"method", call.method}};
            // Index 0 is the empty alternative; "arg" is then left out.
            if (call.argument.index() != 0) c["arg"] = ArgumentToJson(call.argument);
            j.push_back(std::move(c));
        }
    };
    return d;
}

}  // namespace platform
