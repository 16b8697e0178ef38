#pragma once
// An anchor of a breakable grid: a box in the scene that holds the cubes
// inside it. Once every one of its cubes is gone the anchor itself falls.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Gameplay::CuttingSystem {
class Voxelizer;
}

namespace Gameplay::Game {

class Handle : public platform::Component {
    BREAKIN_COMPONENT(Handle)
public:
    // Takes the object's box collider (adds one when missing), makes it a
    // trigger and keeps its world box.
    void Awake() override;

    platform::Bounds GetBounds() const { return bounds; }
    void AddConnect(GridPos pos);
    // Drops one occurrence of pos; the anchor falls when none is left.
    void RemoveConnect(GridPos pos);
    void SetVoxelizer(CuttingSystem::Voxelizer* grid);
    // False while any held position still has a cube; otherwise falls and
    // returns true (the anchor has then left its grid's handles).
    bool CheckAttach();

    const std::vector<GridPos>& Connects() const { return connects; }
    bool HasFallen() const { return fallen_; }

private:
    void Fall();

    platform::Bounds bounds;
    std::vector<GridPos> connects;
    platform::Ref<CuttingSystem::Voxelizer> voxelizer;
    bool fallen_ = false;
};

}  // namespace Gameplay::Game
