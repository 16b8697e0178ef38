#pragma once
// Draws the mesh of the MeshFilter on the same object with its material.
// Mesh renderers are drawn in instanced batches (see RenderWorld): one draw
// call for every renderer that shares mesh, material and shadow flags.
#include "platform/render/Mesh.h"
#include "platform/render/RendererComponent.h"

namespace platform {

class Batch;
class MeshFilter;

class MeshRenderer final : public RendererComponent {
    BREAKIN_COMPONENT(MeshRenderer)
public:
    static void Fields(FieldTable<MeshRenderer>& t) {
        BaseFields(t);
        t.Add("color", &MeshRenderer::instanceColor_);
    }

    Bounds bounds() const override;
    bool drawsInBatches() const override { return true; }
    ShaderKind defaultShader() const override { return ShaderKind::Lit; }

    // Per-renderer tint multiplied with the material colour; it does not
    // split batches.
    const Color& instanceColor() const { return instanceColor_; }
    void SetInstanceColor(const Color& c);

    // The mesh drawn: the MeshFilter's, or null.
    MeshPtr mesh() const;

    void OnEnable() override;
    void OnDisable() override;

    // Re-reads mesh, material and flags (the MeshFilter calls it).
    void RefreshBatch();

protected:
    void OnDrawStateChanged() override { RefreshBatch(); }

private:
    friend class RenderWorld;
    Color instanceColor_ = Color::White();
    Batch* batch_ = nullptr;
    uint32_t slot_ = 0;
};

}  // namespace platform
