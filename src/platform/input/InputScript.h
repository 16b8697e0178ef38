#pragma once
// A timeline of device events by frame index (0 = the first frame the
// script plays), as the scripted source plays it and the recorder writes it.
//
// Text form, one event a line after the header; '#' starts a comment:
//   breakin-input 1
//   0 mouse_move 270 480
//   0 mouse_down 0 270 480
//   12 mouse_up 0 300 500
//   30 key_down Escape
//   31 key_up Escape
//   40 touch_down 3 100 200
// Positions are written so that they read back bit for bit.
#include <string>
#include <vector>

#include "platform/input/InputFrame.h"

namespace platform {

struct TimedInputEvent {
    int frame = 0;
    InputEvent event;
    bool operator==(const TimedInputEvent&) const = default;
};

class InputScript {
public:
    // Keeps the list ordered by frame; events of one frame keep their order.
    void Add(int frame, const InputEvent& e);
    const std::vector<TimedInputEvent>& events() const { return events_; }
    bool empty() const { return events_.empty(); }
    int lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }
    void Clear() { events_.clear(); }
    bool operator==(const InputScript&) const = default;

    std::string ToText() const;
    // False, with "line N: what is wrong" in error, on a malformed text.
    [[nodiscard]] bool FromText(const std::string& text, std::string& error);
    [[nodiscard]] bool Save(const std::string& path, std::string& error) const;
    [[nodiscard]] bool Load(const std::string& path, std::string& error);

private:
    std::vector<TimedInputEvent> events_;
};

}  // namespace platform
