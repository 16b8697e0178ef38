#pragma once
// The physics layers on which breakable things lie. Each value is the number
// of the layer that bears the value's name: tools find targets by the name,
// activators move objects onto a layer by the number.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Reflection.h"

namespace Gameplay::Game {

enum class DestructibleType : int32_t { Cube = 9, Brick = 10, Iron = 11, Wire = 21 };

}  // namespace Gameplay::Game

template <>
struct platform::EnumNames<Gameplay::Game::DestructibleType> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Cube", 9}, {"Brick", 10}, {"Iron", 11}, {"Wire", 21}};
    }
};
