/*
 * Turns latched frames back into events by writing down what changed in each, numbered from 0 in
 * the order captured. Only the mouse position, and whether it is known, is compared with the
 * previous frame; buttons, touches and keys carry their own change flags.
 */
#include "platform/input/InputRecorder.h"

namespace platform {

void InputRecorder::Clear() {
    *this = InputRecorder();
}

void InputRecorder::Capture(const InputFrame& f) {
    const int n = frame_++;
    // Every control changes at most once a frame, so the changes between two
    // frames, applied in one frame, rebuild the second exactly.
    if (f.mouseSeen && (!last_.mouseSeen || f.mousePosition != last_.mousePosition))
        script_.Add(n, InputEvent::MouseMove(f.mousePosition));
    for (int b = 0; b < kMouseButtons; ++b) {
        // Button events carry the frame's final mouse position, because replaying them sets the
        // pointer too.
        if (f.mouseDown[b]) script_.Add(n, InputEvent::MouseDown(b, f.mousePosition));
        if (f.mouseUp[b]) script_.Add(n, InputEvent::MouseUp(b, f.mousePosition));
    }
    if (f.scrollDelta != Vec2(0)) script_.Add(n, InputEvent::Scroll(f.scrollDelta));
    for (const Touch& t : f.touches) {
        switch (t.phase) {
            case TouchPhase::Began:
                script_.Add(n, InputEvent::TouchDown(t.fingerId, t.position));
                break;
            case TouchPhase::Moved:
                script_.Add(n, InputEvent::TouchMove(t.fingerId, t.position));
                break;
            // A resting finger needs no event; the accumulator keeps it until it lifts.
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                script_.Add(n, InputEvent::TouchUp(t.fingerId, t.position));
                break;
            case TouchPhase::Canceled:
                script_.Add(n, InputEvent::TouchCancel(t.fingerId));
                break;
        }
    }
    // Starts at 1 because code 0 is Key::None, which the accumulator ignores.
    for (int k = 1; k < kKeyCount; ++k) {
        if (f.keysDown[k]) script_.Add(n, InputEvent::KeyDown(static_cast<Key>(k)));
        if (f.keysUp[k]) script_.Add(n, InputEvent::KeyUp(static_cast<Key>(k)));
    }
    last_ = f;
}

}  // namespace platform
