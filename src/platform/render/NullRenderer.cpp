/*
 * Uses up the pending batch work of a frame without drawing it.
 */
#include "platform/render/NullRenderer.h"

#include "platform/log/Log.h"

namespace platform {

bool NullRenderer::CaptureScreenshot(const std::string& path) {
    Log::Warning("Screenshot \"" + path + "\" not written: the headless renderer draws nothing");
    return false;
}

void NullRenderer::Execute(const FramePlan&, RenderStats& stats) {
    // The empty callback still lets the dirty marks be taken and the uploads be counted in stats.
    ConsumeBatchUploads(stats, runs_, [](Batch&, uint32_t, uint32_t, bool) {});
    RenderWorld::Get().TakeRetiredBatches();
}

}  // namespace platform
