#include "platform/input/ScriptedInputSource.h"

#include <algorithm>

namespace platform {

ScriptedInputSource::ScriptedInputSource(InputScript script) : script_(std::move(script)) {}

bool ScriptedInputSource::finished() const {
    return next_ >= script_.events().size() && acc_.pending() == 0;
}

void ScriptedInputSource::At(int frame, const InputEvent& e) {
    // The past cannot change: a late event lands in the next frame.
    frame = std::max(frame, frame_);
    script_.Add(frame, e);
    // Insertion keeps frame order and every frame before frame_ is already
    // handed on, so next_ still points at the first event not handed on.
}

void ScriptedInputSource::Tap(int frame, Vec2 p) {
    At(frame, InputEvent::MouseDown(0, p));
    At(frame + 1, InputEvent::MouseUp(0, p));
}

void ScriptedInputSource::Drag(int frame, Vec2 from, Vec2 to, int steps) {
    steps = std::max(1, steps);
    At(frame, InputEvent::MouseDown(0, from));
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        At(frame + i, InputEvent::MouseMove(from + (to - from) * t));
    }
    At(frame + steps + 1, InputEvent::MouseUp(0, to));
}

void ScriptedInputSource::KeyPress(int frame, Key k) {
    At(frame, InputEvent::KeyDown(k));
    At(frame + 1, InputEvent::KeyUp(k));
}

void ScriptedInputSource::Produce(InputFrame& out) {
    const auto& ev = script_.events();
    while (next_ < ev.size() && ev[next_].frame <= frame_)
        acc_.Push(ev[next_++].event);
    acc_.Latch(out);
    ++frame_;
}

}  // namespace platform
