/*
 * Turns one font glyph into a square picture. The font comes from a cache keyed by path, the glyph
 * is measured once at a trial scale and again at the final one, and its coverage is then copied,
 * flipped and coloured, into the middle of the square.
 */
#include "platform/ui/GlyphPicture.h"

#include <stb/stb_truetype.h>

#include <fmt/format.h>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Files.h"
#include "platform/log/Log.h"

namespace platform::ui {

namespace {

// info points into data, so the two live together and data must not change after the font is
// initialised.
struct LoadedFont {
    std::string data;
    stbtt_fontinfo info{};
    bool ok = false;
};

// Fonts stay loaded: an icon set is drawn from one file many times at start.
LoadedFont* FontFile(const std::string& path) {
    static std::map<std::string, std::unique_ptr<LoadedFont>> cache;
    auto& slot = cache[path];
    // A failed load keeps its slot too, so a bad path is read and logged once and then returns
    // null without a retry.
    if (!slot) {
        slot = std::make_unique<LoadedFont>();
        if (ReadTextFile(path, slot->data) && !slot->data.empty()) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(slot->data.data());
            const int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
            slot->ok = offset >= 0 && stbtt_InitFont(&slot->info, bytes, offset) != 0;
        }
        if (!slot->ok) Log::Error("GlyphPicture: cannot read the font " + path);
    }
    return slot->ok ? slot.get() : nullptr;
}

}  // namespace

PicturePtr GlyphPicture::Render(const std::string& fontPath, uint32_t codepoint, int size,
                                Color color, float fill) {
    LoadedFont* font = FontFile(fontPath);
    if (!font || size <= 0) return nullptr;
    const int glyph = stbtt_FindGlyphIndex(&font->info, static_cast<int>(codepoint));
    if (glyph == 0) {
        Log::Error(fmt::format("GlyphPicture: {} has no glyph U+{:04X}", fontPath, codepoint));
        return nullptr;
    }
    int x0, y0, x1, y1;
    const float probe = stbtt_ScaleForPixelHeight(&font->info, 100.f);
    stbtt_GetGlyphBitmapBox(&font->info, glyph, probe, probe, &x0, &y0, &x1, &y1);
    const float extent = static_cast<float>(std::max(std::max(x1 - x0, y1 - y0), 1));
    // Makes the longer side fill the wanted share. With size 64, fill 0.8 and a trial box of 50 by
    // 80, the scale is probe * 51.2 / 80, giving about 32 by 51 pixels.
    const float scale = probe * (size * std::clamp(fill, 0.05f, 1.f)) / extent;
    stbtt_GetGlyphBitmapBox(&font->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0, gh = y1 - y0;
    std::vector<unsigned char> cover(static_cast<size_t>(std::max(gw, 1) * std::max(gh, 1)), 0);
    // A glyph without an outline, such as a space, has an empty box and leaves the picture
    // transparent.
    if (gw > 0 && gh > 0)
        stbtt_MakeGlyphBitmap(&font->info, cover.data(), gw, gh, gw, scale, scale, glyph);

    auto pic = std::make_shared<Picture>();
    pic->name = fmt::format("glyph-{:04X}", codepoint);
    pic->width = pic->height = size;
    pic->rgba.assign(static_cast<size_t>(size * size * 4), 0);
    const int ox = (size - gw) / 2, oy = (size - gh) / 2;
    auto byte = [](float f) {
        return static_cast<uint8_t>(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f);
    };
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) {
            const int px = ox + x, py = size - 1 - (oy + y);  // the bitmap runs top-down
            // Box edges are rounded to whole pixels, so a glyph at full fill may reach past the
            // square.
            if (px < 0 || py < 0 || px >= size || py >= size) continue;
            uint8_t* p = &pic->rgba[static_cast<size_t>((py * size + px) * 4)];
            p[0] = byte(color.r);
            p[1] = byte(color.g);
            p[2] = byte(color.b);
            p[3] = byte(color.a * cover[static_cast<size_t>(y * gw + x)] / 255.f);
        }
    return pic;
}

}  // namespace platform::ui
