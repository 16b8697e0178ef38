/*
 * Drops an anchor when the cubes it holds are gone. AddConnect collects the positions; then either
 * RemoveConnect empties the list or CheckAttach finds no cube at any of them, and both lead to
 * Fall.
 */
#include "cutting/Handle.h"

#include <algorithm>

#include "cutting/Voxelizer.h"
#include "level/StageAlarm.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace Gameplay::Game {

void Handle::Awake() {
    auto* box = gameObject().GetComponent<platform::BoxCollider>();
    if (!box) box = gameObject().AddComponent<platform::BoxCollider>();
    box->SetIsTrigger(true);
    // Read once, so the box does not follow later movement of the object.
    bounds = box->bounds();
}

void Handle::AddConnect(GridPos pos) {
    connects.push_back(pos);
}

void Handle::RemoveConnect(GridPos pos) {
    auto it = std::find(connects.begin(), connects.end(), pos);
    if (it != connects.end()) connects.erase(it);
    if (connects.empty()) Fall();
}

void Handle::SetVoxelizer(CuttingSystem::Voxelizer* grid) {
    voxelizer = grid;
}

bool Handle::CheckAttach() {
    CuttingSystem::Voxelizer* grid = voxelizer.Get();
    // With no grid set or no positions held, nothing counts as holding the anchor and it falls, so
    // both must be filled in before this call.
    if (grid)
        for (GridPos pos : connects)
            if (grid->IsCube(pos)) return false;
    Fall();
    return true;
}

void Handle::Fall() {
    // An anchor falls once; its cubes are gone by then.
    if (fallen_) return;
    // Set before the grid is told, so a call that comes back here returns at once.
    fallen_ = true;
    if (CuttingSystem::Voxelizer* grid = voxelizer.Get()) grid->RemoveHandle(this);
    auto* rb = gameObject().GetComponent<platform::Rigidbody>();
    if (!rb) rb = gameObject().AddComponent<platform::Rigidbody>();
    rb->AddForce(platform::Vec3(0, 0, -2), platform::ForceMode::Impulse);
    SetEnabled(false);
    // A rotating beam held by this anchor goes off with it.
    for (platform::Transform* t = &transform(); t; t = t->parent())
        for (StageAlarm* alarm : t->gameObject().GetComponents<StageAlarm>())
            alarm->TurnOff();
}

}  // namespace Gameplay::Game

BREAKIN_REGISTER_COMPONENT(Gameplay::Game::Handle)
