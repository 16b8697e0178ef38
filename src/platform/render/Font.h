#pragma once
// A TrueType font baked into one atlas picture, shared by 3D text and the
// interface canvas. Metrics are in pixels at the bake height with y up and
// the pen on the baseline; scale them by size / pixelHeight() to draw at any
// size. The atlas is white with coverage in alpha, rows bottom-up like every
// Picture, so v = 0 is its bottom row.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Picture.h"

namespace platform {

struct Glyph {
    uint32_t codepoint = 0;
    // Quad relative to the pen position, pixels at the bake height, y up.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Atlas coordinates of the quad's bottom-left (u0, v0) and top-right (u1, v1).
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;  // pen move after this glyph
};

class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Bakes Latin-1 plus a few symbols the game shows. Null, with one error
    // line naming the file, when the file is missing or not a font.
    [[nodiscard]] static std::shared_ptr<Font> Load(const std::string& path,
                                                    float pixelHeight = 48.f);
    // DejaVu Sans, loaded once; null (logged once) when it is not installed.
    static std::shared_ptr<Font> Default();
    // Another file for Default() (loaded on its next call).
    static void SetDefaultPath(const std::string& path);

    const std::string& path() const { return path_; }
    float pixelHeight() const { return pixelHeight_; }
    float ascent() const { return ascent_; }    // above the baseline, positive
    float descent() const { return descent_; }  // below the baseline, negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    const PicturePtr& atlas() const { return atlas_; }

    // The glyph of a codepoint; codepoints not baked fall back to '?'.
    const Glyph& GetGlyph(uint32_t codepoint) const;
    bool HasGlyph(uint32_t codepoint) const { return glyphs_.count(codepoint) != 0; }
    float Kerning(uint32_t left, uint32_t right) const;  // bake pixels

    // Width of one line (no line breaks) at the given pixel size.
    float MeasureLine(std::string_view utf8, float size) const;
    // Widest line and total height (lines * line height) at the given size;
    // '\n' breaks lines.
    Vec2 MeasureText(std::string_view utf8, float size) const;

    // Decodes one UTF-8 codepoint at i and moves i past it; malformed bytes
    // read as U+FFFD one byte at a time, so no input can loop or overrun.
    static uint32_t NextCodepoint(std::string_view s, size_t& i);

private:
    Font() = default;
    std::string path_;
    float pixelHeight_ = 0;
    float scale_ = 0;  // font units to bake pixels
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    PicturePtr atlas_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    Glyph fallback_;
    std::vector<unsigned char> data_;  // the file, kept for kerning lookups
    struct Info;
    std::shared_ptr<Info> info_;
};

}  // namespace platform
