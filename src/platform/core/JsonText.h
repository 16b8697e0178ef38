#pragma once
// Parsing the text of a data file (scenes, prefabs, materials, the level
// catalogue) without exceptions escaping.
#include <nlohmann/json.hpp>

#include <string>

namespace platform {

// False with "not valid JSON at line L, column C: ..." for text that is not
// JSON, a number beyond a double ("1e400") included. Never throws.
[[nodiscard]] bool ParseJson(const std::string& text, nlohmann::json& out, std::string& error);

}  // namespace platform
