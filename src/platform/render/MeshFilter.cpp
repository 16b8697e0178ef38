/*
 * Swaps an object's mesh or gives the object a private copy of it, and after a change asks an
 * enabled MeshRenderer on the same object to batch itself again.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

BREAKIN_REGISTER_COMPONENT(platform::MeshFilter)

namespace platform {

void MeshFilter::SetSharedMesh(MeshPtr m) {
    if (m == mesh_) return;
    mesh_ = std::move(m);
    ownsMesh_ = false;
    NotifyRenderer();
}

const MeshPtr& MeshFilter::mesh() {
    if (!ownsMesh_ && mesh_) {
        // The copy keeps edits away from other users of the shared mesh; ownsMesh_ then makes
        // later calls return this same copy.
        auto copy = std::make_shared<Mesh>(*mesh_);
        copy->SetName(mesh_->name() + " (Instance)");
        mesh_ = std::move(copy);
        ownsMesh_ = true;
        NotifyRenderer();
    }
    return mesh_;
}

void MeshFilter::OnEnable() {
    NotifyRenderer();
}
void MeshFilter::OnDisable() {
    NotifyRenderer();
}

void MeshFilter::NotifyRenderer() {
    if (auto* r = gameObject().GetComponent<MeshRenderer>(); r && r->isActiveAndEnabled())
        r->RefreshBatch();
}

}  // namespace platform
