/*
 * Splits a direction into an axis and a sign, so layout code can handle four cases as two.
 */
#pragma once
// Which way a slider or scrollbar grows.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Reflection.h"

namespace platform::ui {

enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// 0 indexes x and 1 indexes y.
inline int AxisOf(Direction d) {
    return d == Direction::LeftToRight || d == Direction::RightToLeft ? 0 : 1;
}
inline bool Reversed(Direction d) {
    return d == Direction::RightToLeft || d == Direction::TopToBottom;
}

}  // namespace platform::ui

template <>
struct platform::EnumNames<platform::ui::Direction> {
    // The numbers must follow the enum's declaration order, which gives them their values.
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
    }
};
