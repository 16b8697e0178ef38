#pragma once
// A TrueType text in its rectangle: aligned on nine anchors, wrapped at the
// rectangle's width or left to run over, cut to whole lines at its height or
// left to run over, and optionally sized to fit (best fit). "\n" breaks a
// line. Without its font file a text logs one error and draws nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"

namespace platform {
class Font;
}

namespace platform::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

}  // namespace platform::ui

template <>
struct platform::EnumNames<platform::ui::TextAnchor> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
    }
};
template <>
struct platform::EnumNames<platform::ui::HorizontalWrapMode> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"Wrap", 0}, {"Overflow", 1}}; }
};
template <>
struct platform::EnumNames<platform::ui::VerticalWrapMode> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Truncate", 0}, {"Overflow", 1}};
    }
};

namespace platform::ui {

struct TextLine {
    size_t begin = 0, end = 0;  // bytes of the text, trailing blanks excluded
    float width = 0;
};

class Text : public Graphic {
    BREAKIN_COMPONENT(Text)
public:
    std::string text;
    // A font file name under assets/fonts or the system's DejaVu folder
    // ("DejaVuSans-Bold"), or a path to a .ttf; empty: DejaVu Sans.
    std::string font;
    int fontSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    // An outline of this width (canvas units) around every glyph and a drop
    // shadow, so a label reads over any background; clear colours draw none.
    Color outlineColor = Color::Clear();
    float outlineWidth = 0;
    Color shadowColor = Color::Clear();
    Vec2 shadowOffset{0};

    static void Fields(FieldTable<Text>& t) {
        AddGraphicFields(t);
        t.Add("text", &Text::text)
            .Add("font", &Text::font)
            .Add("fontSize", &Text::fontSize)
            .Add("lineSpacing", &Text::lineSpacing)
            .Add("alignment", &Text::alignment)
            .Add("horizontalOverflow", &Text::horizontalOverflow)
            .Add("verticalOverflow", &Text::verticalOverflow)
            .Add("bestFit", &Text::bestFit)
            .Add("minSize", &Text::minSize)
            .Add("maxSize", &Text::maxSize)
            .Add("outlineColor", &Text::outlineColor)
            .Add("outlineWidth", &Text::outlineWidth)
            .Add("shadowColor", &Text::shadowColor)
            .Add("shadowOffset", &Text::shadowOffset);
    }

    void SetText(std::string s) { text = std::move(s); }

    // The font this text draws with; null when it cannot be loaded.
    std::shared_ptr<Font> ResolvedFont() const;
    // The size drawn last (best fit picks it), fontSize before any draw.
    int resolvedSize() const { return resolvedSize_ ? resolvedSize_ : fontSize; }
    // Unwrapped width of the widest line and height of all lines, at fontSize.
    float preferredWidth() const;
    float preferredHeight() const;

    void Populate(UiMesh& mesh) override;

    // Splits text into lines at "\n" and, with maxWidth > 0, wraps at blanks
    // (breaking inside a word only when it alone is too wide).
    static void BreakLines(const Font& font, std::string_view text, float size, float maxWidth,
                           std::vector<TextLine>& out);
    // Finds a font by name as the `font` field does; null (one error line per
    // name) when missing.
    static std::shared_ptr<Font> FindFont(const std::string& name);

private:
    struct Key {
        std::string text, font;
        int fontSize = 0, minSize = 0, maxSize = 0;
        float lineSpacing = 0;
        int alignment = 0, hwrap = 0, vwrap = 0;
        bool bestFit = false;
        Rect rect;
        Color color, outlineColor, shadowColor;
        float outlineWidth = 0;
        Vec2 shadowOffset{0};
        bool operator==(const Key&) const = default;
    };
    Key key_;
    bool cached_ = false;
    UiMesh cache_;
    int resolvedSize_ = 0;
};

}  // namespace platform::ui
