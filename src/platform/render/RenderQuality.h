#pragma once
// How much the GL renderer draws. High: multisampled edges and the lit
// shader's surface detail. Low: neither, for software rasterisers and slow
// devices, where the detail costs more per pixel than the frame allows.
// Auto picks by the GL driver's name.
#include <string>

namespace platform {

enum class RenderQuality { Auto, Low, High };

// "auto", "low" or "high"; false for anything else.
bool ParseRenderQuality(const std::string& text, RenderQuality& out);
const char* RenderQualityName(RenderQuality q);
// What Auto means on the driver that calls itself `glRenderer` (the
// GL_RENDERER string): Low on a software rasteriser, High otherwise.
RenderQuality ResolveRenderQuality(RenderQuality wanted, const std::string& glRenderer);

}  // namespace platform
