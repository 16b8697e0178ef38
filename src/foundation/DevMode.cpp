/*
 * Holds one process-wide flag whose starting value is chosen at build time.
 */
#include "foundation/DevMode.h"

namespace Common {

namespace {
#ifdef BREAKIN_DEV_BUILD
bool enabled = true;
#else
bool enabled = false;
#endif
}  // namespace

bool DevMode::Enabled() {
    return enabled;
}

void DevMode::SetEnabled(bool on) {
    enabled = on;
}

}  // namespace Common
