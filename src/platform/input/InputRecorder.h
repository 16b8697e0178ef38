#pragma once
// Captures what the installed source produced, frame by frame, as a script
// that a ScriptedInputSource plays back into the same frames.
#include "platform/input/InputFrame.h"
#include "platform/input/InputScript.h"

namespace platform {

class InputRecorder {
public:
    // Called by Input for every latched frame, in order.
    void Capture(const InputFrame& frame);
    const InputScript& script() const { return script_; }
    int frames() const { return frame_; }
    void Clear();

private:
    InputScript script_;
    InputFrame last_;
    int frame_ = 0;
};

}  // namespace platform
