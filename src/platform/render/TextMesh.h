#pragma once
// Text in the world (lock displays, labels): glyph quads of the shared font
// in the object's xy plane, readable from a camera looking along +z. A line
// is characterSize * fontSize / 10 world units tall (fontSize 0 counts as
// 10). Without a font nothing is drawn; the font reports its absence once.
#include <memory>
#include <string>

#include "platform/render/Font.h"
#include "platform/render/RendererComponent.h"

namespace platform {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

template <>
struct EnumNames<TextAnchor> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
    }
};
template <>
struct EnumNames<TextAlignment> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Left", 0}, {"Center", 1}, {"Right", 2}};
    }
};

class TextMesh : public RendererComponent {
    BREAKIN_COMPONENT(TextMesh)
public:
    std::string text;
    int fontSize = 0;
    float characterSize = 1;
    float lineSpacing = 1;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::White();

    static void Fields(FieldTable<TextMesh>& t) {
        BaseFields(t);
        t.Add("text", &TextMesh::text);
        t.Add("fontSize", &TextMesh::fontSize);
        t.Add("characterSize", &TextMesh::characterSize);
        t.Add("lineSpacing", &TextMesh::lineSpacing);
        t.Add("anchor", &TextMesh::anchor);
        t.Add("alignment", &TextMesh::alignment);
        t.Add("color", &TextMesh::color);
    }

    // The font used; the shared default unless set.
    void SetFont(std::shared_ptr<Font> f) { font_ = std::move(f); }
    std::shared_ptr<Font> font() const { return font_ ? font_ : Font::Default(); }

    // Size of the text block in local units.
    Vec2 LocalSize() const;

    Bounds bounds() const override;
    void BuildGeometry(const ViewInfo& view, DynamicGeometry& out) const override;
    PicturePtr drawTexture() const override;
    ShaderKind defaultShader() const override { return ShaderKind::Text; }

private:
    float UnitsPerPixel(const Font& f) const;
    std::shared_ptr<Font> font_;
};

}  // namespace platform
