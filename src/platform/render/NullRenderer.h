#pragma once
// The renderer of headless runs: plans every frame of the 3D view exactly as
// the GL renderer does (culling, batching, sorting, visibility, draw counts),
// then draws nothing. The interface overlay is left out (the interface's list
// is built only if something reads it). Needs no window or GPU.
#include "platform/render/Renderer.h"

namespace platform {

class NullRenderer : public Renderer {
public:
    // Logs one line and returns false: there is no picture to write.
    [[nodiscard]] bool CaptureScreenshot(const std::string& path) override;
    bool headless() const override { return true; }

protected:
    void Execute(const FramePlan& plan, RenderStats& stats) override;

private:
    std::vector<std::pair<uint32_t, uint32_t>> runs_;
};

// Takes the pending instance uploads of every batch as a GPU back end would,
// counting them into stats; calls upload(batch, first, count) for each piece
// (whole batch: first 0, count = size).
template <class F>
void ConsumeBatchUploads(RenderStats& stats, std::vector<std::pair<uint32_t, uint32_t>>& runs,
                         F&& upload);

}  // namespace platform

#include "platform/render/RenderWorld.h"

namespace platform {
template <class F>
void ConsumeBatchUploads(RenderStats& stats, std::vector<std::pair<uint32_t, uint32_t>>& runs,
                         F&& upload) {
    for (const auto& bp : RenderWorld::Get().batches()) {
        Batch& b = *bp;
        if (b.allDirty) {
            b.TakeDirtyRuns(runs);
            upload(b, 0u, static_cast<uint32_t>(b.size()), true);
            stats.instancesUploaded += b.size();
            ++stats.instanceUploads;
            continue;
        }
        if (b.dirtySlots.empty()) continue;
        b.TakeDirtyRuns(runs);
        for (const auto& [first, count] : runs) {
            upload(b, first, count, false);
            stats.instancesUploaded += count;
            ++stats.instanceUploads;
        }
    }
}
}  // namespace platform
