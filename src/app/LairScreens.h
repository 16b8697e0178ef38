#pragma once
// Plugs the lair into the screens (which sit above the meta game): the
// upgrade button's visibility and the screens' question about the top level.
#include <string>

namespace app {

void ConnectLairScreens();

// The lair screen as --shots names it: "lair<level>-locked", "-safe-full" or
// "-safe-timer", with "-stand-full" when the gold stand is full; "" when the
// lair is not what the collection camera shows.
std::string LairScreenName();

}  // namespace app
