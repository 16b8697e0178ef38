/*
 * Tallies a file of JSON lines into per-level and per-feature counts, then draws them as a PNG and
 * prints them. Write drives the whole path: it reads the file, has Summarize reduce the lines to
 * one Summary, draws that on a Sheet and, once the picture is saved, sends the result of Text to
 * stdout. Summarize and Text work only on their arguments, so they can be called without a file or
 * a font. LevelOf, Sheet and the colours serve this file alone, and nothing is kept here between
 * calls.
 */
#include "services/FunnelReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/render/Font.h"
#include "platform/render/PictureIO.h"

namespace Common::Analytics {

namespace {

// One stray character rejects the whole name: "Level_12" builds 1, then 12, while "Level_1a" gives
// 0. "Level_0" gives 0 as well, which Summarize counts as a bad line.
int LevelOf(const std::string& p2) {
    // "Level_<n>"; anything else has no level.
    if (p2.rfind("Level_", 0) != 0 || p2.size() == 6) return 0;
    int n = 0;
    for (size_t i = 6; i < p2.size(); ++i) {
        // The size test comes before the multiplication, so n is at most 100000 there and the
        // result at most 1000009, well inside an int. Larger numbers count as no level.
        if (p2[i] < '0' || p2[i] > '9' || n > 100000) return 0;
        n = n * 10 + (p2[i] - '0');
    }
    return n;
}

// A picture to draw the report on: straight RGBA, y down while drawing,
// flipped to bottom-up rows when saved.
class Sheet {
public:
    Sheet(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4) {
        Fill(0, 0, w, h, {0.09f, 0.1f, 0.14f, 1});
    }
    // The loop bounds clip the rectangle to the sheet. A width or height of zero or less draws
    // nothing, which Write relies on for counts of zero.
    void Fill(int x, int y, int w, int h, platform::Color c) {
        for (int j = std::max(0, y); j < std::min(h_, y + h); ++j)
            for (int i = std::max(0, x); i < std::min(w_, x + w); ++i)
                Blend(i, j, c, 1);
    }
    // Draws UTF-8 text with its baseline at y and its pen starting at x. Glyph boxes are in the
    // font's baked pixels with y up, so k scales them to the wanted size: a font baked at 36 and
    // drawn at 18 has k = 0.5.
    void Text(const platform::Font& font, const std::string& s, float x, float y, float size,
              platform::Color c) {
        const float k = size / font.pixelHeight();
        const platform::Picture& atlas = *font.atlas();
        float pen = x;
        size_t i = 0;
        uint32_t prev = 0;
        while (i < s.size()) {
            // The call moves i past the character it reads; nothing else advances the loop.
            const uint32_t cp = platform::Font::NextCodepoint(s, i);
            // Kerning belongs to a pair, so it is added before the second glyph is placed; prev is
            // 0 only while there is no earlier character.
            if (prev) pen += font.Kerning(prev, cp) * k;
            prev = cp;
            const platform::Glyph& g = font.GetGlyph(cp);
            // The box is rounded outwards so that partly covered edge pixels are visited; the test
            // on u and v then drops those whose centre lies outside the glyph.
            const int x0 = static_cast<int>(std::floor(pen + g.x0 * k));
            const int x1 = static_cast<int>(std::ceil(pen + g.x1 * k));
            const int y0 = static_cast<int>(std::floor(y - g.y1 * k));  // top, y down
            const int y1 = static_cast<int>(std::ceil(y - g.y0 * k));
            for (int py = y0; py < y1; ++py)
                for (int px = x0; px < x1; ++px) {
                    const float u = (px + 0.5f - pen) / k;  // bake pixels from the pen
                    const float v = (y - (py + 0.5f)) / k;  // up from the baseline
                    if (u < g.x0 || u > g.x1 || v < g.y0 || v > g.y1) continue;
                    const float fu = g.u0 + (u - g.x0) / (g.x1 - g.x0) * (g.u1 - g.u0);
                    const float fv = g.v0 + (v - g.y0) / (g.y1 - g.y0) * (g.v1 - g.v0);
                    // Takes the nearest atlas pixel. The clamp matters at the far edge, where fu =
                    // 1 would index one past the last column.
                    const int ax =
                        std::clamp(static_cast<int>(fu * atlas.width), 0, atlas.width - 1);
                    const int ay =
                        std::clamp(static_cast<int>(fv * atlas.height), 0, atlas.height - 1);
                    // Only the atlas's alpha is used, as coverage; the colour comes from the
                    // caller.
                    const float a =
                        atlas.rgba[(static_cast<size_t>(ay) * atlas.width + ax) * 4 + 3] / 255.f;
                    if (a > 0) Blend(px, py, c, a);
                }
            pen += g.advance * k;
        }
    }
    bool Save(const std::string& path) const {
        std::vector<uint8_t> flipped(px_.size());
        const size_t row = static_cast<size_t>(w_) * 4;
        for (int j = 0; j < h_; ++j)
            std::copy_n(&px_[j * row], row, &flipped[(h_ - 1 - j) * row]);
        return platform::SavePng(path, flipped.data(), w_, h_);
    }

private:
    // Mixes the colour into the pixel by coverage times the colour's own alpha: a channel at 22
    // mixed half way towards 255 becomes 138. Alpha is set to 255, so the sheet stays opaque.
    // Positions off the sheet are ignored, which lets Text run over an edge.
    void Blend(int x, int y, platform::Color c, float a) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        const float t = std::clamp(a * c.a, 0.f, 1.f);
        p[0] = static_cast<uint8_t>(p[0] + (c.r * 255 - p[0]) * t);
        p[1] = static_cast<uint8_t>(p[1] + (c.g * 255 - p[1]) * t);
        p[2] = static_cast<uint8_t>(p[2] + (c.b * 255 - p[2]) * t);
        p[3] = 255;
    }
    int w_, h_;
    std::vector<uint8_t> px_;
};

const platform::Color kStart{0.35f, 0.6f, 1, 1}, kDone{0.35f, 0.85f, 0.45f, 1},
    kFail{1, 0.38f, 0.32f, 1}, kInk{0.92f, 0.93f, 0.96f, 1}, kDim{0.6f, 0.64f, 0.72f, 1},
    kGold{1, 0.82f, 0.3f, 1};

}  // namespace

// Each non-empty line adds one to either events or badLines, so the two add up to the number of
// non-empty lines.
FunnelReport::Summary FunnelReport::Summarize(const std::vector<std::string>& lines) {
    Summary s;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        // With exceptions switched off, a broken line yields a discarded value instead of ending
        // the whole count.
        nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_discarded() || !e.is_object() || !e.contains("kind") || !e["kind"].is_string()) {
            ++s.badLines;
            continue;
        }
        const std::string kind = e["kind"].get<std::string>();
        if (kind == "progression") {
            const int level = LevelOf(e.value("p2", std::string()));
            const std::string status = e.value("status", std::string());
            // This check stands before the map access below, since indexing creates the level's
            // entry and a bad line would otherwise add an empty row to the report.
            if (level <= 0 || (status != "start" && status != "complete" && status != "fail")) {
                ++s.badLines;
                continue;
            }
            LevelCounts& c = s.levels[level];
            (status == "start" ? c.starts : status == "complete" ? c.completions : c.failures)++;
        } else if (kind == "design") {
            const std::string name = e.value("event", std::string());
            const nlohmann::json fields = e.value("fields", nlohmann::json::object());
            if (name == "use_booster") {
                const auto b = fields.find("booster");
                // A use without a text "booster" field is still counted, under "?".
                ++s.boosters[b != fields.end() && b->is_string() ? b->get<std::string>() : "?"];
            } else if (name == "use_roulette") {
                ++s.wheelSpins;
            } else if (name == "get_roulette_reward") {
                ++s.wheelRewards;
            } else if (name == "ads_interstitial_watched") {
                ++s.interstitials;
            } else if (name == "ads_rewarded_watched") {
                ++s.rewarded;
            } else if (name == "use_x3_reward") {
                ++s.x3Pressed;
            } else if (name == "get_x3_reward") {
                ++s.x3Paid;
            } else if (name == "use_stop_cops") {
                ++s.bribes;
            } else if (name == "upgrade_tools") {
                const auto f = fields.find("for_ads");
                // Tool upgrades are counted here only if "for_ads" is the boolean true; the others
                // add to events alone, as do design events with names not listed here.
                if (f != fields.end() && f->is_boolean() && f->get<bool>()) ++s.toolAds;
            }
        } else if (kind != "business") {
            ++s.badLines;
            continue;
        }
        ++s.events;
    }
    return s;
}

// The column widths 5, 6, 11 and 8 match the heading's words. Levels come out in ascending order
// because the map is sorted by number.
std::string FunnelReport::Text(const Summary& s) {
    std::string out = "level  starts  completions  failures\n";
    for (auto& [level, c] : s.levels)
        out += fmt::format("{:>5}  {:>6}  {:>11}  {:>8}\n", level, c.starts, c.completions,
                           c.failures);
    for (auto& [b, n] : s.boosters)
        out += fmt::format("booster {}: {}\n", b, n);
    out += fmt::format("wheel: {} spins, {} rewards\n", s.wheelSpins, s.wheelRewards);
    out += fmt::format(
        "ads: {} interstitials, {} rewarded (x3 {} asked / {} paid, bribes {}, tool upgrades "
        "{})\n",
        s.interstitials, s.rewarded, s.x3Pressed, s.x3Paid, s.bribes, s.toolAds);
    out += fmt::format("{} events, {} lines left out\n", s.events, s.badLines);
    return out;
}

// `error` is set only when the result is false. A file that opens but holds no lines is no
// failure: it gives a picture with "no level events".
bool FunnelReport::Write(const std::string& dataDir, const std::string& png, std::string& error) {
    const std::string path = dataDir + "/analytics/stats.jsonl";
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read (no analytics events yet?)";
        return false;
    }
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    const Summary s = Summarize(lines);
    std::shared_ptr<platform::Font> font = platform::Font::Default();
    if (!font) {
        error = "no font to draw the report with";
        return false;
    }

    const int rowH = 34, top = 150;
    const int levelRows = std::max<int>(1, static_cast<int>(s.levels.size()));
    // The height grows with the number of levels: three need 150 + 3 * 34 + 330 = 582 pixels. The
    // 330 holds the lower section, so adding rows there means raising it.
    const int W = 900, H = top + levelRows * rowH + 330;
    Sheet sheet(W, H);
    const platform::Font& f = *font;
    sheet.Text(f, "Level funnel", 40, 60, 36, kGold);
    sheet.Text(f, fmt::format("{} events from {}", s.events, path), 40, 92, 16, kDim);
    // Legend.
    const std::pair<const char*, platform::Color> legend[] = {
        {"starts", kStart}, {"completions", kDone}, {"failures", kFail}};
    int lx = 40;
    for (auto& [name, c] : legend) {
        sheet.Fill(lx, 112, 18, 18, c);
        sheet.Text(f, name, lx + 26, 127, 18, kInk);
        lx += 190;
    }
    // One scale serves all levels, so bars can be compared between rows. Starting at 1 keeps the
    // divisor below from being zero.
    int maxCount = 1;
    for (auto& [level, c] : s.levels)
        maxCount = std::max({maxCount, c.starts, c.completions, c.failures});
    const int barX = 140, barW = W - barX - 120;
    int y = top;
    if (s.levels.empty()) sheet.Text(f, "no level events", barX, y + 22, 20, kDim);
    for (auto& [level, c] : s.levels) {
        sheet.Text(f, fmt::format("Level {}", level), 40, y + 22, 18, kInk);
        const int counts[] = {c.starts, c.completions, c.failures};
        const platform::Color colours[] = {kStart, kDone, kFail};
        for (int k = 0; k < 3; ++k) {
            // Multiplying first keeps the whole-number division exact enough: with barW = 640 and
            // a maximum of 40, a count of 10 gives 6400 / 40 = 160 pixels.
            const int w = counts[k] * barW / maxCount;
            // A count above zero gets at least 2 pixels, so 1 out of 1000 stays visible. The three
            // bars start 9 pixels apart and end at y + 29, inside the 34-pixel row.
            sheet.Fill(barX, y + 3 + k * 9, std::max(w, counts[k] ? 2 : 0), 8, colours[k]);
        }
        sheet.Text(f, fmt::format("{} / {} / {}", c.starts, c.completions, c.failures),
                   barX + barW + 12, y + 22, 16, kDim);
        y += rowH;
    }
    y += 40;
    sheet.Text(f, "Boosters, wheel and advertisements", 40, y, 28, kGold);
    y += 44;
    std::string boosters;
    // These three names are listed even when unused; any other key, such as "?", appears only in
    // the printed text.
    for (const char* b : {"c4", "laser", "timer"}) {
        auto it = s.boosters.find(b);
        boosters += fmt::format("{} {}    ", b, it == s.boosters.end() ? 0 : it->second);
    }
    const std::string rows[] = {
        "Boosters used:  " + boosters,
        fmt::format("Wheel:  {} spins, {} rewards paid", s.wheelSpins, s.wheelRewards),
        fmt::format("Interstitials watched:  {}", s.interstitials),
        fmt::format("Rewarded ads watched:  {}", s.rewarded),
        fmt::format("    X3 asked {} / paid {},  bribes {},  tool upgrades {}", s.x3Pressed,
                    s.x3Paid, s.bribes, s.toolAds),
    };
    for (const std::string& r : rows) {
        sheet.Text(f, r, 40, y, 20, kInk);
        y += 34;
    }
    if (s.badLines)
        sheet.Text(f, fmt::format("{} lines were not events and were left out", s.badLines), 40, y,
                   16, kFail);
    if (!sheet.Save(png)) {
        error = png + ": cannot be written";
        return false;
    }
    // Printed only after the picture is saved, so a failed run leaves stdout untouched.
    std::fputs(Text(s).c_str(), stdout);
    return true;
}

}  // namespace Common::Analytics
