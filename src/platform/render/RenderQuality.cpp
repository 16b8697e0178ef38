/*
 * Converts the quality setting between text and enum, and settles Auto into Low or High by
 * searching the driver's name for known software rasterisers.
 */
#include "platform/render/RenderQuality.h"

#include <algorithm>
#include <cctype>

namespace platform {

bool ParseRenderQuality(const std::string& text, RenderQuality& out) {
    // The match is case-sensitive, and out keeps its old value when false is returned.
    if (text == "auto")
        out = RenderQuality::Auto;
    else if (text == "low")
        out = RenderQuality::Low;
    else if (text == "high")
        out = RenderQuality::High;
    else
        return false;
    return true;
}

const char* RenderQualityName(RenderQuality q) {
    switch (q) {
        case RenderQuality::Low:
            return "low";
        case RenderQuality::High:
            return "high";
        case RenderQuality::Auto:
            break;
    }
    return "auto";
}

RenderQuality ResolveRenderQuality(RenderQuality wanted, const std::string& glRenderer) {
    if (wanted != RenderQuality::Auto) return wanted;
    // Lower-casing a copy lets "SwiftShader" match "swiftshader". The lambda takes unsigned char
    // because tolower is undefined for negative values. An empty name matches nothing and gives
    // High.
    std::string name = glRenderer;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* software : {"llvmpipe", "softpipe", "swiftshader", "software", "swrast"})
        if (name.find(software) != std::string::npos) return RenderQuality::Low;
    return RenderQuality::High;
}

}  // namespace platform
