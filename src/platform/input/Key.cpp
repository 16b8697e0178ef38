/*
 * Maps key codes to their names and back through one table, where a name's position is the numeric
 * value of its Key, so the table and the enum must keep the same order.
 */
#include "platform/input/Key.h"

#include <array>

namespace platform {

namespace {
// clang-format off
constexpr std::array<const char*, kKeyCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8",
    "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete", "Insert", "Home", "End",
    "PageUp", "PageDown",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "Comma", "Period", "Slash",
};
// clang-format on
}  // namespace

const char* KeyName(Key key) {
    const int i = static_cast<int>(key);
    // The range check covers Key::Count and values cast from an out-of-range number.
    return i >= 0 && i < kKeyCount ? kNames[i] : "None";
}

Key KeyFromName(std::string_view name) {
    // Skips entry 0, so "None" gives the same result as an unknown name.
    for (int i = 1; i < kKeyCount; ++i)
        if (name == kNames[i]) return static_cast<Key>(i);
    return Key::None;
}

}  // namespace platform
