#pragma once
// The tool kinds, by the names and values the tool switcher uses (its names
// are part of stored keys and analytics parameters). A stage names the tool
// it is worked with; `Not` is a lock stage, where every tool is hidden.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Reflection.h"

namespace Gameplay::Tools {

enum class Tools : int32_t { Grinder = 0, Laser = 1, Hammer = 2, Cutters = 3, Not = 4 };

}  // namespace Gameplay::Tools

template <>
struct platform::EnumNames<Gameplay::Tools::Tools> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Grinder", 0}, {"Laser", 1}, {"Hammer", 2}, {"Cutters", 3}, {"Not", 4}};
    }
};
