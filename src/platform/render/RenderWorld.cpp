/*
 * Keeps the lists of things to draw and groups mesh renderers into instanced batches. Rebatch
 * finds or creates the batch for a renderer's key and appends an instance; the renderer remembers
 * its batch and slot, which later updates and removal use to reach it directly. Sync then
 * refreshes matrices, bounds and layers, so it has to run before batches are culled or drawn.
 * Changed slots collect as dirty marks until TakeDirtyRuns hands them over, and emptied batches
 * leave their ids behind for TakeRetiredBatches.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

// ---- Batch --------------------------------------------------------------------

void Batch::MarkDirty(uint32_t slot) {
    if (allDirty) return;
    // Sizing the flags to the capacity means they grow about as rarely as the instance array does.
    // They never shrink, so a marked slot stays a valid index after removals.
    if (dirtyFlag_.size() < instances.size()) dirtyFlag_.resize(instances.capacity(), 0);
    if (dirtyFlag_[slot]) return;
    // Past a quarter of the batch one full upload is cheaper than many pieces.
    if (dirtySlots.size() * 4 > instances.size()) {
        // With 100 instances, 26 slots can be marked; the next new one finds 26 * 4 > 100 and
        // switches to a full upload. The flags are cleared along with the list, or those slots
        // would count as already marked later on.
        allDirty = true;
        for (uint32_t s : dirtySlots)
            dirtyFlag_[s] = 0;
        dirtySlots.clear();
        return;
    }
    dirtyFlag_[slot] = 1;
    dirtySlots.push_back(slot);
}

// Slots 7, 3, 4 come out as the runs {3, 2} and {7, 1}. MarkDirty adds no slots while allDirty is
// set, so a full upload shows up as no runs here; the caller has to read allDirty first, because
// this call resets it.
void Batch::TakeDirtyRuns(std::vector<std::pair<uint32_t, uint32_t>>& runs) {
    runs.clear();
    std::sort(dirtySlots.begin(), dirtySlots.end());
    const auto n = static_cast<uint32_t>(instances.size());
    for (uint32_t s : dirtySlots) {
        // The flag is cleared even for a slot past the end, so that a later instance filling that
        // slot can be marked again.
        dirtyFlag_[s] = 0;
        if (s >= n) continue;  // removed since it was marked
        if (!runs.empty() && runs.back().first + runs.back().second == s)
            ++runs.back().second;
        else
            runs.push_back({s, 1});
    }
    dirtySlots.clear();
    allDirty = false;
}

void Batch::Grow(const Bounds& b) {
    if (!hasBounds) {
        bounds = b;
        hasBounds = true;
    } else {
        bounds.Encapsulate(b);
    }
}

void Batch::RecomputeBounds() {
    hasBounds = false;
    // RemoveFromBatch counts up from here. Starting with ten instances, the third removal leads to
    // a recompute, since 3 * 4 > 7, while after the second 2 * 4 > 8 is still false.
    removedSinceBounds_ = 0;
    for (const InstanceData& d : instances)
        Grow(TransformBounds(d.model, mesh->bounds()));
}

// ---- RenderWorld ----------------------------------------------------------------

RenderWorld& RenderWorld::Get() {
    static RenderWorld w;
    return w;
}

// Different keys may share a hash, which only costs time: the map still compares the full key.
size_t RenderWorld::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.mesh);
    h ^= std::hash<const void*>()(k.material) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= static_cast<size_t>(k.layer) * 31 + (k.cast ? 7 : 0) + (k.receive ? 13 : 0);
    return h;
}

void RenderWorld::AddCamera(Camera* c) {
    // The search makes a repeated registration harmless, and erasing on removal keeps the
    // remaining order. The other three lists work the same way.
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderWorld::RemoveCamera(Camera* c) {
    std::erase(cameras_, c);
}
void RenderWorld::AddLight(Light* l) {
    if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}
void RenderWorld::RemoveLight(Light* l) {
    std::erase(lights_, l);
}
void RenderWorld::AddOccluder(ContactShadow* o) {
    if (std::find(occluders_.begin(), occluders_.end(), o) == occluders_.end())
        occluders_.push_back(o);
}
void RenderWorld::RemoveOccluder(ContactShadow* o) {
    std::erase(occluders_, o);
}
void RenderWorld::AddDrawable(RendererComponent* r) {
    if (std::find(drawables_.begin(), drawables_.end(), r) == drawables_.end())
        drawables_.push_back(r);
}
void RenderWorld::RemoveDrawable(RendererComponent* r) {
    std::erase(drawables_, r);
}

RenderWorld::Key RenderWorld::KeyOf(const MeshRenderer& r, const MeshPtr& mesh,
                                    const MaterialPtr& mat) const {
    // Mesh and material are compared by address, so two meshes with equal contents still form two
    // batches.
    return {mesh.get(), mat.get(), r.shadowCastingMode() == ShadowCastingMode::On,
            r.receiveShadows(), r.gameObject().layer()};
}

const Batch* RenderWorld::BatchOf(const MeshRenderer* r) const {
    return r ? r->batch_ : nullptr;
}

bool RenderWorld::Rebatch(MeshRenderer* r) {
    MeshPtr mesh = r->mesh();
    const MaterialPtr& mat = r->sharedMaterial()
                                 ? r->sharedMaterial()
                                 : RendererComponent::DefaultMaterial(ShaderKind::Lit);
    if (!mesh || mesh->triangles().empty()) {
        RemoveFromBatch(r);
        return false;
    }
    const Key key = KeyOf(*r, mesh, mat);
    if (r->batch_) {
        const Batch& b = *r->batch_;
        // Nothing is rewritten when the batch still fits, so a changed colour or neighbour mask
        // has to go through its own update method, and a moved transform through Sync.
        if (b.mesh.get() == key.mesh && b.material.get() == key.material &&
            b.castShadows == key.cast && b.receiveShadows == key.receive && b.layer == key.layer)
            return true;
        // This may destroy the batch that b refers to, so b must not be used afterwards; the key
        // was built from the renderer's own mesh and material.
        RemoveFromBatch(r);
    }
    Batch* batch;
    if (auto it = byKey_.find(key); it != byKey_.end()) {
        batch = it->second;
    } else {
        auto nb = std::make_unique<Batch>();
        nb->id = nextBatchId_++;
        nb->mesh = mesh;
        nb->material = mat;
        nb->castShadows = key.cast;
        nb->receiveShadows = key.receive;
        nb->layer = key.layer;
        // Recording the version now keeps the next Sync from taking a new batch for one whose mesh
        // was edited.
        nb->meshVersion_ = mesh->version();
        batch = nb.get();
        byKey_[key] = batch;
        batches_.push_back(std::move(nb));
    }
    const Transform& t = r->transform();
    // The index is taken before the appends. The four arrays grow and shrink together, so one slot
    // names the same renderer in all of them.
    const auto slot = static_cast<uint32_t>(batch->instances.size());
    InstanceData d;
    d.model = t.localToWorldMatrix();
    d.color = r->instanceColor().ToVec4();
    d.neighbours = static_cast<float>(r->drawnNeighbourMask());
    batch->instances.push_back(d);
    batch->owners.push_back(r);
    batch->transforms.push_back(&t);
    // Stored together with the matrix, so Sync skips this instance until its transform changes
    // again.
    batch->stamps.push_back(t.changeStamp());
    batch->Grow(TransformBounds(d.model, mesh->bounds()));
    batch->MarkDirty(slot);
    r->batch_ = batch;
    r->slot_ = slot;
    return true;
}

void RenderWorld::Unbatch(MeshRenderer* r) {
    RemoveFromBatch(r);
}

void RenderWorld::RemoveFromBatch(MeshRenderer* r) {
    Batch* b = r->batch_;
    if (!b) return;
    const uint32_t slot = r->slot_;
    const auto last = static_cast<uint32_t>(b->instances.size() - 1);
    // Removing slot 1 of four moves slot 3 into it, and the moved renderer's slot_ must follow or
    // its later updates would hit the wrong instance. Removing the last slot moves nothing.
    if (slot != last) {
        b->instances[slot] = b->instances[last];
        b->owners[slot] = b->owners[last];
        b->transforms[slot] = b->transforms[last];
        b->stamps[slot] = b->stamps[last];
        b->owners[slot]->slot_ = slot;
        b->MarkDirty(slot);
    }
    b->instances.pop_back();
    b->owners.pop_back();
    b->transforms.pop_back();
    b->stamps.pop_back();
    r->batch_ = nullptr;
    r->slot_ = 0;
    if (b->instances.empty()) {
        // Retire it: the back end frees its buffers.
        byKey_.erase(
            Key{b->mesh.get(), b->material.get(), b->castShadows, b->receiveShadows, b->layer});
        // The id is saved while the batch still exists, since pop_back below destroys it.
        retired_.push_back(b->id);
        auto it = std::find_if(batches_.begin(), batches_.end(),
                               [&](const auto& p) { return p.get() == b; });
        if (it != batches_.end()) {
            std::swap(*it, batches_.back());
            batches_.pop_back();
        }
        // b is dangling by now, so the bounds step after this block must not run.
        return;
    }
    // Bounds only grow on removal; refresh them once much of the batch is gone.
    if (++b->removedSinceBounds_ * 4 > b->instances.size()) b->RecomputeBounds();
}

void RenderWorld::UpdateInstanceNeighbours(MeshRenderer* r) {
    Batch* b = r->batch_;
    if (!b) return;
    b->instances[r->slot_].neighbours = static_cast<float>(r->drawnNeighbourMask());
    b->MarkDirty(r->slot_);
}

void RenderWorld::UpdateInstanceColor(MeshRenderer* r) {
    Batch* b = r->batch_;
    if (!b) return;
    b->instances[r->slot_].color = r->instanceColor().ToVec4();
    b->MarkDirty(r->slot_);
}

void RenderWorld::Sync() {
    bool masks = false;
    for (const Camera* c : cameras_)
        masks |= c->cullingMask != -1;
    // Batches are keyed by layer as they are filled; only a layer change
    // since can leave an instance in the wrong one.
    if (masks && layersChecked_ && layersSeen_ == GameObject::layerChanges()) masks = false;
    // Must be worked out before layersSeen_ is overwritten. A layer change during a sync without
    // masks resets it to false, so the next sync with masks scans again.
    layersChecked_ = masks || (layersChecked_ && layersSeen_ == GameObject::layerChanges());
    layersSeen_ = GameObject::layerChanges();
    // Moves wait until the loop is over, because Rebatch can add and remove entries in batches_
    // while it is being walked.
    std::vector<MeshRenderer*> relayer;
    for (auto& bp : batches_) {
        Batch& b = *bp;
        const bool meshChanged = b.meshVersion_ != b.mesh->version();
        b.meshVersion_ = b.mesh->version();
        const size_t n = b.instances.size();
        for (size_t i = 0; i < n; ++i) {
            const uint64_t s = b.transforms[i]->changeStamp();
            if (s == b.stamps[i]) continue;
            b.stamps[i] = s;
            InstanceData& d = b.instances[i];
            d.model = b.transforms[i]->localToWorldMatrix();
            if (const MeshRenderer* r = b.owners[i]; r->neighbourMask())
                d.neighbours = static_cast<float>(r->drawnNeighbourMask());
            b.MarkDirty(static_cast<uint32_t>(i));
            // Growing covers the new place but keeps the old one, so the box of a moving instance
            // widens until a recompute. After a mesh edit the old box is wrong for all instances,
            // and the full pass below replaces it.
            if (!meshChanged) b.Grow(TransformBounds(d.model, b.mesh->bounds()));
        }
        if (meshChanged) b.RecomputeBounds();
        if (masks)
            for (size_t i = 0; i < n; ++i)
                if (b.owners[i]->gameObject().layer() != b.layer) relayer.push_back(b.owners[i]);
    }
    for (MeshRenderer* r : relayer)
        Rebatch(r);
}

std::vector<uint32_t> RenderWorld::TakeRetiredBatches() {
    std::vector<uint32_t> out;
    // The swap empties the member, so an id is handed out once.
    out.swap(retired_);
    return out;
}

void RenderWorld::SetLastFrustums(std::vector<Frustum> f) {
    lastFrustums_ = std::move(f);
    haveFrame_ = true;
}

void RenderWorld::ClearLastFrustums() {
    lastFrustums_.clear();
    haveFrame_ = false;
}

bool RenderWorld::VisibleToAnyCamera(const Bounds& b) const {
    // haveFrame_ tells a frame without cameras, where nothing is visible, from no frame at all,
    // where the cameras are asked.
    if (haveFrame_) {
        for (const Frustum& f : lastFrustums_)
            if (f.Intersects(b)) return true;
        return false;
    }
    for (const Camera* c : cameras_)
        if (c->CanSee(b)) return true;
    return false;
}

void RenderWorld::ResetForTests() {
    // Renderers drop their batch pointers before the batches are destroyed, so a later Unbatch
    // finds null and does nothing. nextBatchId_ keeps counting, so old ids are not reused.
    for (auto& b : batches_)
        for (MeshRenderer* r : b->owners)
            r->batch_ = nullptr;
    cameras_.clear();
    lights_.clear();
    occluders_.clear();
    drawables_.clear();
    batches_.clear();
    byKey_.clear();
    retired_.clear();
    lastFrustums_.clear();
    haveFrame_ = false;
    layersChecked_ = false;
    settings = RenderSettings{};
}

}  // namespace platform
