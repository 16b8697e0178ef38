#pragma once
// Makes a T: a copy of T's template when T is marked with TemplateAttribute
// (the template is loaded once and kept), else a new empty object named after
// T with a T added. A template without a T gives null.
#include <string>

#include "foundation/Resources.h"
#include "foundation/TemplateAttribute.h"
#include "platform/core/Engine.h"

namespace Common::Singleton {

template <class T>
class Factory {
public:
    // The template once loaded; reads empty again if its engine went.
    static inline platform::Ref<platform::GameObject> LoadedResource;

    static T* Instantiate() {
        auto& engine = platform::Engine::Get();
        const platform::ComponentType& type = T::StaticType();
        platform::GameObject* copy = nullptr;
        if constexpr (HasTemplateAttribute<T>) {
            if (!LoadedResource) {
                std::string name = T::Template().Name;
                if (name.empty()) name = type.name;
                std::string error;
                if (platform::GameObject* tmpl = Resources::Load(name, error))
                    LoadedResource = tmpl;
                else
                    TemplateAttribute::LogFailure(type.fullName, name, error);
            }
            if (platform::GameObject* tmpl = LoadedResource.Get()) copy = engine.Instantiate(*tmpl);
        }
        if (!copy) return engine.CreateObject(type.name)->AddComponent<T>();
        return copy->GetComponent<T>();
    }
};

}  // namespace Common::Singleton
