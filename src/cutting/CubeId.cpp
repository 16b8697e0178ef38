/*
 * Registers the component that ties a cube to its grid.
 */
#include "cutting/CubeId.h"

#include "cutting/Voxelizer.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::CuttingSystem::CubeId)
