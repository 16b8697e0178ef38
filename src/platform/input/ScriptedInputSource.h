#pragma once
// Input from a script instead of the devices. Frame 0 is the first frame
// latched after the source is installed; events scheduled for frame N are
// applied in the N-th frame, so a recording replays frame for frame. Events
// queued while a frame runs (the autoplay bot deciding in Update) go to the
// next frame.
#include "platform/input/InputAccumulator.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSource.h"

namespace platform {

class ScriptedInputSource : public InputSource {
public:
    ScriptedInputSource() = default;
    explicit ScriptedInputSource(InputScript script);

    void Produce(InputFrame& out) override;

    // The frame the next latch produces.
    int frame() const { return frame_; }
    // Every scheduled event has been applied.
    bool finished() const;

    void At(int frame, const InputEvent& e);
    void Queue(const InputEvent& e) { At(frame_, e); }

    // Pointer helpers (the mouse's left button, which also reads as the
    // first touch).
    void PointerDown(int frame, Vec2 p) { At(frame, InputEvent::MouseDown(0, p)); }
    void PointerMove(int frame, Vec2 p) { At(frame, InputEvent::MouseMove(p)); }
    void PointerUp(int frame, Vec2 p) { At(frame, InputEvent::MouseUp(0, p)); }
    // Down in one frame, up at the same place in the next.
    void Tap(int frame, Vec2 p);
    // Down at `from` in `frame`, straight-line moves reaching `to` in
    // frame + steps, up there one frame later (steps >= 1).
    void Drag(int frame, Vec2 from, Vec2 to, int steps);
    void KeyDown(int frame, Key k) { At(frame, InputEvent::KeyDown(k)); }
    void KeyUp(int frame, Key k) { At(frame, InputEvent::KeyUp(k)); }
    // Down in one frame, up in the next.
    void KeyPress(int frame, Key k);

    const InputScript& script() const { return script_; }

private:
    InputScript script_;
    size_t next_ = 0;  // first event of script_ not yet handed on
    int frame_ = 0;
    InputAccumulator acc_;
};

}  // namespace platform
