/*
 * Keeps a material as named numbers, colours and keywords, and derives from them the RenderState
 * used for drawing. The setters here call Changed, which raises the version and invalidates the
 * cached state; state() rebuilds it on the next call. SetShader writes the blend numbers itself,
 * so custom blend values have to be set after it.
 */
#include "platform/render/Material.h"

#include <cmath>

#include "platform/render/Assets.h"

namespace platform {

namespace {
bool Transparent(ShaderKind s) {
    return s != ShaderKind::Lit && s != ShaderKind::Unlit;
}

// Numbers outside 0 to 10 match no BlendFactor: a "_SrcBlend" of 11 falls back to One.
BlendFactor ToFactor(int v, BlendFactor fallback) {
    return v >= 0 && v <= 10 ? static_cast<BlendFactor>(v) : fallback;
}
}  // namespace

Material::Material(std::string name, ShaderKind shader) : name_(std::move(name)), shader_(shader) {
    SetShader(shader);
    numbers_["_Cutoff"] = 0.5f;
    numbers_["_Glossiness"] = 0.5f;
}

std::shared_ptr<Material> Material::Create(std::string name, ShaderKind shader, Color color) {
    auto m = std::make_shared<Material>(std::move(name), shader);
    m->SetColor(color);
    return m;
}

std::shared_ptr<Material> Material::FindAsset(const std::string& name) {
    return Assets::FindMaterial(name);
}

void Material::SetShader(ShaderKind s) {
    shader_ = s;
    const bool t = Transparent(s);
    // Lit and unlit get One, Zero with depth writes; other kinds get SrcAlpha, OneMinusSrcAlpha
    // without them.
    numbers_["_SrcBlend"] = t ? 5.f : 1.f;
    numbers_["_DstBlend"] = t ? 10.f : 0.f;
    numbers_["_ZWrite"] = t ? 0.f : 1.f;
    Changed();
}

void Material::SetColor(const std::string& name, const Color& c) {
    colors_[name] = c;
    Changed();
}

Color Material::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    if (it != colors_.end()) return it->second;
    return name == "_EmissionColor" ? Color::Black() : Color::White();
}

void Material::SetInt(const std::string& name, int v) {
    numbers_[name] = static_cast<float>(v);
    Changed();
}

int Material::GetInt(const std::string& name) const {
    auto it = numbers_.find(name);
    // Numbers are stored as floats, so this rounds to the nearest: 4.9999 reads as 5, where a
    // plain cast would give 4.
    return it == numbers_.end() ? 0 : static_cast<int>(std::lround(it->second));
}

void Material::SetFloat(const std::string& name, float v) {
    numbers_[name] = v;
    Changed();
}

float Material::GetFloat(const std::string& name) const {
    auto it = numbers_.find(name);
    return it == numbers_.end() ? 0.f : it->second;
}

bool Material::HasProperty(const std::string& name) const {
    // "_Color" and "_MainTex" count as present even when they were never set.
    return numbers_.count(name) || colors_.count(name) || name == "_Color" || name == "_MainTex";
}

void Material::EnableKeyword(const std::string& k) {
    // insert reports whether the keyword was new, so enabling it twice does not raise the version.
    if (keywords_.insert(k).second) Changed();
}

void Material::DisableKeyword(const std::string& k) {
    if (keywords_.erase(k)) Changed();
}

void Material::SetRenderQueue(int q) {
    // Any negative value is stored as -1, the mark that renderQueue() tests for.
    renderQueue_ = q < 0 ? -1 : q;
    Changed();
}

int Material::renderQueue() const {
    if (renderQueue_ >= 0) return renderQueue_;
    return Transparent(shader_) ? 3000 : 2000;
}

void Material::SetMainTexture(PicturePtr p) {
    mainTexture_ = std::move(p);
    Changed();
}

const RenderState& Material::state() const {
    // Callers get a reference to the cached member, so its contents can change when state() is
    // called after a later property change.
    if (stateValid_) return state_;
    RenderState s;
    s.src = ToFactor(GetInt("_SrcBlend"), BlendFactor::One);
    s.dst = ToFactor(GetInt("_DstBlend"), BlendFactor::Zero);
    s.zWrite = GetInt("_ZWrite") != 0;
    s.alphaTest = IsKeywordEnabled("_ALPHATEST_ON");
    s.premultiply = IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
    s.cutoff = HasProperty("_Cutoff") ? GetFloat("_Cutoff") : 0.5f;
    s.queue = renderQueue();
    state_ = s;
    stateValid_ = true;
    return state_;
}

}  // namespace platform
