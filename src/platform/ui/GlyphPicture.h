#pragma once
// One glyph of a TrueType font drawn into a picture of its own: an icon font
// gives the interface crisp pictograms at any size. White with coverage in
// alpha times the colour, rows bottom-up like every Picture, the glyph
// centred in a square of `size` pixels.
#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Picture.h"

namespace platform::ui {

class GlyphPicture {
public:
    // Null, with one error line naming the file or the codepoint, when the
    // font cannot be read or lacks the glyph.
    [[nodiscard]] static PicturePtr Render(const std::string& fontPath, uint32_t codepoint,
                                           int size, Color color, float fill = 0.8f);
};

}  // namespace platform::ui
