/*
 * Checks how text is broken into lines, placed in its box, cut or shrunk to fit, and drawn with
 * outlines, shadows and fallback fonts. Expected widths are measured with the loaded font instead
 * of being written down. Most drawing checks go through one helper that rebuilds the shared draw
 * list and returns the bounds of its vertices; the tests then look at the list it leaves behind.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/render/Font.h"
#include "platform/ui/Text.h"

using namespace platform;
using namespace platform::ui;

class TextTest : public UiTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the canvas needs its engine. Skipping here also
        // skips the test's body, so the tests can use the font without checking it for null.
        UiTest::SetUp();
        font = Font::Default();
        if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
        canvas = &MakeCanvas()->gameObject();
    }
    float W(std::string_view s) const { return font->MeasureLine(s, kSize); }
    Text* MakeText(const std::string& s, Rect r) {
        // The box is given by its lower-left corner, but the default pivot is the middle, so half
        // the size is added.
        auto* rt = MakeRect("Text", canvas, {0, 0}, {0, 0}, {r.x + r.width / 2, r.y + r.height / 2},
                            {r.width, r.height});
        auto* t = rt->gameObject().AddComponent<Text>();
        t->text = s;
        t->fontSize = static_cast<int>(kSize);
        return t;
    }
    // The bounds cover everything on screen, not just one text. With nothing drawn, the starting
    // values remain and the width comes out negative.
    Rect Drawn() {
        UI::BuildDrawList(list);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& v : list.vertices) {
            x0 = std::min(x0, v.x);
            y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    static constexpr float kSize = 20;
    std::shared_ptr<Font> font;
    GameObject* canvas = nullptr;
    DrawList2D list;
};

TEST_F(TextTest, LinesBreakAtBlanksAndNewLines) {
    struct Case {
        const char* name;
        std::string text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    // A width of 0 turns wrapping off. The small additions to measured widths keep rounding from
    // pushing out a word that just fits, while staying too small to let another letter in. Even at
    // width 1 each line takes one letter, so breaking always moves forward.
    const std::vector<Case> cases = {
        {"no wrapping", "ab\ncd", 0, {"ab", "cd"}},
        {"at the last blank that fits", "aaa bbb ccc", W("aaa bbb") + 0.5f, {"aaa bbb", "ccc"}},
        {"blank runs vanish at the break", "aaa   aaa", W("aaa") + 0.5f, {"aaa", "aaa"}},
        {"a word too long for a line", "abcdefgh", W("abcd") + 0.1f, {"abcd", "efgh"}},
        {"trailing blanks trimmed", "ab  ", 0, {"ab"}},
        {"empty", "", 0, {""}},
        {"only a line break", "\n", 0, {"", ""}},
        {"multi-byte letters",
         "\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9",
         W("\xC3\xA9t\xC3\xA9") + 1,
         {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}},
        {"narrower than a letter", "abc", 1, {"a", "b", "c"}},
        {"wrapping inside paragraphs", "aa bb\ncc", W("aa") + 1, {"aa", "bb", "cc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TextLine> lines;
        Text::BreakLines(*font, c.text, kSize, c.maxWidth, lines);
        std::vector<std::string> got;
        for (auto& l : lines) {
            // A line is a pair of byte offsets into the text, so a break inside a multi-byte
            // letter would show up here as a mismatch.
            got.push_back(c.text.substr(l.begin, l.end - l.begin));
            // The stored width must be that of the trimmed line, without the blanks dropped at the
            // break.
            EXPECT_NEAR(l.width, W(got.back()), 1e-3f);
        }
        EXPECT_EQ(got, c.lines);
    }
}

TEST_F(TextTest, AlignmentPlacesTheBlock) {
    const Rect box{100, 100, 300, 200};
    Text* t = MakeText("Hi", box);
    // Font metrics are given at the font's own pixel height, so they are scaled to the text size.
    const float lh = font->lineHeight() * kSize / font->pixelHeight();
    for (int a = 0; a < 9; ++a) {
        SCOPED_TRACE(a);
        t->alignment = static_cast<TextAnchor>(a);
        const Rect d = Drawn();
        ASSERT_GT(d.width, 0);
        // The nine anchors run row by row from the top, left to right: 5 is row 1, column 2, the
        // middle right. Only the edge or centre that the anchor fixes is compared.
        const int row = a / 3, col = a % 3;
        const float x = col == 0   ? d.x - box.x
                        : col == 1 ? d.center().x - box.center().x
                                   : d.xMax() - box.xMax();
        EXPECT_NEAR(x, 0, 3);
        const float y = row == 0   ? d.yMax() - box.yMax()
                        : row == 1 ? d.center().y - box.center().y
                                   : d.y - box.y;
        // Looser than the horizontal check, because a line's height includes room above and below
        // the letters.
        EXPECT_NEAR(y, 0, lh * 0.4f);
        EXPECT_TRUE(d.x >= box.x - 1 && d.xMax() <= box.xMax() + 1);
        EXPECT_TRUE(d.y >= box.y - 1 && d.yMax() <= box.yMax() + 1);
    }
    for (auto& v : list.vertices) {
        EXPECT_TRUE(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1);
    }
    EXPECT_EQ(list.commands[0].picture, font->atlas());
}

TEST_F(TextTest, OverflowTruncateAndBestFit) {
    const float lh = font->lineHeight() * kSize / font->pixelHeight();
    // Two and a half lines high: the third line would need 3 * lh. Each letter is a quad of four
    // vertices, so two lines give 8 and all four give 16.
    Text* t = MakeText("a\nb\nc\nd", {0, 0, 200, lh * 2.5f});
    Drawn();
    EXPECT_EQ(list.vertices.size(), 8u);  // two whole lines fit
    t->verticalOverflow = VerticalWrapMode::Overflow;
    Drawn();
    EXPECT_EQ(list.vertices.size(), 16u);

    // Best fit: the largest size whose wrapped lines fit.
    engine().DestroyImmediate(&t->gameObject());
    // The first text is destroyed beforehand, as its vertices would otherwise count in the bounds
    // below.
    Text* fit = MakeText("The quick brown fox jumps over the lazy dog", {0, 300, 150, 80});
    fit->bestFit = true;
    fit->minSize = 6;
    fit->maxSize = 60;
    Drawn();
    const int s = fit->resolvedSize();
    // Strictly between the limits, so the size was found by fitting and not by clamping, and s + 1
    // is still an allowed size.
    ASSERT_GT(s, 6);
    ASSERT_LT(s, 60);
    // Works out the fit independently: line count times scaled line height against the box's 80,
    // with a little room for rounding.
    auto fits = [&](int size) {
        std::vector<TextLine> lines;
        Text::BreakLines(*font, fit->text, static_cast<float>(size), 150, lines);
        return lines.size() * font->lineHeight() * size / font->pixelHeight() <= 80.001f;
    };
    EXPECT_TRUE(fits(s));
    EXPECT_FALSE(fits(s + 1));
    const Rect d = Drawn();
    EXPECT_GE(d.y, 300 - 1);
    EXPECT_LE(d.yMax(), 380 + 1);
}

TEST_F(TextTest, MissingFontLogsOnceAndDrawsWithTheDefault) {
    Text* t = MakeText("hello", {0, 0, 200, 50});
    t->font = "NoSuchFontAnywhere";
    Drawn();
    Drawn();
    ASSERT_FALSE(list.Empty()) << "the words must still show";
    EXPECT_EQ(list.commands[0].picture, platform::Font::Default()->atlas());
    // Two draws, one message: the failed lookup must not be reported again every frame.
    EXPECT_EQ(log.Count("NoSuchFontAnywhere"), 1);
    EXPECT_GT(t->preferredWidth(), 0);

    t->font = "DejaVuSans-Bold";  // a font by name from the system folder
    Drawn();
    EXPECT_FALSE(list.Empty());
    EXPECT_NE(list.commands[0].picture, font->atlas());
}

TEST_F(TextTest, OutlineAndShadowAddGlyphCopiesButNoDrawCall) {
    Text* t = MakeText("Hi", {0, 0, 200, 50});
    Drawn();
    const size_t plain = list.indices.size();
    ASSERT_GT(plain, 0u);
    t->outlineColor = platform::Color(0, 0, 0, 1);
    t->outlineWidth = 2;
    t->shadowColor = platform::Color(0, 0, 0, 0.5f);
    t->shadowOffset = {0, -3};
    Drawn();
    // Shadow, eight outline copies and the glyphs: ten times the triangles...
    EXPECT_EQ(list.indices.size(), plain * 10);
    // ...in the one call of the font's atlas, the glyphs drawn last, on top.
    EXPECT_EQ(list.commands.size(), 1u);
    // The outline and shadow are black, so a red value of 255 can only come from the glyphs
    // themselves. The first vertex belongs to the shadow, whose alpha of 0.5 * 255 = 127.5 rounds
    // to 128.
    EXPECT_EQ(list.vertices.back().r, 255);
    EXPECT_EQ(list.vertices.front().a, 128);
}
