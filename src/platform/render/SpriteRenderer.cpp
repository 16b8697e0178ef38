#include "platform/render/SpriteRenderer.h"

#include "platform/core/GameObject.h"

BREAKIN_REGISTER_COMPONENT(platform::SpriteRenderer)

namespace platform {

// A sprite cut from an atlas is the size of its own part, not the atlas's.
Vec2 SpriteRenderer::size() const {
    if (!sprite || !sprite->picture) return {0, 0};
    return Vec2(sprite->pixelWidth(), sprite->pixelHeight()) / sprite->pixelsPerUnit;
}

void SpriteRenderer::Corners(Vec3 out[4]) const {
    const Vec2 s = size();
    const float x0 = -sprite->pivotX * s.x, y0 = -sprite->pivotY * s.y;
    const Mat4& m = transform().localToWorldMatrix();
    const Vec2 c[4] = {{x0, y0}, {x0 + s.x, y0}, {x0 + s.x, y0 + s.y}, {x0, y0 + s.y}};
    for (int i = 0; i < 4; ++i)
        out[i] = Vec3(m * Vec4(c[i], 0, 1));
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite || !sprite->picture) return {transform().position(), Vec3(0)};
    Vec3 c[4];
    Corners(c);
    Bounds b{c[0], Vec3(0)};
    for (const Vec3& p : c)
        b.Encapsulate(p);
    return b;
}

void SpriteRenderer::BuildGeometry(const ViewInfo&, DynamicGeometry& out) const {
    if (!sprite || !sprite->picture) return;
    Vec3 c[4];
    Corners(c);
    // Only its part of the picture (the whole picture when it has one).
    const Rect& r = sprite->uvRect;
    Vec2 uv0(r.x, r.y), uv1(r.x + r.width, r.y + r.height);
    if (flipX) std::swap(uv0.x, uv1.x);
    if (flipY) std::swap(uv0.y, uv1.y);
    out.AddQuad(c[0], c[1], c[2], c[3], color, uv0, uv1);
}

}  // namespace platform
