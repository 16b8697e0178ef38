#pragma once
// Switches a material of the standard lit shader between its four render
// modes by its blend, depth-write and keyword properties and render queue.
#include "platform/render/Material.h"

namespace Common {

class ShaderUtils {
public:
    enum class BlendMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

    // A value outside the four modes changes nothing.
    static void ChangeRenderMode(platform::Material& material, BlendMode blendMode);
};

}  // namespace Common
