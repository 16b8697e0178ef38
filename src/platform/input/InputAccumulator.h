#pragma once
// Turns a stream of device events into frames. Every button, finger and key
// changes at most once per frame: a press and release that both arrive
// between two frames show as down in one frame and up in the next, so no
// reader ever misses a tap, and a recorded frame replays exactly.
#include <deque>
#include <vector>

#include "platform/input/InputFrame.h"

namespace platform {

class InputAccumulator {
public:
    void Push(const InputEvent& e) { queue_.push_back(e); }
    // Applies the queued events in order until one would change a control
    // that already changed in this frame; the rest wait for the next frame.
    void Latch(InputFrame& out);
    size_t pending() const { return queue_.size(); }
    void Reset();

private:
    struct Finger {
        int id = 0;
        Vec2 position{0};
        Vec2 last{0};  // position at the previous frame
        bool began = false, ended = false, canceled = false;
    };
    // False when the event must wait for the next frame.
    bool Apply(const InputEvent& e);
    Finger* FindFinger(int id);

    std::deque<InputEvent> queue_;
    Vec2 mouse_{0};
    bool mouseSeen_ = false;
    std::array<bool, kMouseButtons> held_{};
    std::array<bool, kMouseButtons> down_{}, up_{};
    Vec2 scroll_{0};
    std::vector<Finger> fingers_;
    std::bitset<kKeyCount> keys_, keysDown_, keysUp_;
};

}  // namespace platform
