/*
 * Draws shapes, pictures and glyphs into straight-alpha pixels. Paint and Blit both end in Over,
 * which checks the bounds and blends one pixel, so callers may place things partly outside. Later
 * calls cover earlier ones.
 */
#include "platform/ui/PaintKit.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/ui/GlyphPicture.h"

namespace platform::ui::paint {

Color Hex(uint32_t rgb, float alpha) {
    // 0xFF8000 gives red 1, green about 0.5 and blue 0.
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, alpha};
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

PicturePtr Blank(int w, int h, const std::string& name) {
    auto p = std::make_shared<Picture>();
    p->name = name;
    p->width = w;
    p->height = h;
    p->rgba.assign(static_cast<size_t>(w * h * 4), 0);
    return p;
}

uint8_t Byte(float f) {
    // Adding a half rounds to nearest: 0.5 becomes 128.
    return static_cast<uint8_t>(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f);
}

void Over(Picture& p, int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height || c.a <= 0) return;
    uint8_t* d = &p.rgba[static_cast<size_t>((y * p.width + x) * 4)];
    const float da = d[3] / 255.f, sa = std::clamp(c.a, 0.f, 1.f);
    // Two half-transparent layers give 0.5 + 0.5 * 0.5 = 0.75.
    const float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    // Both colours are weighted by their alpha, and the division by the result turns the sum back
    // into a straight colour.
    auto ch = [&](int i, float s) { return (s * sa + d[i] / 255.f * da * (1 - sa)) / oa; };
    const float r = ch(0, c.r), g = ch(1, c.g), b = ch(2, c.b);
    d[0] = Byte(r);
    d[1] = Byte(g);
    d[2] = Byte(b);
    d[3] = Byte(oa);
}

void Paint(Picture& p, const std::function<float(Vec2)>& sdf,
           const std::function<Color(Vec2)>& colour) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const Vec2 c(x + 0.5f, y + 0.5f);
            // Measured at the pixel's centre: half a pixel inside is full cover, on the edge half,
            // and half a pixel outside none.
            const float cover = std::clamp(0.5f - sdf(c), 0.f, 1.f);
            if (cover <= 0) continue;
            Color k = colour(c);
            k.a *= cover;
            Over(p, x, y, k);
        }
}

void Blit(Picture& dst, const Picture& src, int ox, int oy, float alpha) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const uint8_t* s = &src.rgba[static_cast<size_t>((y * src.width + x) * 4)];
            Over(dst, ox + x, oy + y,
                 {s[0] / 255.f, s[1] / 255.f, s[2] / 255.f, s[3] / 255.f * alpha});
        }
}

float Disc(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}

float Segment(Vec2 q, Vec2 a, Vec2 b, float r) {
    const Vec2 ab = b - a;
    // The clamp holds the nearest point between the ends, which rounds the caps.
    const float t = std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
    return glm::length(q - (a + ab * t)) - r;
}

void PutGlyph(Picture& p, const std::string& font, uint32_t cp, float fill, Color c, Vec2 shift) {
    std::error_code ec;
    // Tested first so that a missing font is passed over without the error line that Render would
    // log. The error code keeps exists from throwing.
    if (!std::filesystem::exists(font, ec)) return;
    if (PicturePtr g = GlyphPicture::Render(font, cp, std::min(p.width, p.height), c, fill))
        Blit(p, *g, (p.width - g->width) / 2 + static_cast<int>(shift.x),
             (p.height - g->height) / 2 + static_cast<int>(shift.y));
}

}  // namespace platform::ui::paint
