/*
 * Describes each render mode as one row of values and writes the whole row to the material. Every
 * row covers the same properties, so nothing is left over from the mode set before.
 */
#include "foundation/ShaderUtils.h"

namespace Common {
namespace {

struct Mode {
    int src, dst, zWrite;
    bool alphaTest, alphaBlend, premultiply;
    int queue;
};

void Apply(platform::Material& m, const Mode& mode) {
    m.SetInt("_SrcBlend", mode.src);
    m.SetInt("_DstBlend", mode.dst);
    m.SetInt("_ZWrite", mode.zWrite);
    // Keywords that are off are disabled explicitly, since an earlier mode may have enabled them.
    auto keyword = [&m](const char* k, bool on) {
        if (on)
            m.EnableKeyword(k);
        else
            m.DisableKeyword(k);
    };
    keyword("_ALPHATEST_ON", mode.alphaTest);
    keyword("_ALPHABLEND_ON", mode.alphaBlend);
    keyword("_ALPHAPREMULTIPLY_ON", mode.premultiply);
    m.SetRenderQueue(mode.queue);
}

}  // namespace

void ShaderUtils::ChangeRenderMode(platform::Material& material, BlendMode blendMode) {
    // Blend factors: 0 zero, 1 one, 5 source alpha, 10 one minus source alpha.
    switch (blendMode) {
        case BlendMode::Opaque:
            Apply(material, {1, 0, 1, false, false, false, -1});
            break;
        case BlendMode::Cutout:
            Apply(material, {1, 0, 1, true, false, false, 2450});
            break;
        case BlendMode::Fade:
            // At alpha 0.25 this blends 0.25 of the source with 0.75 of what is behind;
            // Transparent below adds the source in full to the same 0.75.
            Apply(material, {5, 10, 0, false, true, false, 3000});
            break;
        case BlendMode::Transparent:
            Apply(material, {1, 10, 0, false, false, true, 3000});
            break;
    }
}

}  // namespace Common
