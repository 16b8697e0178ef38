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

    // Which of the eight cells around a grid cube (in its own x-y plane)
    // hold a cube: bit (dy + 1) * 3 + (dx + 1). The lit shader darkens the
    // corners of the exposed sides next to them (ambient occlusion); 0 for
    // anything that is not a grid cube. It does not split batches.
    // The side faces towards the four edge neighbours lie inside the wall and
    // are not drawn while the cube keeps the local scale it had when its
    // mask was set: a cube that shrinks (a falling piece leaving) opens gaps,
    // and then every face is drawn and its corners are no longer darkened.
    uint32_t neighbourMask() const { return neighbourMask_; }
    void SetNeighbourMask(uint32_t mask);
    // The mask as drawn: the mask, or 0 once the local scale has changed.
    uint32_t drawnNeighbourMask() const;
    static constexpr uint32_t NeighbourBit(int dx, int dy) {
        return 1u << static_cast<uint32_t>((dy + 1) * 3 + (dx + 1));
    }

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
    uint32_t neighbourMask_ = 0;
    Vec3 neighbourScale_{1};  // local scale when the mask was set
    Batch* batch_ = nullptr;
    uint32_t slot_ = 0;
};

}  // namespace platform
