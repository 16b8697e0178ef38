#pragma once
// Materials: a shader kind plus named properties, shared by pointer between
// renderers. Copying a material makes an independent instance.
//
// The renderer reads its state from the properties, so game code can switch
// render modes by property as it would with a standard lit shader:
//   "_SrcBlend", "_DstBlend"  blend factors by number (0 zero, 1 one,
//                             2 dst colour, 3 src colour, 4 1-dst colour,
//                             5 src alpha, 6 1-src colour, 7 dst alpha,
//                             8 1-dst alpha, 9 src alpha saturate,
//                             10 1-src alpha)
//   "_ZWrite"                 1 writes depth, 0 does not
//   "_ALPHATEST_ON"           discard below "_Cutoff" (0.5)
//   "_ALPHAPREMULTIPLY_ON"    colour multiplied by alpha before blending
//   renderQueue               -1 = the shader's own (2000 for lit and unlit,
//                             3000 for particles, sprites and lines);
//                             2450 and up draws after the opaque queue,
//                             3000 and up is sorted back to front
//   "_Color"                  main colour (sRGB), "_EmissionColor" glow,
//   "_Glossiness"             smoothness 0-1 of lit highlights
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Picture.h"

namespace platform {

enum class ShaderKind {
    Lit,       // lit, shadowed
    Unlit,     // flat colour * picture
    Particle,  // vertex colour * picture, soft round dot without a picture
    Sprite,    // vertex colour * picture
    Line,      // vertex colour, no picture
    Text       // vertex colour * atlas alpha
};

enum class BlendFactor : int {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10
};

// What the renderer does with a material, derived from its properties.
struct RenderState {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::Zero;
    bool zWrite = true;
    bool alphaTest = false;
    bool premultiply = false;
    float cutoff = 0.5f;
    int queue = 2000;
    bool blends() const { return !(src == BlendFactor::One && dst == BlendFactor::Zero); }
    bool sorted() const { return queue >= 3000; }  // back to front
    bool operator==(const RenderState&) const = default;
};

class Material {
public:
    explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::Lit);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    static std::shared_ptr<Material> Create(std::string name, ShaderKind shader = ShaderKind::Lit,
                                            Color color = Color::White());

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& AssetName() const { return name_; }
    static std::shared_ptr<Material> FindAsset(const std::string& name);

    ShaderKind shader() const { return shader_; }
    // Also resets the blend properties to the shader's defaults.
    void SetShader(ShaderKind s);

    // ---- colours ("_Color", "_EmissionColor", or any name) ----
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    void SetColor(const std::string& name, const Color& c);
    Color GetColor(const std::string& name) const;  // white when unset ("_EmissionColor": black)
    bool HasColor(const std::string& name) const { return colors_.count(name) != 0; }

    // ---- numbers ----
    void SetInt(const std::string& name, int v);
    int GetInt(const std::string& name) const;  // 0 when unset
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;  // 0 when unset (ints read as floats)
    bool HasProperty(const std::string& name) const;

    // ---- keywords ----
    void EnableKeyword(const std::string& k);
    void DisableKeyword(const std::string& k);
    bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) != 0; }
    const std::set<std::string>& keywords() const { return keywords_; }

    // -1 stands for the shader's own queue; renderQueue() resolves it.
    void SetRenderQueue(int q);
    int renderQueue() const;
    int rawRenderQueue() const { return renderQueue_; }

    // ---- picture ----
    const PicturePtr& mainTexture() const { return mainTexture_; }
    void SetMainTexture(PicturePtr p);
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};

    // The state the renderer draws with, cached until a property changes.
    const RenderState& state() const;
    // Grows on every change; back ends compare it.
    uint64_t version() const { return version_; }

private:
    void Changed() {
        ++version_;
        stateValid_ = false;
    }
    std::string name_;
    ShaderKind shader_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> numbers_;
    std::set<std::string> keywords_;
    int renderQueue_ = -1;
    PicturePtr mainTexture_;
    uint64_t version_ = 1;
    mutable RenderState state_;
    mutable bool stateValid_ = false;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace platform
