#pragma once
// Where a frame's input comes from: the devices (SdlInputSource) or a script
// (ScriptedInputSource: tests, replays, the autoplay bot). Input latches
// exactly one frame from the installed source at the start of every frame.
#include "platform/input/InputFrame.h"

namespace platform {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Fills the frame that starts now.
    virtual void Produce(InputFrame& out) = 0;
};

}  // namespace platform
