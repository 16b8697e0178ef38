/*
 * Turns a string into textured quads in its rectangle. FindFont supplies a shared font, BreakLines
 * cuts the string into byte ranges with their widths, and Populate picks a size, places the lines
 * and emits the glyph quads. Populate keeps its last mesh together with the inputs that made it,
 * and copies that mesh out while the inputs stay equal.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/Font.h"
#include "platform/ui/RectTransform.h"

BREAKIN_REGISTER_COMPONENT(platform::ui::Text)

namespace platform::ui {

namespace {

bool Blank(uint32_t cp) {
    return cp == ' ' || cp == '\t';
}

// Font metrics are in units of the font's pixelHeight, so size / pixelHeight converts them: a line
// height of 40 at pixelHeight 32 is 20 at size 16, before spacing.
float LineHeightAt(const Font& f, float size, float spacing) {
    return f.lineHeight() * size / f.pixelHeight() * spacing;
}

}  // namespace

// The cache lives as long as the program and is keyed by the name as written. A failed lookup
// stores the default font under that name, so the disk is searched and the error logged once per
// name, not at each draw.
std::shared_ptr<Font> Text::FindFont(const std::string& name) {
    if (name.empty()) return Font::Default();
    static std::unordered_map<std::string, std::shared_ptr<Font>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Font> font;
    namespace fs = std::filesystem;
    // With an error code, a missing font folder gives an empty listing instead of an exception.
    std::error_code ec;
    // A slash anywhere, or a ".ttf" ending with something before it, makes the name a path that is
    // used as it stands. Other names go through the folder search, where the first match wins.
    const bool isPath = name.find('/') != std::string::npos ||
                        (name.size() > 4 && name.compare(name.size() - 4, 4, ".ttf") == 0);
    std::string path;
    if (isPath) {
        path = name;
    } else {
        // The game's own folder first, then the system's font packages
        // (one folder per family: dejavu, comfortaa, ...).
        std::vector<std::string> dirs = {"assets/fonts", "/usr/share/fonts/truetype/dejavu"};
        for (const auto& e : fs::directory_iterator("/usr/share/fonts/truetype", ec))
            if (e.is_directory(ec)) dirs.push_back(e.path().string());
        for (const std::string& dir : dirs) {
            std::string p = dir + "/" + name + ".ttf";
            if (fs::exists(p, ec)) {
                path = p;
                break;
            }
        }
    }
    if (!path.empty()) font = Font::Load(path);  // logs its own error
    if (!font) {
        // A missing display font costs the look, not the words.
        Log::Error("Font: no font named \"" + name + "\"; drawing with the default font");
        font = Font::Default();
    }
    cache[name] = font;
    return font;
}

std::shared_ptr<Font> Text::ResolvedFont() const {
    return FindFont(font);
}

// Works in one pass per paragraph and remembers the last place it may break. An empty string gives
// one empty line and "a\n" gives two, so the caret-like last line still counts towards the height.
void Text::BreakLines(const Font& f, std::string_view s, float size, float maxWidth,
                      std::vector<TextLine>& out) {
    out.clear();
    const float scale = size / f.pixelHeight();
    auto emit = [&](size_t b, size_t e) {
        // Trailing blanks go before measuring, so centred and right-aligned lines are placed by
        // their visible part.
        while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
            --e;
        out.push_back({b, e, f.MeasureLine(s.substr(b, e - b), size)});
    };
    size_t pos = 0;
    for (;;) {
        const size_t nl = s.find('\n', pos);
        const size_t pend = nl == std::string_view::npos ? s.size() : nl;
        size_t lineStart = pos, lastBlank = std::string_view::npos, i = pos;
        float width = 0;
        uint32_t prev = 0;
        while (i < pend) {
            // NextCodepoint moves i past the whole character, so its first byte is kept here as a
            // possible break position.
            const size_t at = i;
            const uint32_t cp = Font::NextCodepoint(s, i);
            float adv = f.GetGlyph(cp).advance;
            if (prev) adv += f.Kerning(prev, cp);
            adv *= scale;
            // Blanks may hang over the edge without causing a wrap. Requiring at > lineStart puts
            // at least one character on a line, without which a glyph wider than maxWidth would
            // loop forever.
            if (maxWidth > 0 && !Blank(cp) && width + adv > maxWidth && at > lineStart) {
                if (lastBlank != std::string_view::npos && lastBlank > lineStart) {
                    emit(lineStart, lastBlank);
                    size_t next = lastBlank;
                    while (next < pend && (s[next] == ' ' || s[next] == '\t'))
                        ++next;
                    lineStart = next;
                } else {
                    emit(lineStart, at);  // one word wider than the line
                    lineStart = at;
                }
                // Goes back to the start of the new line and measures the carried-over characters
                // again, as their widths so far were summed for the old line.
                i = lineStart;
                width = 0;
                prev = 0;
                lastBlank = std::string_view::npos;
                continue;
            }
            // Records the first blank of a run, so the line ends there and the whole run is
            // skipped at the break.
            if (Blank(cp) && (at == 0 || !Blank(static_cast<unsigned char>(s[at - 1]))))
                lastBlank = at;
            width += adv;
            prev = cp;
        }
        emit(lineStart, pend);
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
}

float Text::preferredWidth() const {
    auto f = ResolvedFont();
    return f ? f->MeasureText(text, static_cast<float>(std::max(1, fontSize))).x : 0.f;
}

// Counts lines as BreakLines does without wrapping, so a trailing newline adds one line.
float Text::preferredHeight() const {
    auto f = ResolvedFont();
    if (!f) return 0;
    const size_t lines = std::count(text.begin(), text.end(), '\n') + 1;
    return static_cast<float>(lines) *
           LineHeightAt(*f, static_cast<float>(std::max(1, fontSize)), lineSpacing);
}

void Text::Populate(UiMesh& m) {
    const std::shared_ptr<Font> f = ResolvedFont();
    if (!f || text.empty()) return;
    const Rect r = rectTransform().rect();
    // Holds what the mesh is built from. A new field that changes the drawing must be added here
    // too, or the text keeps showing its old mesh. The tint is left out because BuildDrawList
    // applies it afterwards.
    Key k{text,
          font,
          fontSize,
          minSize,
          maxSize,
          lineSpacing,
          static_cast<int>(alignment),
          static_cast<int>(horizontalOverflow),
          static_cast<int>(verticalOverflow),
          bestFit,
          r,
          color,
          outlineColor,
          shadowColor,
          outlineWidth,
          shadowOffset};
    if (cached_ && k == key_) {
        m.vertices = cache_.vertices;
        m.indices = cache_.indices;
        m.picture = cache_.picture;
        return;
    }

    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    // BreakLines reads a width of 0 as "do not wrap", so an empty rectangle passes a tiny positive
    // width to keep wrapping on.
    const float wrapWidth = wrap ? std::max(r.width, 1e-4f) : 0.f;
    const float eps = 1e-3f;
    std::vector<TextLine> lines;
    int size = std::max(1, fontSize);
    if (bestFit) {
        // The largest size whose lines fit the rectangle both ways.
        auto fits = [&](int s) {
            BreakLines(*f, text, static_cast<float>(s), wrapWidth, lines);
            const float lh = LineHeightAt(*f, static_cast<float>(s), lineSpacing);
            if (lines.size() * lh > r.height + eps) return false;
            for (auto& l : lines)
                if (l.width > r.width + eps) return false;
            return true;
        };
        // Binary search that relies on larger sizes not fitting once a smaller one fails. From 10
        // to 40 it tries 25 first, then 33 if that fits or 17 if not. When nothing fits, the
        // minimum stays.
        int lo = std::max(1, minSize), hi = std::max(lo, maxSize);
        size = lo;
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            if (fits(mid)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    resolvedSize_ = size;
    const float fs = static_cast<float>(size);
    // Breaks again because the search leaves in lines the result of its last probe, which may not
    // be the chosen size.
    BreakLines(*f, text, fs, wrapWidth, lines);
    const float scale = fs / f->pixelHeight();
    const float lh = LineHeightAt(*f, fs, lineSpacing);
    if (verticalOverflow == VerticalWrapMode::Truncate && lh > 0) {
        // Counts whole lines: height 50 with lines of 20 keeps 2. The small allowance stops float
        // error from dropping a line that fits exactly.
        const size_t fit = static_cast<size_t>(std::floor((r.height + eps) / lh));
        if (lines.size() > fit) lines.resize(fit);
    }

    // Depends on the order of TextAnchor, three columns per row: LowerCenter is 7, so row 2 and
    // column 1.
    const int a = static_cast<int>(alignment);
    const int row = a / 3, col = a % 3;  // row 0 upper, col 0 left
    const float block = static_cast<float>(lines.size()) * lh;
    const float top = row == 0   ? r.yMax()
                      : row == 1 ? r.center().y + block * 0.5f
                                 : r.yMin() + block;
    const float bare = f->lineHeight() * scale;  // a line without the extra spacing
    m.picture = f->atlas();
    struct Quad {
        Rect r;
        Vec2 uv0, uv1;
    };
    std::vector<Quad> quads;
    for (size_t li = 0; li < lines.size(); ++li) {
        const TextLine& line = lines[li];
        // Y grows upwards, so lines go down by subtraction. Half of the extra spacing goes above
        // the line: with a bare height of 20 and a spaced one of 30, the first line starts 5
        // lower.
        const float baseline =
            top - static_cast<float>(li) * lh - (lh - bare) * 0.5f - f->ascent() * scale;
        float x = col == 0   ? r.xMin()
                  : col == 1 ? r.center().x - line.width * 0.5f
                             : r.xMax() - line.width;
        uint32_t prev = 0;
        for (size_t i = line.begin; i < line.end;) {
            const uint32_t cp = Font::NextCodepoint(text, i);
            if (prev) x += f->Kerning(prev, cp) * scale;
            const Glyph& g = f->GetGlyph(cp);
            // Glyphs without an area, such as a space, add no quad but still advance x below.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                const Rect q{x + g.x0 * scale, baseline + g.y0 * scale, (g.x1 - g.x0) * scale,
                             (g.y1 - g.y0) * scale};
                quads.push_back({q, {g.u0, g.v0}, {g.u1, g.v1}});
            }
            x += g.advance * scale;
            prev = cp;
        }
    }
    // Shadow first, then the outline as copies in eight directions, then the
    // glyphs: all from the one atlas, so the extras cost no draw call.
    auto emit = [&](Vec2 offset, const Color& c) {
        for (const Quad& q : quads)
            m.AddQuad(Rect{q.r.x + offset.x, q.r.y + offset.y, q.r.width, q.r.height}, q.uv0, q.uv1,
                      c);
    };
    if (shadowColor.a > 0 && shadowOffset != Vec2(0)) emit(shadowOffset, shadowColor);
    if (outlineColor.a > 0 && outlineWidth > 0) {
        // 0.7071 is about 1/√2, which keeps the diagonal copies as far out as the straight ones:
        // width 2 gives 1.414 on both axes.
        const float w = outlineWidth, d = outlineWidth * 0.7071f;
        for (Vec2 o : {Vec2(w, 0), Vec2(-w, 0), Vec2(0, w), Vec2(0, -w), Vec2(d, d), Vec2(-d, d),
                       Vec2(d, -d), Vec2(-d, -d)})
            emit(o, outlineColor);
    }
    emit(Vec2(0), color);
    key_ = std::move(k);
    // Stores the whole mesh, so m has to come in empty, as BuildDrawList hands it over. Anything
    // already in it would be replayed with the cached text.
    cache_ = m;
    cached_ = true;
}

}  // namespace platform::ui
