#pragma once
// On every cube object of a breakable grid: which grid it belongs to and
// where in it. Tools turn a touched collider into a grid position with it.
#include "cutting/Voxelizer.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Gameplay::CuttingSystem {

class CubeId final : public platform::Component {
    BREAKIN_COMPONENT(CubeId)
public:
    platform::Ref<Gameplay::CuttingSystem::Voxelizer> Voxelizer;  // the owning grid
    GridPos pos;

    static void Fields(platform::FieldTable<CubeId>& t) {
        t.Add("Voxelizer", &CubeId::Voxelizer).Add("pos", &CubeId::pos);
    }
};

}  // namespace Gameplay::CuttingSystem
