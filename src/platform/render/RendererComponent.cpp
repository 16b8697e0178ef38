/*
 * Keeps the draw state common to drawable components and packs quads into per-frame geometry. A
 * component is listed in RenderWorld by OnEnable and taken out by OnDisable, and changes to its
 * material or shadow flags reach OnDrawStateChanged only while it is active and enabled. The flag
 * ownsMaterial_ links the two material paths: material() replaces a shared material with a private
 * copy, and SetSharedMaterial gives that copy up.
 */
#include "platform/render/RendererComponent.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void DynamicVertex::SetColor(const Color& c) {
    const auto b = [](float f) {
        // Adding 0.5 rounds to nearest, as the cast truncates: 0.5 gives 127.5 + 0.5 = 128, and 1
        // gives 255.5, cut to 255.
        return static_cast<uint8_t>(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f);
    };
    r = b(c.r);
    g = b(c.g);
    // The lambda hides the member b, hence this->.
    this->b = b(c.b);
    a = b(c.a);
}

void DynamicGeometry::AddQuad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3,
                              const Color& c, Vec2 uv0, Vec2 uv1) {
    // Taken before the pushes, so the indices count from this quad's first vertex: with 4 vertices
    // present they are 4, 5, 6 and 4, 6, 7.
    const auto base = static_cast<uint32_t>(vertices.size());
    DynamicVertex v;
    v.SetColor(c);
    v.position = p0;
    v.uv = uv0;
    vertices.push_back(v);
    v.position = p1;
    v.uv = {uv1.x, uv0.y};
    vertices.push_back(v);
    v.position = p2;
    v.uv = uv1;
    vertices.push_back(v);
    v.position = p3;
    v.uv = {uv0.x, uv1.y};
    vertices.push_back(v);
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void RendererComponent::SetSharedMaterial(MaterialPtr m) {
    // Handing back the current private copy stops here, so it stays owned and material() does not
    // copy it again.
    if (m == material_) return;
    material_ = std::move(m);
    ownsMaterial_ = false;
    if (isActiveAndEnabled()) OnDrawStateChanged();
}

const MaterialPtr& RendererComponent::material() {
    if (!ownsMaterial_) {
        const MaterialPtr& src = material_ ? material_ : DefaultMaterial(defaultShader());
        auto copy = std::make_shared<Material>(*src);
        copy->SetName(src->name() + " (Instance)");
        material_ = std::move(copy);
        ownsMaterial_ = true;
        if (isActiveAndEnabled()) OnDrawStateChanged();
    }
    return material_;
}

void RendererComponent::SetShadowCastingMode(ShadowCastingMode m) {
    if (m == shadowCasting_) return;
    shadowCasting_ = m;
    if (isActiveAndEnabled()) OnDrawStateChanged();
}

void RendererComponent::SetReceiveShadows(bool on) {
    if (on == receiveShadows_) return;
    receiveShadows_ = on;
    if (isActiveAndEnabled()) OnDrawStateChanged();
}

bool RendererComponent::isVisible() const {
    return isActiveAndEnabled() && RenderWorld::Get().VisibleToAnyCamera(bounds());
}

const Material& RendererComponent::drawMaterial() const {
    return material_ ? *material_ : *DefaultMaterial(defaultShader());
}

const MaterialPtr& RendererComponent::DefaultMaterial(ShaderKind kind) {
    // Indexed by the enum's value, so the entries must stay in ShaderKind's order.
    static const MaterialPtr mats[] = {
        Material::Create("Default-Lit", ShaderKind::Lit, Color(0.8f, 0.8f, 0.8f)),
        Material::Create("Default-Unlit", ShaderKind::Unlit),
        Material::Create("Default-Particle", ShaderKind::Particle),
        Material::Create("Default-Sprite", ShaderKind::Sprite),
        Material::Create("Default-Line", ShaderKind::Line),
        Material::Create("Default-Text", ShaderKind::Text),
    };
    return mats[static_cast<int>(kind)];
}

void RendererComponent::OnEnable() {
    RenderWorld::Get().AddDrawable(this);
}
void RendererComponent::OnDisable() {
    RenderWorld::Get().RemoveDrawable(this);
}

}  // namespace platform
