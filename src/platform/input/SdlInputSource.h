#pragma once
// Input from SDL: the window hands every event to HandleSdlEvent, which
// queues it; the frame is built when Input latches. SDL's y runs down from
// the top, ours up from the bottom, so positions are flipped with the
// window height (Screen::height()). Touches arrive normalised and are scaled
// to the window. Mouse events SDL makes up from touches are dropped: touches
// reach the pointer through Input's own mapping.
#include <SDL2/SDL_events.h>

#include "platform/input/InputAccumulator.h"
#include "platform/input/InputSource.h"

namespace platform {

class SdlInputSource : public InputSource {
public:
    void HandleEvent(const SDL_Event& e);
    void Produce(InputFrame& out) override { acc_.Latch(out); }

    static Key KeyFromSdl(SDL_Keycode code);

private:
    InputAccumulator acc_;
};

// The window's event handler: forwards to the installed SdlInputSource, if
// that is the source Input reads (a replay ignores the devices).
void HandleSdlEvent(const SDL_Event& e);

}  // namespace platform
