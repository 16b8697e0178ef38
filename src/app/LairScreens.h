#pragma once
// Plugs the lair into the screens (which sit above the meta game): the
// upgrade button's visibility and the screens' question about the top level.
namespace app {

void ConnectLairScreens();

}  // namespace app
