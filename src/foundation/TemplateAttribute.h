#pragma once
// Marks a component class as made from a named template (see Resources): the
// class declares
//   static Common::Singleton::TemplateAttribute Template() { return {"Name"}; }
// where an empty name stands for the class's own name.
#include <concepts>
#include <string>

namespace Common::Singleton {

struct TemplateAttribute {
    std::string Name;

    // The error line of the singleton lookup and the factory when a marked
    // class's template cannot be loaded or copied; they go on without it.
    static void LogFailure(const std::string& typeName, const std::string& templateName,
                           const std::string& message);
};

template <class T>
concept HasTemplateAttribute = requires {
    { T::Template() } -> std::convertible_to<TemplateAttribute>;
};

}  // namespace Common::Singleton
