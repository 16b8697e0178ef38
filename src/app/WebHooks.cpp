// What the browser test reads back from the running page (the desktop tests
// look at the engine directly).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "cutting/Voxelizer.h"
#include "platform/core/Engine.h"

extern "C" {

// Cubes cut out of the grids of the level on screen so far.
EMSCRIPTEN_KEEPALIVE int breakin_cubes_removed() {
    if (!platform::Engine::Exists()) return -1;
    int removed = 0;
    for (const auto* grid :
         platform::Engine::Get().FindObjectsOfType<Gameplay::CuttingSystem::Voxelizer>(true))
        removed += grid->countAllCubes() - grid->countCubes();
    return removed;
}

}  // extern "C"
#endif
