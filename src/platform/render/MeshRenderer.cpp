/*
 * Keeps an object's entry in the RenderWorld batches in step with its state: mesh, material and
 * enabling go through RefreshBatch, while tint and neighbour mask are updated on the instance
 * without rebatching.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderWorld.h"

BREAKIN_REGISTER_COMPONENT(platform::MeshRenderer)

namespace platform {

MeshPtr MeshRenderer::mesh() const {
    auto* f = gameObject().GetComponent<MeshFilter>();
    return f && f->isActiveAndEnabled() ? f->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    MeshPtr m = mesh();
    // Without an enabled filter and a mesh, the bounds shrink to a point at the object's position.
    if (!m) return {transform().position(), Vec3(0)};
    return TransformBounds(transform().localToWorldMatrix(), m->bounds());
}

void MeshRenderer::SetNeighbourMask(uint32_t mask) {
    const Vec3 scale = transform().localScale();
    // The scale counts as well: the same mask set again at a new scale must renew neighbourScale_,
    // or drawnNeighbourMask would go on returning 0.
    if (mask == neighbourMask_ && scale == neighbourScale_) return;
    neighbourMask_ = mask;
    neighbourScale_ = scale;
    RenderWorld::Get().UpdateInstanceNeighbours(this);
}

uint32_t MeshRenderer::drawnNeighbourMask() const {
    return neighbourMask_ && transform().localScale() == neighbourScale_ ? neighbourMask_ : 0;
}

void MeshRenderer::SetInstanceColor(const Color& c) {
    instanceColor_ = c;
    RenderWorld::Get().UpdateInstanceColor(this);
}

void MeshRenderer::OnEnable() {
    RefreshBatch();
}
void MeshRenderer::OnDisable() {
    RenderWorld::Get().Unbatch(this);
}

void MeshRenderer::RefreshBatch() {
    if (isActiveAndEnabled())
        RenderWorld::Get().Rebatch(this);
    else
        RenderWorld::Get().Unbatch(this);
}

}  // namespace platform
