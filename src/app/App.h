#pragma once
// Assembles the program: data folder, log, store, engine systems, the two
// scenes, then runs the frame loop in a window or headless.
#include "app/CommandLine.h"

namespace app {

inline constexpr const char* kVersion = "0.1.0";

// Returns the process exit code.
int Run(Options options);

}  // namespace app
