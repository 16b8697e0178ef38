/*
 * Turns a clock reading into a generator seed.
 */
#include "foundation/RandomSequence.h"

#include <chrono>
#include <cstring>

#include "platform/core/Engine.h"

namespace Common {

uint64_t ClockSeed() {
    double now =
        platform::Engine::Exists()
            ? platform::Engine::Get().clock().UtcSeconds()
            : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                  .count();
    uint64_t bits = 0;
    // Copying the bits keeps the fraction of a second, which a cast to an integer would drop.
    std::memcpy(&bits, &now, sizeof bits);
    return bits;
}

}  // namespace Common
