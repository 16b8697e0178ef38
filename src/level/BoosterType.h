#pragma once
// The three boosters. The names are part of stored keys and of the analytics
// parameter, spelled exactly so.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Reflection.h"

namespace Gameplay::Boosters {

enum class BoosterType : int32_t { c4 = 0, laser = 1, timer = 2 };

}  // namespace Gameplay::Boosters

template <>
struct platform::EnumNames<Gameplay::Boosters::BoosterType> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"c4", 0}, {"laser", 1}, {"timer", 2}};
    }
};
