/*
 * Keeps a process-wide table from class names to type records, which Register fills and Find and
 * All read. A record can sit there under both its full and its short name.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace platform {
namespace {
std::map<std::string, const ComponentType*>& Types() {
    // Built on first use, so registrations from static initialisers find it ready in whatever
    // order they run.
    static std::map<std::string, const ComponentType*> m;
    return m;
}
}  // namespace

namespace detail {
std::string ShortName(const std::string& full) {
    auto p = full.rfind("::");
    return p == std::string::npos ? full : full.substr(p + 2);
}

std::string Demangle(const std::type_info& info) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> d(
        abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(info.name());
}
}  // namespace detail

uint32_t ComponentType::NextNumber() {
    static uint32_t next = 0;
    return next++;
}

void ComponentType::Register(const ComponentType* t) {
    Types()[t->fullName] = t;
    // The short name stays with the first class that took it.
    Types().emplace(t->name, t);
}

const ComponentType* ComponentType::Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentType::All() {
    std::vector<const ComponentType*> out;
    // A record entered under two names is taken at its full name, so it is listed once.
    for (auto& [n, t] : Types())
        if (n == t->fullName) out.push_back(t);
    return out;
}

}  // namespace platform
