/*
 * Keeps one input state for the whole process and answers queries from it. Once a frame, Latch
 * takes a fresh InputFrame from the source, shows it to the recorder, and derives the mouse, the
 * touches and a single pointer that follows either a finger or the mouse. The getters only read
 * that result, so queries between two latches agree with each other. Attach hooks Latch into the
 * engine's input phase.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/input/InputRecorder.h"

namespace platform {

namespace {

bool Lifted(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

struct State {
    std::shared_ptr<InputSource> source;
    // Not owned: it must outlive its use here or be replaced first.
    InputRecorder* recorder = nullptr;
    bool simulateMouse = true;
    bool simulateTouches = true;
    int latchedFrame = -1;

    InputFrame raw;
    Vec2 mouse{0};
    std::array<bool, kMouseButtons> held{}, down{}, up{};
    std::vector<Touch> touches;
    int primaryFinger = -1;  // the finger that is the pointer, -1 none
    Vec2 pointer{0}, pointerDelta{0};
    bool pointerDown = false, pointerHeld = false, pointerUp = false, pointerPresent = false;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void Input::Attach(Engine& engine) {
    // Forgets the last frame number, so an engine whose count starts over is not mistaken for one
    // already latched.
    S().latchedFrame = -1;
    engine.AddHook(Phase::Input, [] {
        const int frame = Time::frameCount();
        // A second latch in one frame would ask the source again and replace presses and releases
        // that nobody has read yet.
        if (S().latchedFrame == frame) return;
        Latch();
        S().latchedFrame = frame;
    });
}

void Input::SetSource(std::shared_ptr<InputSource> source) {
    S().source = std::move(source);
}
InputSource* Input::source() {
    return S().source.get();
}
void Input::SetRecorder(InputRecorder* recorder) {
    S().recorder = recorder;
}
void Input::SetSimulateMouseWithTouches(bool on) {
    S().simulateMouse = on;
}
void Input::SetSimulateTouchesWithMouse(bool on) {
    S().simulateTouches = on;
}

void Input::Reset() {
    // Clears the source, the recorder and both simulation switches too, not just the latched
    // input.
    S() = State();
}

void Input::Latch() {
    State& s = S();
    // Both positions are saved before they are overwritten, as the deltas below need them.
    const Vec2 lastMouse = s.raw.mousePosition;
    const Vec2 lastPointer = s.pointer;

    s.raw = InputFrame();
    if (s.source) s.source->Produce(s.raw);
    // Captured before the simulation below, so a recording holds what the source gave.
    if (s.recorder) s.recorder->Capture(s.raw);
    const InputFrame& r = s.raw;

    // The pointer's finger: the first to touch when none is the pointer; it
    // stays the pointer until it lifts, even if others touched before it.
    const Touch* primary = nullptr;
    if (s.primaryFinger >= 0) {
        for (auto& t : r.touches)
            if (t.fingerId == s.primaryFinger) primary = &t;
        // A finger that vanished without lifting gives up the role, and a new touch can take it in
        // this same frame.
        if (!primary) s.primaryFinger = -1;
    }
    if (!primary)
        for (auto& t : r.touches)
            if (t.phase == TouchPhase::Began) {
                // Only a new touch qualifies, so when the pointer lifts, a finger already resting
                // on the screen does not take over.
                primary = &t;
                s.primaryFinger = t.fingerId;
                break;
            }

    s.mouse = r.mousePosition;
    s.held = r.mouseHeld;
    s.down = r.mouseDown;
    s.up = r.mouseUp;
    if (primary) {
        s.pointer = primary->position;
        s.pointerDown = primary->phase == TouchPhase::Began;
        s.pointerUp = Lifted(primary->phase);
        s.pointerHeld = !s.pointerUp;
        s.pointerPresent = true;
        if (s.simulateMouse) {
            s.mouse = primary->position;
            // Only button 0 follows the finger; the others keep the real mouse's state.
            s.held[0] = s.pointerHeld;
            s.down[0] = s.pointerDown;
            s.up[0] = s.pointerUp;
        }
        // Released after the fields are set, so this frame still reports the lift.
        if (s.pointerUp) s.primaryFinger = -1;
    } else {
        s.pointer = r.mousePosition;
        s.pointerDown = r.mouseDown[0];
        s.pointerHeld = r.mouseHeld[0];
        s.pointerUp = r.mouseUp[0];
        s.pointerPresent = r.mouseSeen;
    }
    // A press starts with no movement: after a lift at (10, 10), a touch at (200, 50) gives 0, not
    // (190, 40).
    s.pointerDelta = s.pointerDown ? Vec2(0) : s.pointer - lastPointer;

    s.touches = r.touches;
    // The release frame is let in as well, since the button may no longer be held and the touch
    // still has to end.
    if (s.touches.empty() && s.simulateTouches && (r.mouseHeld[0] || r.mouseUp[0])) {
        Touch t;
        t.fingerId = 0;
        t.position = r.mousePosition;
        t.deltaPosition = r.mouseDown[0] ? Vec2(0) : r.mousePosition - lastMouse;
        if (r.mouseDown[0])
            t.phase = TouchPhase::Began;
        else if (r.mouseUp[0])
            t.phase = TouchPhase::Ended;
        else
            t.phase = t.deltaPosition != Vec2(0) ? TouchPhase::Moved : TouchPhase::Stationary;
        s.touches.push_back(t);
    }
}

namespace {
bool ValidButton(int b) {
    return b >= 0 && b < kMouseButtons;
}
bool ValidKey(Key k) {
    return k != Key::None && static_cast<int>(k) < kKeyCount;
}
}  // namespace

bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().down[b];
}
bool Input::GetMouseButton(int b) {
    return ValidButton(b) && S().held[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().up[b];
}
Vec2 Input::mousePosition() {
    return S().mouse;
}
Vec2 Input::mouseScrollDelta() {
    return S().raw.scrollDelta;
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int i) {
    auto& t = S().touches;
    // An index out of range gives a default Touch.
    return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : Touch();
}

bool Input::PointerDown() {
    return S().pointerDown;
}
bool Input::PointerHeld() {
    return S().pointerHeld;
}
bool Input::PointerUp() {
    return S().pointerUp;
}
Vec2 Input::PointerPosition() {
    return S().pointer;
}
Vec2 Input::PointerDelta() {
    return S().pointerDelta;
}
bool Input::PointerPresent() {
    return S().pointerPresent;
}

bool Input::GetKeyDown(Key k) {
    return ValidKey(k) && S().raw.keysDown[static_cast<int>(k)];
}
bool Input::GetKey(Key k) {
    return ValidKey(k) && S().raw.keysHeld[static_cast<int>(k)];
}
bool Input::GetKeyUp(Key k) {
    return ValidKey(k) && S().raw.keysUp[static_cast<int>(k)];
}

bool Input::anyKeyDown() {
    auto& s = S();
    // Reads the derived buttons, so a tap counts while touches simulate the mouse.
    return s.raw.keysDown.any() || s.down[0] || s.down[1] || s.down[2];
}
bool Input::anyKey() {
    auto& s = S();
    return s.raw.keysHeld.any() || s.held[0] || s.held[1] || s.held[2];
}

const InputFrame& Input::raw() {
    return S().raw;
}

}  // namespace platform
