#pragma once
// Holds the mesh that the MeshRenderer on the same object draws.
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshFilter final : public Component {
    BREAKIN_COMPONENT(MeshFilter)
public:
    const MeshPtr& sharedMesh() const { return mesh_; }
    void SetSharedMesh(MeshPtr m);
    // This object's own copy of the mesh, made on first use, to edit.
    const MeshPtr& mesh();

    static void Fields(FieldTable<MeshFilter>& t) { t.Add("mesh", &MeshFilter::mesh_); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void NotifyRenderer();
    MeshPtr mesh_;
    bool ownsMesh_ = false;
};

}  // namespace platform
