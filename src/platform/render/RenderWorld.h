#pragma once
// Everything that is drawn, as the renderers see it: enabled cameras, lights,
// drawables and the instanced batches of mesh renderers. Components register
// themselves when enabled and leave when disabled or destroyed, so the lists
// never hold a component that is gone. One world per process; the GL and the
// null renderer both read it.
//
// Batches: mesh renderers that share mesh, material, shadow flags (and layer)
// are instances of one batch: an array of model matrices plus colours that a
// back end draws with one instanced call. Adding appends; removing moves the
// last instance into the hole, so neither touches the other instances, and
// only the slots written since the last upload are marked for the GPU.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

class Camera;
class ContactShadow;
class Light;
class MeshRenderer;
class RendererComponent;
class Transform;

struct InstanceData {
    Mat4 model{1};
    Vec4 color{1};  // multiplies the material colour
    // Occupied grid neighbours of a cube (MeshRenderer::SetNeighbourMask) as
    // a float the vertex shader reads; exact for the nine bits used.
    float neighbours = 0;
};

class Batch {
public:
    uint32_t id = 0;
    MeshPtr mesh;
    MaterialPtr material;
    bool castShadows = true;
    bool receiveShadows = true;
    int layer = 0;

    std::vector<InstanceData> instances;
    std::vector<MeshRenderer*> owners;
    std::vector<const Transform*> transforms;
    std::vector<uint64_t> stamps;  // transform change stamps at the last sync

    Bounds bounds;  // holds every instance (may be larger after removals)
    bool hasBounds = false;

    size_t size() const { return instances.size(); }

    // ---- GPU upload bookkeeping (read and cleared by the back end) ----
    bool allDirty = true;              // upload everything
    std::vector<uint32_t> dirtySlots;  // else these slots
    // Sorted, merged runs [first, first + count) of the dirty slots.
    void TakeDirtyRuns(std::vector<std::pair<uint32_t, uint32_t>>& runs);

private:
    friend class RenderWorld;
    void MarkDirty(uint32_t slot);
    void Grow(const Bounds& b);
    void RecomputeBounds();
    std::vector<uint8_t> dirtyFlag_;
    size_t removedSinceBounds_ = 0;
    uint64_t meshVersion_ = 0;
};

struct RenderSettings {
    Color ambientSky{0.62f, 0.68f, 0.78f, 1};     // light from above
    Color ambientGround{0.30f, 0.27f, 0.25f, 1};  // light from below
    float ambientIntensity = 0.55f;
    float shadowDistance = 40.f;  // directional shadows reach this far from the camera
    float exposure = 1.0f;
};

class RenderWorld {
public:
    static RenderWorld& Get();

    RenderSettings settings;

    // ---- registration (called by the components) ----
    void AddCamera(Camera* c);
    void RemoveCamera(Camera* c);
    void AddLight(Light* l);
    void RemoveLight(Light* l);
    void AddOccluder(ContactShadow* o);
    void RemoveOccluder(ContactShadow* o);
    void AddDrawable(RendererComponent* r);
    void RemoveDrawable(RendererComponent* r);
    // Puts the renderer into the batch of its current mesh/material/flags,
    // leaving the batch it was in; returns false (and leaves it out) when it
    // has no mesh or material.
    bool Rebatch(MeshRenderer* r);
    void Unbatch(MeshRenderer* r);
    void UpdateInstanceColor(MeshRenderer* r);
    void UpdateInstanceNeighbours(MeshRenderer* r);

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<ContactShadow*>& occluders() const { return occluders_; }
    const std::vector<RendererComponent*>& drawables() const { return drawables_; }
    const std::vector<std::unique_ptr<Batch>>& batches() const { return batches_; }
    size_t batchCount() const { return batches_.size(); }
    const Batch* BatchOf(const MeshRenderer* r) const;

    // Brings instance matrices up to date with moved transforms (by their
    // change stamps) and mesh edits. Renderers call it once per frame.
    void Sync();

    // Ids of batches removed since the last call (the back end frees them).
    std::vector<uint32_t> TakeRetiredBatches();

    // ---- visibility ----
    // The frustums the last rendered frame used; renderers set them.
    void SetLastFrustums(std::vector<Frustum> f);
    void ClearLastFrustums();  // a renderer going away
    // True when the box was inside a camera of the last rendered frame; with
    // no frame rendered yet, the enabled cameras are asked directly.
    bool VisibleToAnyCamera(const Bounds& b) const;

    // Forgets all state (tests); components must be gone.
    void ResetForTests();

private:
    struct Key {
        const Mesh* mesh;
        const Material* material;
        bool cast, receive;
        int layer;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    Key KeyOf(const MeshRenderer& r, const MeshPtr& mesh, const MaterialPtr& mat) const;
    void RemoveFromBatch(MeshRenderer* r);

    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<ContactShadow*> occluders_;
    std::vector<RendererComponent*> drawables_;
    std::vector<std::unique_ptr<Batch>> batches_;
    std::unordered_map<Key, Batch*, KeyHash> byKey_;
    std::vector<uint32_t> retired_;
    uint32_t nextBatchId_ = 1;
    std::vector<Frustum> lastFrustums_;
    bool haveFrame_ = false;
    // Layer changes already looked at by a sync that had culling masks.
    uint64_t layersSeen_ = 0;
    bool layersChecked_ = false;
};

}  // namespace platform
