/*
 * Install clears the flag, then registers the listener that raises it.
 */
#include "foundation/GameExit.h"

#include "platform/core/Engine.h"

void GameExit::Install(platform::Engine& engine) {
    IsQuit = false;
    engine.AddQuitListener([] { IsQuit = true; });
}
