#pragma once
// The model under the inspector's component panel: a component's fields
// through its field table, read and written as scene files write them, with
// the engine told when a field changed under a component that caches
// something built from it. Needs no window, so it is tested on its own.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform::devtools {

struct FieldRef {
    const FieldDesc* desc = nullptr;
    void* address = nullptr;  // the field's storage inside the component
};

class FieldEditor {
public:
    // Every field of the component's table, in table order.
    static std::vector<FieldRef> Fields(Component& c);
    // The field as a scene file would hold it; null when there is no such field.
    static nlohmann::json Get(Component& c, const std::string& field);
    // Sets the field from a value written as in a scene file. False, with a
    // message and the field unchanged, for an unknown field, a value of the
    // wrong shape or a reference (those name paths inside a file).
    static bool Set(Component& c, const std::string& field, const nlohmann::json& value,
                    std::string& error);
    // Call after writing a field through its address: a collider rebuilds
    // its solid from the new values.
    static void Changed(Component& c);
};

}  // namespace platform::devtools
