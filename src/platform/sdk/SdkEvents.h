#pragma once
// The outside services answer on the main thread: their callbacks are queued
// and delivered at the start of the next frame (the input phase), never from
// inside the call that caused them. The layers that need a tick each frame
// (loading ads, the ad screen's countdown) register it here too.
#include <functional>

namespace platform {
class Engine;
}

namespace platform::sdk {

class SdkEvents {
public:
    // Installs the delivery on an engine; forgets what was queued for another.
    static void Attach(Engine& engine);
    static void Post(std::function<void()> f);
    // Runs every queued callback (those they post wait for the next frame),
    // then the per-frame ticks.
    static void Deliver();
    static int AddTick(std::function<void()> f);
    static void RemoveTick(int id);
    static size_t pending();
};

}  // namespace platform::sdk
