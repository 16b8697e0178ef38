#pragma once
// Base of every component that draws: a shared material, shadow flags, world
// bounds and "visible to any camera". Mesh renderers are drawn in instanced
// batches; the others (lines, particles, sprites, 3D text) build camera-facing
// geometry each frame through BuildGeometry.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace platform {

enum class ShadowCastingMode { Off = 0, On = 1 };

template <>
struct EnumNames<ShadowCastingMode> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"Off", 0}, {"On", 1}}; }
};

// A vertex of per-frame geometry: position in world space, picture
// coordinates and a straight-alpha colour.
struct DynamicVertex {
    Vec3 position{0};
    Vec2 uv{0};
    uint8_t r = 255, g = 255, b = 255, a = 255;
    void SetColor(const Color& c);
};

struct DynamicGeometry {
    std::vector<DynamicVertex> vertices;
    std::vector<uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Appends a quad p0..p3 (counter-clockwise in uv: bottom-left, bottom-right,
    // top-right, top-left); drawn from both sides.
    void AddQuad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Color& c,
                 Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1});
};

// What a camera-facing drawable needs to know about the view.
struct ViewInfo {
    Vec3 position{0};
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    Vec3 forward{0, 0, 1};
    bool orthographic = false;
};

class RendererComponent : public Component {
public:
    // The material shared with other renderers; null draws with the default
    // material of the renderer's kind.
    const MaterialPtr& sharedMaterial() const { return material_; }
    void SetSharedMaterial(MaterialPtr m);
    // This renderer's own copy of its material, made on first use (later
    // changes to it touch no other renderer).
    const MaterialPtr& material();
    void SetMaterial(MaterialPtr m) { SetSharedMaterial(std::move(m)); }

    ShadowCastingMode shadowCastingMode() const { return shadowCasting_; }
    void SetShadowCastingMode(ShadowCastingMode m);
    bool receiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool on);
    int sortingOrder = 0;  // among sorted (transparent) drawables at equal queue

    // World-space box around what is drawn.
    virtual Bounds bounds() const = 0;
    // Enabled, active, and inside the view of a camera in the last rendered frame.
    bool isVisible() const;

    // ---- per-frame geometry (everything but mesh renderers) ----
    virtual bool drawsInBatches() const { return false; }
    // Appends this frame's triangles (world space) for the given view.
    virtual void BuildGeometry(const ViewInfo&, DynamicGeometry&) const {}
    // The shader used when no material is set.
    virtual ShaderKind defaultShader() const { return ShaderKind::Unlit; }
    const Material& drawMaterial() const;
    // A picture that replaces the material's (a font atlas, a sprite); null: none.
    virtual PicturePtr drawTexture() const { return nullptr; }

    static const MaterialPtr& DefaultMaterial(ShaderKind kind);

    void OnEnable() override;
    void OnDisable() override;

protected:
    template <class T>
    static void BaseFields(FieldTable<T>& t) {
        t.Add("material", &RendererComponent::material_);
        t.Add("shadowCastingMode", &RendererComponent::shadowCasting_);
        t.Add("receiveShadows", &RendererComponent::receiveShadows_);
        t.Add("sortingOrder", &RendererComponent::sortingOrder);
    }
    // Called when material or shadow flags change while enabled.
    virtual void OnDrawStateChanged() {}

    MaterialPtr material_;
    ShadowCastingMode shadowCasting_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;

private:
    bool ownsMaterial_ = false;
};

}  // namespace platform
