#pragma once
// The game's view of input. One frame is latched from the installed source
// at the start of every frame (Phase::Input, see Attach), so "down this
// frame" is exact and the same for every reader in the frame.
//
// The pointer is the mouse's left button or the first touch. Touches also
// drive mouse button 0 (on a phone, mouse code works), and on a desktop the
// left mouse button reads as touch 0 when no finger is down (touch code
// works); both mappings can be switched off.
#include <memory>

#include "platform/core/Math.h"
#include "platform/input/InputFrame.h"
#include "platform/input/InputSource.h"

namespace platform {

class Engine;
class InputRecorder;

class Input {
public:
    // Latches a frame in every frame's input phase; again on the same
    // engine does no harm (one latch a frame).
    static void Attach(Engine& engine);
    // The source read from now on (null: no input). A scripted source's
    // frame 0 is the next latch.
    static void SetSource(std::shared_ptr<InputSource> source);
    static InputSource* source();
    // Captures every latched frame (null stops). Not owned.
    static void SetRecorder(InputRecorder* recorder);
    // Latches the next frame now (the engine hook calls this; tests without
    // an engine may too).
    static void Latch();
    // Drops the source, the recorder and all state; mappings back on.
    static void Reset();

    static void SetSimulateMouseWithTouches(bool on);
    static void SetSimulateTouchesWithMouse(bool on);

    // ---- mouse (button 0 left, 1 right, 2 middle) ----
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);  // held
    static bool GetMouseButtonHeld(int button) { return GetMouseButton(button); }
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static Vec2 mouseScrollDelta();

    // ---- touches ----
    static int touchCount();
    // A default touch (phase Canceled) when i is out of range.
    static Touch GetTouch(int i);

    // ---- the pointer: mouse button 0 or the first touch ----
    static bool PointerDown();
    static bool PointerHeld();
    static bool PointerUp();
    static Vec2 PointerPosition();
    // Movement since the previous frame; zero in the frame it went down.
    static Vec2 PointerDelta();
    // A position is known (the mouse has moved or a finger is down); hover
    // needs one.
    static bool PointerPresent();

    // ---- keys ----
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);  // held
    static bool GetKeyUp(Key key);
    // Any key or mouse button went down this frame.
    static bool anyKeyDown();
    static bool anyKey();

    // The frame as the source produced it, before the mappings.
    static const InputFrame& raw();
};

}  // namespace platform
