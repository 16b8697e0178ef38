/*
 * Folds a queue of device events into per-frame input state. Latch first clears what belongs to
 * the previous frame, then feeds queued events to Apply from the front, and finally copies the
 * result out. Apply returns false when an event would change a control a second time in the frame;
 * that event stays at the front and holds back everything behind it, so order is kept across
 * frames.
 */
#include "platform/input/InputAccumulator.h"

#include <algorithm>

namespace platform {

void InputAccumulator::Reset() {
    *this = InputAccumulator();
}

InputAccumulator::Finger* InputAccumulator::FindFinger(int id) {
    for (auto& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

bool InputAccumulator::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::MouseMove:
            mouse_ = e.position;
            mouseSeen_ = true;
            return true;
        case InputEventType::MouseDown:
        case InputEventType::MouseUp: {
            const int b = e.index;
            if (b < 0 || b >= kMouseButtons) return true;
            const bool press = e.type == InputEventType::MouseDown;
            // Tested before mouse_ is touched, so a deferred click does not move the pointer a
            // frame early. Down and up queued together give down in this frame and up in the next.
            if (held_[b] != press && (down_[b] || up_[b])) return false;
            mouse_ = e.position;
            mouseSeen_ = true;
            if (held_[b] == press) return true;
            held_[b] = press;
            (press ? down_ : up_)[b] = true;
            return true;
        }
        case InputEventType::Scroll:
            scroll_ += e.position;
            return true;
        case InputEventType::TouchDown: {
            Finger* f = FindFinger(e.index);
            // The ended entry still has to be reported; the next Latch erases it, and the retried
            // event then adds a fresh finger under the same id.
            if (f && (f->ended || f->canceled)) return false;  // lifted this frame
            if (f) {
                f->position = e.position;
                return true;
            }
            fingers_.push_back({e.index, e.position, e.position, true, false, false});
            return true;
        }
        case InputEventType::TouchMove:
            if (Finger* f = FindFinger(e.index); f && !f->ended && !f->canceled)
                f->position = e.position;
            return true;
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel: {
            Finger* f = FindFinger(e.index);
            // A lift for an unknown finger is consumed; refusing it would hold up the queue for
            // good.
            if (!f || f->ended || f->canceled) return true;
            if (f->began) return false;  // touched this frame: lifts in the next
            if (e.type == InputEventType::TouchUp) {
                f->position = e.position;
                f->ended = true;
            } else {
                f->canceled = true;
            }
            return true;
        }
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: {
            const int k = static_cast<int>(e.key);
            if (k <= 0 || k >= kKeyCount) return true;
            const bool press = e.type == InputEventType::KeyDown;
            // A repeated down for a held key is consumed without setting keysDown_ again.
            if (keys_[k] == press) return true;
            if (keysDown_[k] || keysUp_[k]) return false;
            keys_[k] = press;
            (press ? keysDown_ : keysUp_)[k] = true;
            return true;
        }
        case InputEventType::ReleaseAll: {
            // The checks come before any change, so a refused release is retried whole in the next
            // frame. It waits while something pressed this frame is still held, or that press
            // would never show as held.
            for (int b = 0; b < kMouseButtons; ++b)
                if (held_[b] && down_[b]) return false;
            for (auto& f : fingers_)
                if (f.began && !f.ended && !f.canceled) return false;
            if ((keys_ & keysDown_).any()) return false;
            for (int b = 0; b < kMouseButtons; ++b)
                if (held_[b]) {
                    held_[b] = false;
                    up_[b] = true;
                }
            for (auto& f : fingers_)
                if (!f.ended) f.canceled = true;
            keysUp_ |= keys_;
            keys_.reset();
            return true;
        }
    }
    return true;
}

void InputAccumulator::Latch(InputFrame& out) {
    // Lifted fingers were listed in the previous frame's output, so they go now, before a queued
    // event can reuse their ids.
    std::erase_if(fingers_, [](const Finger& f) { return f.ended || f.canceled; });
    for (auto& f : fingers_) {
        f.last = f.position;
        f.began = false;
    }
    down_.fill(false);
    up_.fill(false);
    scroll_ = Vec2(0);
    keysDown_.reset();
    keysUp_.reset();

    while (!queue_.empty() && Apply(queue_.front()))
        queue_.pop_front();

    out.mousePosition = mouse_;
    out.mouseSeen = mouseSeen_;
    out.mouseHeld = held_;
    out.mouseDown = down_;
    out.mouseUp = up_;
    out.scrollDelta = scroll_;
    out.touches.clear();
    for (auto& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        // Several moves in one frame add up: from x 100 through 110 to 130 gives a delta of 30.
        t.deltaPosition = f.began ? Vec2(0) : f.position - f.last;
        if (f.canceled)
            t.phase = TouchPhase::Canceled;
        else if (f.ended)
            t.phase = TouchPhase::Ended;
        else if (f.began)
            t.phase = TouchPhase::Began;
        else
            t.phase = f.position != f.last ? TouchPhase::Moved : TouchPhase::Stationary;
        out.touches.push_back(t);
    }
    out.keysHeld = keys_;
    out.keysDown = keysDown_;
    out.keysUp = keysUp_;
}

}  // namespace platform
