/*
 * Keeps a table from names to templates. Registering only fills an entry; Load does the work,
 * returning the live object if there is one and otherwise running the builder and remembering its
 * result.
 */
#include "foundation/Resources.h"

#include <unordered_map>

#include "platform/core/Object.h"

namespace Common {
namespace {

// A template given as a ready tree has only `made`; one given as a builder starts with only
// `build`.
struct Entry {
    Resources::Builder build;
    platform::Ref<platform::GameObject> made;
};

std::unordered_map<std::string, Entry>& Table() {
    static std::unordered_map<std::string, Entry> t;
    return t;
}

}  // namespace

void Resources::Register(const std::string& name, Builder build) {
    // Registering a name again replaces the whole entry, including the reference to an object
    // already made.
    Table()[name] = Entry{std::move(build), {}};
}

void Resources::Register(const std::string& name, platform::GameObject* detachedTemplate) {
    Table()[name] = Entry{{}, platform::Ref<platform::GameObject>(detachedTemplate)};
}

void Resources::Unregister(const std::string& name) {
    Table().erase(name);
}
void Resources::Clear() {
    Table().clear();
}
bool Resources::Has(const std::string& name) {
    return Table().count(name) != 0;
}

platform::GameObject* Resources::Load(const std::string& name, std::string& error) {
    auto it = Table().find(name);
    if (it == Table().end()) {
        error = "no template named \"" + name + "\"";
        return nullptr;
    }
    Entry& e = it->second;
    if (auto* go = e.made.Get()) return go;
    // Without a builder a lost tree cannot be made again.
    if (!e.build) {
        error = "the template \"" + name + "\" no longer exists";
        return nullptr;
    }
    platform::GameObject* go = e.build();
    if (!go) {
        error = "the builder of template \"" + name + "\" made nothing";
        return nullptr;
    }
    e.made = go;
    return go;
}

}  // namespace Common
