#pragma once
// Named template objects from which components are made (the singleton
// lookup and the factory use them). Content registers a template either as a
// ready tree outside the world, or as a builder that makes such a tree the
// first time it is asked for. Templates stay outside the world: they are
// never updated or found and scene loads leave them alone. A template tree
// belongs to the engine that made it; when that engine goes, a builder is run
// again on the next load.
#include <functional>
#include <string>

#include "platform/core/GameObject.h"

namespace Common {

class Resources {
public:
    // Makes a detached tree (Engine::CreateDetached) and returns its root.
    using Builder = std::function<platform::GameObject*()>;

    static void Register(const std::string& name, Builder build);
    // Adopts a tree already built outside the world.
    static void Register(const std::string& name, platform::GameObject* detachedTemplate);
    static void Unregister(const std::string& name);
    static void Clear();
    static bool Has(const std::string& name);

    // The template registered under name, built if needed; null with the
    // reason in `error` when there is none or it cannot be made.
    [[nodiscard]] static platform::GameObject* Load(const std::string& name, std::string& error);
};

}  // namespace Common
