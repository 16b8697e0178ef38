#pragma once
// A picture on a quad in the world (2D props, icons over 3D scenes), facing
// a camera that looks along +z. Its size is the picture's pixels divided by
// the sprite's pixels per unit.
#include <memory>

#include "platform/render/Assets.h"
#include "platform/render/RendererComponent.h"

namespace platform {

class SpriteRenderer : public RendererComponent {
    BREAKIN_COMPONENT(SpriteRenderer)
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    static void Fields(FieldTable<SpriteRenderer>& t) {
        BaseFields(t);
        t.Add("sprite", &SpriteRenderer::sprite);
        t.Add("color", &SpriteRenderer::color);
        t.Add("flipX", &SpriteRenderer::flipX);
        t.Add("flipY", &SpriteRenderer::flipY);
    }

    Vec2 size() const;  // local units
    Bounds bounds() const override;
    void BuildGeometry(const ViewInfo& view, DynamicGeometry& out) const override;
    PicturePtr drawTexture() const override { return sprite ? sprite->picture : nullptr; }
    ShaderKind defaultShader() const override { return ShaderKind::Sprite; }

private:
    void Corners(Vec3 out[4]) const;
};

}  // namespace platform
