/*
 * Lays text out as one textured quad per visible glyph in the object's local xy plane, then moves
 * the corners to world space. Font metrics are in pixels, and UnitsPerPixel gives the factor that
 * turns them into local units. LocalSize measures the whole block; bounds and BuildGeometry each
 * place that block by the anchor, so their anchor arithmetic must change together or the box no
 * longer surrounds the glyphs.
 */
#include "platform/render/TextMesh.h"

#include <vector>

#include "platform/core/GameObject.h"

BREAKIN_REGISTER_COMPONENT(platform::TextMesh)

namespace platform {

namespace {
// The result holds at least one line, even for empty text, so size() - 1 in LocalSize cannot wrap;
// "a\n" gives "a" and an empty line. The views point into the caller's string, which must outlive
// them.
std::vector<std::string_view> Lines(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t nl = s.find('\n', start);
        out.push_back(s.substr(start, nl == std::string_view::npos ? nl : nl - start));
        if (nl == std::string_view::npos) return out;
        start = nl + 1;
    }
}
}  // namespace

float TextMesh::UnitsPerPixel(const Font& f) const {
    const float size = fontSize > 0 ? static_cast<float>(fontSize) : 10.f;
    // With characterSize 1, fontSize 20 and a line height of 40 pixels this is 2 / 40 = 0.05, so a
    // line is 2 units tall.
    return characterSize * size / 10.f / f.lineHeight();
}

Vec2 TextMesh::LocalSize() const {
    auto f = font();
    if (!f || text.empty()) return {0, 0};
    const float k = UnitsPerPixel(*f);
    float widest = 0;
    const auto lines = Lines(text);
    for (std::string_view l : lines)
        widest = std::max(widest, f->MeasureLine(l, f->pixelHeight()));
    const float lineH = f->lineHeight() * lineSpacing;
    // Spacing applies between lines, not after the last: three lines of 40 pixels at spacing 1.5
    // take 40 + 2 * 60 = 160 pixels.
    return {widest * k, (f->lineHeight() + lineH * static_cast<float>(lines.size() - 1)) * k};
}

Bounds TextMesh::bounds() const {
    const Vec2 size = LocalSize();
    const int a = static_cast<int>(anchor);
    // The anchor's value is row * 3 + column, rows counted from the top. LowerRight (8) gives ax 1
    // and ay 0, so the block's centre lies at (-width / 2, +height / 2) from the pivot.
    const float ax = (a % 3) * 0.5f, ay = 1.f - (a / 3) * 0.5f;
    const Bounds local{{(0.5f - ax) * size.x, (0.5f - ay) * size.y, 0},
                       {size.x * 0.5f, size.y * 0.5f, 0.01f}};
    Bounds b;
    b.center = transform().TransformPoint(local.center);
    const Mat4& m = transform().localToWorldMatrix();
    // Summing absolute matrix entries gives the axis-aligned box around the turned one without
    // visiting its corners; after a quarter turn about z, the local width becomes the world
    // height.
    for (int i = 0; i < 3; ++i)
        b.extents[i] = std::abs(m[0][i]) * local.extents.x + std::abs(m[1][i]) * local.extents.y +
                       std::abs(m[2][i]) * local.extents.z;
    return b;
}

PicturePtr TextMesh::drawTexture() const {
    auto f = font();
    return f ? f->atlas() : nullptr;
}

void TextMesh::BuildGeometry(const ViewInfo&, DynamicGeometry& out) const {
    auto f = font();
    if (!f || text.empty()) return;
    const float k = UnitsPerPixel(*f);
    const Vec2 size = LocalSize();
    const int a = static_cast<int>(anchor);
    // Top-left of the block relative to the pivot.
    const float left = -(a % 3) * 0.5f * size.x;
    const float top = (a / 3) * 0.5f * size.y;
    const Mat4& m = transform().localToWorldMatrix();
    const auto world = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
    float baseline = top - f->ascent() * k;
    for (std::string_view line : Lines(text)) {
        const float w = f->MeasureLine(line, f->pixelHeight()) * k;
        float x = left;
        if (alignment == TextAlignment::Center) x += (size.x - w) * 0.5f;
        if (alignment == TextAlignment::Right) x += size.x - w;
        uint32_t prev = 0;
        // NextCodepoint moves i past the bytes it reads, so the loop has no step of its own.
        for (size_t i = 0; i < line.size();) {
            const uint32_t cp = Font::NextCodepoint(line, i);
            if (prev) x += f->Kerning(prev, cp) * k;
            prev = cp;
            const Glyph& g = f->GetGlyph(cp);
            // A glyph without area, such as a space, adds no quad but still advances x.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                const float x0 = x + g.x0 * k, x1 = x + g.x1 * k;
                const float y0 = baseline + g.y0 * k, y1 = baseline + g.y1 * k;
                out.AddQuad(world(x0, y0), world(x1, y0), world(x1, y1), world(x0, y1), color,
                            {g.u0, g.v0}, {g.u1, g.v1});
            }
            x += g.advance * k;
        }
        baseline -= f->lineHeight() * lineSpacing * k;
    }
}

}  // namespace platform
