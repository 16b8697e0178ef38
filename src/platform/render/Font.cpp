/*
 * Turns a TrueType file into one atlas picture and a table of glyph boxes, and measures UTF-8 text
 * with that table. Load rasterises a fixed set of code points at one pixel height, and the stored
 * metrics are in pixels at that height. Measuring adds them up unscaled and converts to the wanted
 * size at the end. The default font is loaded on first request and then shared.
 */
#include "platform/render/Font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/log/Log.h"

namespace platform {

// stbtt_fontinfo points into the file's bytes, so data_ must stay alive and unchanged while info_
// is in use.
struct Font::Info {
    stbtt_fontinfo font{};
};

namespace {

// A run of code points: {32, 95} covers 32 to 126.
struct Range {
    uint32_t first, count;
};
// Latin-1 and the symbols the interface uses (euro, dashes, quotes, ellipsis,
// arrows, star, check mark, multiplication sign is in Latin-1).
constexpr Range kRanges[] = {{32, 95},    {160, 96},   {0x2013, 2}, {0x2018, 2},
                             {0x201C, 2}, {0x2022, 1}, {0x2026, 1}, {0x20AC, 1},
                             {0x2190, 4}, {0x2605, 2}, {0x2713, 1}};

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as a failure, so the caller has bytes to parse on success.
    return !out.empty();
}

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path, float pixelHeight) {
    std::shared_ptr<Font> f(new Font());
    if (!ReadFile(path, f->data_)) {
        Log::Error("Font: cannot read \"" + path + "\"; texts will not be drawn");
        return nullptr;
    }
    f->info_ = std::make_shared<Info>();
    const int offset = stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->info_->font, f->data_.data(), offset)) {
        Log::Error("Font: \"" + path + "\" is not a TrueType font; texts will not be drawn");
        return nullptr;
    }
    f->path_ = path;
    f->pixelHeight_ = pixelHeight;
    // Font units times this scale are pixels at pixelHeight; the metrics below are converted the
    // same way.
    f->scale_ = stbtt_ScaleForPixelHeight(&f->info_->font, pixelHeight);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&f->info_->font, &asc, &desc, &gap);
    f->ascent_ = asc * f->scale_;
    f->descent_ = desc * f->scale_;
    f->lineGap_ = gap * f->scale_;

    // Atlas size grows until everything fits (one pass at 48 px fits 1024^2).
    std::vector<stbtt_packedchar> packed;
    size_t total = 0;
    // One slot for each code point in kRanges, whether or not the font has it, so a slot's
    // position depends on the table alone.
    for (const Range& r : kRanges)
        total += r.count;
    packed.resize(total);
    int side = 256;
    std::vector<unsigned char> bitmap;
    for (;; side *= 2) {
        // Sides double from 256, so 8192 is the last one tried.
        if (side > 8192) {
            Log::Error("Font: \"" + path + "\" does not fit an atlas at this size");
            return nullptr;
        }
        // Wipes what a failed smaller attempt drew.
        bitmap.assign(static_cast<size_t>(side) * side, 0);
        stbtt_pack_context pc;
        // Stride 0 means tightly packed rows; the 2 pixels of padding keep neighbouring glyphs
        // from bleeding in when the atlas is filtered.
        if (!stbtt_PackBegin(&pc, bitmap.data(), side, side, 0, 2, nullptr)) return nullptr;
        stbtt_PackSetOversampling(&pc, 2, 2);
        std::vector<stbtt_pack_range> ranges;
        size_t at = 0;
        for (const Range& r : kRanges) {
            stbtt_pack_range pr{};
            pr.font_size = pixelHeight;
            pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
            pr.num_chars = static_cast<int>(r.count);
            // Each range fills its own stretch of packed, in table order: the first takes slots 0
            // to 94, so code point 160 lands in slot 95. The glyph loop further down relies on
            // this.
            pr.chardata_for_range = packed.data() + at;
            at += r.count;
            ranges.push_back(pr);
        }
        const int ok = stbtt_PackFontRanges(&pc, f->data_.data(), 0, ranges.data(),
                                            static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        // Leaves side at the size that fitted; the picture and the quads below use it.
        if (ok) break;
    }

    auto pic = std::make_shared<Picture>();
    pic->name = "font:" + path;
    pic->width = side;
    pic->height = side;
    pic->rgba.resize(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        // Copies the rows in reverse, as stb puts the top row first and the picture is stored
        // bottom row first.
        const unsigned char* src = bitmap.data() + static_cast<size_t>(side - 1 - y) * side;
        uint8_t* dst = pic->rgba.data() + static_cast<size_t>(y) * side * 4;
        for (int x = 0; x < side; ++x) {
            // White with the coverage as alpha, so a vertex colour can tint the text.
            dst[x * 4 + 0] = 255;
            dst[x * 4 + 1] = 255;
            dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = src[x];
        }
    }
    f->atlas_ = pic;

    size_t at = 0;
    for (const Range& r : kRanges) {
        // The slot index moves on even when a code point is skipped, to stay in step with packed.
        for (uint32_t i = 0; i < r.count; ++i, ++at) {
            const uint32_t cp = r.first + i;
            // Space is kept even if the font has no glyph for it, so GetGlyph does not turn it
            // into the fallback.
            if (cp != ' ' && stbtt_FindGlyphIndex(&f->info_->font, static_cast<int>(cp)) == 0)
                continue;  // not in this font
            // The pen starts at zero for each glyph, which makes its box relative to the pen
            // position and baseline.
            float px = 0, py = 0;
            stbtt_aligned_quad q;
            stbtt_GetPackedQuad(packed.data(), side, side, static_cast<int>(at), &px, &py, &q, 0);
            Glyph g;
            g.codepoint = cp;
            // stb's quads are y down from the baseline.
            g.x0 = q.x0;
            g.x1 = q.x1;
            // Negating swaps top and bottom: a quad from -30 to 5 becomes -5 to 30, with 5 pixels
            // below the baseline.
            g.y0 = -q.y1;
            g.y1 = -q.y0;
            g.u0 = q.s0;
            g.u1 = q.s1;
            // Matches the reversed rows: t 0.25 from the top becomes v 0.75.
            g.v0 = 1.f - q.t1;
            g.v1 = 1.f - q.t0;
            g.advance = packed[at].xadvance;
            f->glyphs_[cp] = g;
        }
    }
    // Stands in for code points missing from the table; without a question mark in the font,
    // fallback_ keeps its initial value.
    if (auto it = f->glyphs_.find('?'); it != f->glyphs_.end()) f->fallback_ = it->second;
    return f;
}

namespace {
struct DefaultFont {
    std::string path = Font::kDefaultPath;
    bool tried = false;
    std::shared_ptr<Font> font;
};
DefaultFont& TheDefault() {
    static DefaultFont d;
    return d;
}
}  // namespace

std::shared_ptr<Font> Font::Default() {
    DefaultFont& d = TheDefault();
    // Set before loading, so a font that fails is not read and logged again on each request.
    if (!d.tried) {
        d.tried = true;
        d.font = Load(d.path);
    }
    return d.font;
}

// Loads nothing itself; the next Default call does. Holders of the old font keep it alive through
// their own pointer.
void Font::SetDefaultPath(const std::string& path) {
    DefaultFont& d = TheDefault();
    d.path = path;
    d.tried = false;
    d.font = nullptr;
}

// The reference points into this font, so it must not outlive it.
const Glyph& Font::GetGlyph(uint32_t cp) const {
    auto it = glyphs_.find(cp);
    return it != glyphs_.end() ? it->second : fallback_;
}

// Returns pixels at the loaded height, the same unit as a glyph's advance, so the two can be
// added.
float Font::Kerning(uint32_t left, uint32_t right) const {
    if (!info_) return 0;
    return scale_ * static_cast<float>(stbtt_GetCodepointKernAdvance(
                        &info_->font, static_cast<int>(left), static_cast<int>(right)));
}

float Font::MeasureLine(std::string_view s, float size) const {
    float w = 0;
    // Zero means no left neighbour, so the first character gets no kerning.
    uint32_t prev = 0;
    for (size_t i = 0; i < s.size();) {
        const uint32_t cp = NextCodepoint(s, i);
        if (cp == '\n') break;
        if (prev) w += Kerning(prev, cp);
        w += GetGlyph(cp).advance;
        prev = cp;
    }
    return w * size / pixelHeight_;
}

Vec2 Font::MeasureText(std::string_view s, float size) const {
    float widest = 0;
    int lines = 1;
    size_t start = 0;
    for (;;) {
        const size_t nl = s.find('\n', start);
        // On the last line nl is npos, and substr cuts the oversized count at the end of the text.
        // An empty text still counts as one line, and "a\n" as two.
        widest = std::max(widest, MeasureLine(s.substr(start, nl - start), size));
        if (nl == std::string_view::npos) break;
        ++lines;
        start = nl + 1;
    }
    return {widest, lines * lineHeight() * size / pixelHeight_};
}

// Needs i below s.size(). It always moves i forward by at least one byte, so loops over a text end
// even on malformed input.
uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    int len = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text gives the replacement character.
    if (i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            // Skips only the lead byte, so the byte that broke the sequence is read afresh: 0xC3
            // followed by 'A' gives 0xFFFD, then 'A'.
            ++i;
            return 0xFFFD;
        }
        // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
        // sign.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    i += len;
    return cp;
}

}  // namespace platform
