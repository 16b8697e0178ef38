#pragma once
// What the devices said during one frame, as latched once at the start of the
// frame, and the device events a frame is built from. Positions are pixels
// with (0,0) at the bottom-left of the window.
#include <array>
#include <bitset>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Key.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    Vec2 deltaPosition{0};  // since the previous frame; zero when it began
    TouchPhase phase = TouchPhase::Canceled;
    bool operator==(const Touch&) const = default;
};

// Mouse buttons: 0 left, 1 right, 2 middle.
inline constexpr int kMouseButtons = 3;

struct InputFrame {
    Vec2 mousePosition{0};
    bool mouseSeen = false;  // the mouse has reported a position at least once
    std::array<bool, kMouseButtons> mouseHeld{};
    std::array<bool, kMouseButtons> mouseDown{};  // went down this frame
    std::array<bool, kMouseButtons> mouseUp{};    // went up this frame
    Vec2 scrollDelta{0};
    // Fingers on the glass, in the order they touched; a finger that lifted
    // is listed once more, in the frame it ended.
    std::vector<Touch> touches;
    std::bitset<kKeyCount> keysHeld, keysDown, keysUp;

    bool operator==(const InputFrame&) const = default;
};

enum class InputEventType {
    MouseMove,    // position
    MouseDown,    // index = button, position
    MouseUp,      // index = button, position
    Scroll,       // position = wheel delta (x, y)
    TouchDown,    // index = finger id, position
    TouchMove,    // index = finger id, position
    TouchUp,      // index = finger id, position
    TouchCancel,  // index = finger id
    KeyDown,      // key
    KeyUp,        // key
    ReleaseAll,   // focus lost: every held button, finger and key lets go
};

struct InputEvent {
    InputEventType type = InputEventType::MouseMove;
    int index = 0;
    Key key = Key::None;
    Vec2 position{0};
    bool operator==(const InputEvent&) const = default;

    static InputEvent MouseMove(Vec2 p) { return {InputEventType::MouseMove, 0, Key::None, p}; }
    static InputEvent MouseDown(int button, Vec2 p) {
        return {InputEventType::MouseDown, button, Key::None, p};
    }
    static InputEvent MouseUp(int button, Vec2 p) {
        return {InputEventType::MouseUp, button, Key::None, p};
    }
    static InputEvent Scroll(Vec2 d) { return {InputEventType::Scroll, 0, Key::None, d}; }
    static InputEvent TouchDown(int finger, Vec2 p) {
        return {InputEventType::TouchDown, finger, Key::None, p};
    }
    static InputEvent TouchMove(int finger, Vec2 p) {
        return {InputEventType::TouchMove, finger, Key::None, p};
    }
    static InputEvent TouchUp(int finger, Vec2 p) {
        return {InputEventType::TouchUp, finger, Key::None, p};
    }
    static InputEvent TouchCancel(int finger) {
        return {InputEventType::TouchCancel, finger, Key::None, {}};
    }
    static InputEvent KeyDown(Key k) { return {InputEventType::KeyDown, 0, k, {}}; }
    static InputEvent KeyUp(Key k) { return {InputEventType::KeyUp, 0, k, {}}; }
    static InputEvent ReleaseAll() { return {InputEventType::ReleaseAll, 0, Key::None, {}}; }
};

}  // namespace platform
