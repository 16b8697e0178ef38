#pragma once
// One cube of a breakable grid, as the grid keeps it.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class BoxCollider;
class MeshRenderer;
}  // namespace platform

namespace Gameplay::Game {
class Handle;
}

namespace Gameplay::CuttingSystem {

struct CubeMap {
    GridPos pos;  // column x, row y
    platform::Ref<platform::GameObject> obj;
    // The anchor that holds this cube: the last one whose box contains it.
    platform::Ref<Gameplay::Game::Handle> connect;
    platform::Ref<platform::BoxCollider> BoxCollider;
    // Kept so a hit can swap the material without a component search.
    platform::Ref<platform::MeshRenderer> renderer;
    float health = 1;
};

}  // namespace Gameplay::CuttingSystem
