/*
 * Paints the interface's pictures in code and packs them into one square atlas, from which each is
 * published as a sprite. Draw runs the small painters in a fixed order and returns named entries;
 * Register copies those onto the atlas, registers the sprites and records their names. The atlas
 * and the name list are shared state of this code, both empty until Register has run. Painters
 * measure y upwards, so a gradient's bottom colour lies at y 0. Shapes are given as signed
 * distances, negative inside, and later paints cover earlier ones.
 */
#include "ui/UiPictures.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/log/Log.h"
#include "platform/render/Assets.h"
#include "platform/ui/GlyphPicture.h"
#include "platform/ui/PaintKit.h"
#include "platform/ui/ProceduralPictures.h"

namespace Gameplay::GUI {

using platform::Color;
using platform::Picture;
using platform::PicturePtr;
using platform::Vec2;
using PP = platform::ui::ProceduralPictures;

namespace {

// The painting kit's brushes, used throughout.
using namespace platform::ui::paint;

constexpr int kAtlasSize = 1024;

// A picture waiting to be packed. The name here carries the "ui/" prefix, while picture->name
// stays bare.
struct Entry {
    std::string name;
    PicturePtr picture;
};

// Doubles as the mark that Register has done its work.
PicturePtr g_atlas;
std::vector<std::string> g_names;

// Signed distance to a rounded box: c is the centre, half the half-extents (not the full size) and
// r the corner radius.
float Box(Vec2 p, Vec2 c, Vec2 half, float r) {
    return PP::RoundedBoxDistance(p, c, half, r);
}

// A pictogram from the icon font, or nothing when it is missing.
PicturePtr Glyph(uint32_t cp, int size, Color c, float fill = 0.78f) {
    // Looked up once, on the first call; a font file that appears later is not noticed until the
    // program restarts.
    static const bool haveFont = std::filesystem::exists(UiPictures::kIconFont);
    if (!haveFont) return nullptr;
    return platform::ui::GlyphPicture::Render(UiPictures::kIconFont, cp, size, c, fill);
}

void PutGlyph(Picture& p, uint32_t cp, float fill, Color c, Vec2 shift = Vec2(0)) {
    // The full qualification is needed: ordinary lookup of the bare name would stop at this
    // wrapper, which hides the kit's function.
    platform::ui::paint::PutGlyph(p, UiPictures::kIconFont, cp, fill, c, shift);
}

// A glossy button: a vertical gradient, a darker lip at the bottom and a
// soft highlight across the top half.
PicturePtr Button(const std::string& name, Color top, Color bottom) {
    const int w = 128, h = 96;
    PicturePtr p = Blank(w, h, name);
    const Color lip = Mix(bottom, Color(0, 0, 0, 1), 0.35f);
    // The whole shape goes down in the lip colour first. It spans y 1 to 95, and the face painted
    // next leaves part of it uncovered.
    Paint(
        *p,
        [&](Vec2 q) {
            return Box(q, {w / 2.f, h / 2.f}, {w / 2.f - 1, h / 2.f - 1}, 34);
        },
        [&](Vec2) { return lip; });
    // Raising the centre by 4 and cutting the half-height by 4 keeps the upper edge at 95 but
    // lifts the lower one from 1 to 9, so 8 pixels of lip stay visible.
    Paint(
        *p,
        [&](Vec2 q) {
            return Box(q, {w / 2.f, h / 2.f + 4}, {w / 2.f - 1, h / 2.f - 5}, 32);
        },
        [&](Vec2 q) { return Mix(bottom, top, q.y / h); });
    // The highlight spans about y 52 to 83 and stops 14 pixels short of each side.
    Paint(
        *p,
        [&](Vec2 q) {
            return Box(q, {w / 2.f, h * 0.7f}, {w / 2.f - 14, h * 0.16f}, 14);
        },
        [&](Vec2) { return Color(1, 1, 1, 0.22f); });
    return p;
}

// A panel: a dark gradient with a light rim.
PicturePtr Panel(const std::string& name, Color top, Color bottom, Color rim) {
    const int s = 96;
    PicturePtr p = Blank(s, s, name);
    Paint(
        *p,
        [&](Vec2 q) {
            return Box(q, {s / 2.f, s / 2.f}, {s / 2.f - 1, s / 2.f - 1}, 30);
        },
        [&](Vec2) { return rim; });
    // The fill is inset 4 pixels further than the rim shape, and its radius shrinks by the same 4
    // (30 to 26), which keeps the rim evenly wide around the corners.
    Paint(
        *p,
        [&](Vec2 q) {
            return Box(q, {s / 2.f, s / 2.f}, {s / 2.f - 5, s / 2.f - 5}, 26);
        },
        [&](Vec2 q) { return Mix(bottom, top, q.y / s); });
    return p;
}

// The corner radius equals the half-height, so the ends are half circles; this expects w to be at
// least h. A 64 by 28 bar gets radius 13.
PicturePtr Pill(const std::string& name, int w, int h, Color top, Color bottom) {
    PicturePtr p = Blank(w, h, name);
    Paint(
        *p,
        [&](Vec2 q) {
            return Box(q, {w / 2.f, h / 2.f}, {w / 2.f - 1, h / 2.f - 1}, h / 2.f - 1);
        },
        [&](Vec2 q) { return Mix(bottom, top, q.y / h); });
    return p;
}

// A round badge with a pictogram: the stage icons, the marker, the buttons.
PicturePtr Badge(const std::string& name, int size, Color light, Color dark, uint32_t glyph,
                 Color glyphColour = Color::White(), float fill = 0.6f) {
    PicturePtr p = Blank(size, size, name);
    const Vec2 c(size / 2.f);
    const float r = size / 2.f - 1;
    Paint(
        *p, [&](Vec2 q) { return Disc(q, c, r); }, [&](Vec2) { return Color(1, 1, 1, 1); });
    // What stays uncovered of the white disc becomes the rim, 6% of the size: at 96 pixels the
    // radii are 47 and about 41.2.
    Paint(
        *p, [&](Vec2 q) { return Disc(q, c, r - size * 0.06f); },
        [&](Vec2 q) { return Mix(dark, light, q.y / size); });
    // The shadow, 2 pixels lower, must be drawn before the glyph or it would darken it.
    PutGlyph(*p, glyph, fill, Color(0, 0, 0, 0.25f), {0, -2});
    PutGlyph(*p, glyph, fill, glyphColour);
    return p;
}

PicturePtr Star(const std::string& name, int size, Color fill, Color rim) {
    PicturePtr p = Blank(size, size, name);
    std::vector<Vec2> pts;
    // The centre sits 3% low because a star reaches further above its centre than below it; this
    // evens out the margins.
    const Vec2 c(size / 2.f, size / 2.f - size * 0.03f);
    // Ten corners, 36 degrees apart, starting straight up. Even ones are tips and odd ones
    // notches: at size 128 the radii are 62 and about 28.7.
    for (int i = 0; i < 10; ++i) {
        const float a = 3.14159265f / 2 + i * 3.14159265f / 5;
        const float r = (i % 2 ? 0.24f : 0.5f) * size - 2;
        pts.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
    }
    // Subtracting 2.5 grows the outline and adding 2.5 below shrinks it, which leaves a rim 5
    // pixels wide.
    Paint(
        *p, [&](Vec2 q) { return PP::PolygonDistance(q, pts) - 2.5f; }, [&](Vec2) { return rim; });
    // The white mixed in takes the fill's own alpha, so a translucent star such as star_slot does
    // not turn more opaque towards the top.
    Paint(
        *p, [&](Vec2 q) { return PP::PolygonDistance(q, pts) + 2.5f; },
        [&](Vec2 q) { return Mix(fill, Mix(fill, Color(1, 1, 1, fill.a), 0.5f), q.y / size); });
    return p;
}

PicturePtr Glow(const std::string& name, int size) {
    PicturePtr p = Blank(size, size, name);
    const Vec2 c(size / 2.f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the pixel's centre, scaled so that 1 is the middle of an edge; the
            // corners go beyond 1 and are clamped to clear.
            const float d = glm::length(Vec2(x + 0.5f, y + 0.5f) - c) / (size / 2.f);
            const float a = std::clamp(1 - d, 0.f, 1.f);
            // Squaring softens the falloff: halfway out the alpha is 0.25, not 0.5.
            Over(*p, x, y, {1, 1, 1, a * a});
        }
    return p;
}

PicturePtr Wheel(const std::string& name, int size) {
    PicturePtr p = Blank(size, size, name);
    const Vec2 c(size / 2.f);
    const float r = size / 2.f - 2;
    const Color sectors[] = {Hex(0xff5a5f), Hex(0xffc53d), Hex(0x4cd97b), Hex(0x3fa9ff),
                             Hex(0xb45cff), Hex(0xff8c3a), Hex(0x3de0d0), Hex(0xff6fb5)};
    Paint(
        *p, [&](Vec2 q) { return Disc(q, c, r); }, [&](Vec2) { return Color(1, 1, 1, 1); });
    Paint(
        *p, [&](Vec2 q) { return Disc(q, c, r - 5); },
        [&](Vec2 q) {
            // Shifts the angle to 0 up to a full turn, with 0 pointing left. Straight right gives
            // half a turn, so index 4.
            const float a = std::atan2(q.y - c.y, q.x - c.x) + 3.14159265f;
            // A full turn exactly would give index 8; the remainder brings it back to 0 and inside
            // the array.
            return sectors[static_cast<int>(a / (2 * 3.14159265f) * 8) % 8];
        });
    // The hub covers the point where the eight sectors meet.
    Paint(
        *p, [&](Vec2 q) { return Disc(q, c, size * 0.12f); }, [&](Vec2) { return Hex(0xffffff); });
    return p;
}

PicturePtr SwitchPicture(const std::string& name, bool on) {
    const int w = 112, h = 56;
    PicturePtr p =
        Pill(name, w, h, on ? Hex(0x6ff28e) : Hex(0x8a93a6), on ? Hex(0x23b04a) : Hex(0x586073));
    // The knob rests half a height from its end: x 84 when on, 28 when off.
    const Vec2 knob(on ? w - h / 2.f : h / 2.f, h / 2.f);
    Paint(
        *p, [&](Vec2 q) { return Disc(q, knob + Vec2(0, -2), h / 2.f - 5); },
        [&](Vec2) { return Color(0, 0, 0, 0.25f); });
    Paint(
        *p, [&](Vec2 q) { return Disc(q, knob, h / 2.f - 6); },
        [&](Vec2) { return Color(1, 1, 1, 1); });
    return p;
}

PicturePtr Hand(const std::string& name, int size) {
    PicturePtr p = Blank(size, size, name);
    // The white pictogram over a dark copy a little larger: readable on any scene.
    if (PicturePtr dark = Glyph(0xe913, size, Color(0.08f, 0.1f, 0.16f, 0.9f), 0.95f))
        Blit(*p, *dark, 0, 0);
    PutGlyph(*p, 0xe913, 0.82f, Color::White());
    return p;
}

std::vector<Entry> Draw() {
    std::vector<Entry> e;
    // Builds the sprite name from the picture's own name, so a picture must be named before it is
    // added.
    auto add = [&](PicturePtr pic) { e.push_back({"ui/" + pic->name, pic}); };
    {
        // Drawn first, so it is always in the atlas; Register looks for this sprite to tell
        // whether the registry still holds the set.
        PicturePtr white = Blank(8, 8, "white");
        std::fill(white->rgba.begin(), white->rgba.end(), uint8_t(255));
        add(white);
    }
    add(Panel("panel", Hex(0x33415f), Hex(0x1d2438), Hex(0x56698f)));
    add(Panel("panel_win", Hex(0x3b4f8a), Hex(0x1e2650), Hex(0x7f9cff)));
    add(Panel("panel_lose", Hex(0x6a2a38), Hex(0x2c1218), Hex(0xff6b6b)));
    add(Panel("panel_light", Hex(0xffffff), Hex(0xe3e9f5), Hex(0xffffff)));
    add(Button("button_green", Hex(0x7df27a), Hex(0x26b33f)));
    add(Button("button_orange", Hex(0xffc24a), Hex(0xf07b12)));
    add(Button("button_red", Hex(0xff7a6e), Hex(0xd82d3a)));
    add(Button("button_blue", Hex(0x6cc6ff), Hex(0x2279e0)));
    add(Button("button_purple", Hex(0xd08cff), Hex(0x7b37d6)));
    add(Button("button_grey", Hex(0xaab3c5), Hex(0x68728a)));
    add(Pill("bar_bg", 64, 28, Hex(0x121826, 0.85f), Hex(0x0a0e18, 0.85f)));
    add(Pill("bar_fill", 64, 28, Hex(0xffe17a), Hex(0xffa92e)));
    add(Pill("police_fill", 64, 28, Hex(0xff7a7a), Hex(0xd6202f)));
    add(Pill("police_fill_paused", 64, 28, Hex(0x8fd8ff), Hex(0x2a8de6)));
    // Stage icons by icon number: grinder, laser, hammer, cutters, dial lock, code lock.
    struct IconDef {
        uint32_t glyph;
        uint32_t light, dark;
    };
    // The position in this table is the icon number that IconName takes, so reordering rows
    // changes which picture a stage shows.
    const IconDef icons[6] = {{0xe8b8, 0xffb347, 0xe8641e}, {0xe3e7, 0xff6b8b, 0xd6204f},
                              {0xe90e, 0x7cc6ff, 0x2c7be5}, {0xe14e, 0x8ef08a, 0x2aa84a},
                              {0xe897, 0xd59bff, 0x8045d8}, {0xe0bc, 0x6ff0e2, 0x1fa89c}};
    for (int i = 0; i < 6; ++i) {
        add(Badge(fmt::format("icon_{}", i), 96, Hex(icons[i].light), Hex(icons[i].dark),
                  icons[i].glyph));
        // The grey variant keeps the glyph and changes only the colours. Both name patterns must
        // match those in IconName.
        add(Badge(fmt::format("icon_{}_bw", i), 96, Hex(0x9aa2b3), Hex(0x5c6478), icons[i].glyph,
                  Hex(0xdfe3ea)));
    }
    add(Badge("check", 64, Hex(0x7df27a), Hex(0x1f9e3a), 0xe5ca, Color::White(), 0.72f));
    add(Badge("police_marker", 72, Hex(0x5aa8ff), Hex(0x1d4fd6), 0xe32a));
    add(Badge("close", 64, Hex(0xff7a6e), Hex(0xc8202f), 0xe5cd, Color::White(), 0.7f));
    add(Badge("play", 64, Hex(0x7df27a), Hex(0x1f9e3a), 0xe037, Color::White(), 0.75f));
    add(Badge("replay", 64, Hex(0xffc24a), Hex(0xe06a10), 0xe042, Color::White(), 0.7f));
    add(Badge("next", 64, Hex(0x7df27a), Hex(0x1f9e3a), 0xe5c8, Color::White(), 0.7f));
    add(Badge("video", 64, Hex(0xd08cff), Hex(0x7b37d6), 0xe04b, Color::White(), 0.62f));
    add(Badge("vibration_on", 96, Hex(0x6cc6ff), Hex(0x2279e0), 0xe62d));
    {
        PicturePtr off = Badge("vibration_off", 96, Hex(0xaab3c5), Hex(0x68728a), 0xe62d);
        const Vec2 a(22, 22), b(74, 74);
        // A diagonal strike through the badge's centre: the distance to the segment from a to b,
        // less a half-width of 5, gives a bar 10 pixels thick. Clamping t to the segment rounds
        // its ends; at (22, 0), for example, t is held at 0 and the distance is 22 - 5 = 17,
        // outside.
        Paint(
            *off,
            [&](Vec2 q) {
                const Vec2 ab = b - a;
                const float t = std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
                return glm::length(q - (a + ab * t)) - 5.f;
            },
            [&](Vec2) { return Hex(0xff4d5a); });
        add(off);
    }
    add(Badge("collection", 96, Hex(0x6ff0e2), Hex(0x1fa89c), 0xe3b6));
    add(Badge("badge", 40, Hex(0xff6b6b), Hex(0xd6202f), 0xe838, Color::White(), 0.55f));
    add(Star("star", 128, Hex(0xffd84a), Hex(0xb86a00)));
    add(Star("star_slot", 128, Color(0.05f, 0.07f, 0.14f, 0.75f), Color(1, 1, 1, 0.35f)));
    {
        // Coin is not given a name, so it is set here before add reads it; the ring below needs
        // the same.
        PicturePtr coin = PP::Coin(64, Hex(0xffd23f), Hex(0xd38b00));
        coin->name = "coin";
        add(coin);
    }
    add(Glow("glow", 160));
    add(Wheel("wheel", 128));
    add(SwitchPicture("switch_on", true));
    add(SwitchPicture("switch_off", false));
    add(Hand("hand", 96));
    {
        PicturePtr ring = PP::Ring(96, 6, Color::White());
        ring->name = "ring";
        add(ring);
    }
    return e;
}

}  // namespace

// Safe to call repeatedly: it returns at once while the atlas exists and its sprites are still
// registered, and otherwise draws everything again.
void UiPictures::Register() {
    if (g_atlas) {
        // The asset registry may have been cleared since (a new engine).
        if (!platform::Assets::FindSprite("ui/white"))
            g_atlas.reset();
        else
            return;
    }
    std::vector<Entry> entries = Draw();
    PicturePtr atlas = Blank(kAtlasSize, kAtlasSize, "ui/atlas");
    // Shelves of pictures in the order drawn, two clear pixels between them.
    int x = 0, y = 0, shelf = 0;
    // Dropped before a rebuild, so names from an earlier run are not listed twice.
    g_names.clear();
    for (Entry& en : entries) {
        const int w = en.picture->width, h = en.picture->height;
        // Starts a new shelf above the tallest picture of the current one. For example,
        // button_blue ends with x at 922; button_purple needs 130 more, so it goes to x 0, y 98
        // (96 + 2). The width is not tested again after the move, so no picture may be wider than
        // 1022.
        if (x + w + 2 > kAtlasSize) {
            x = 0;
            y += shelf + 2;
            shelf = 0;
        }
        // Tested before copying, so nothing is written past the atlas. Pictures already placed are
        // still published; this one and those after it get no sprite.
        if (y + h > kAtlasSize) {
            platform::Log::Error("UiPictures: the atlas is full at " + en.name);
            break;
        }
        // Copied row by row because a picture's rows are not adjacent in the wider atlas. Offsets
        // count 4 bytes per pixel: a picture at x 0, y 98 begins at byte 98 * 1024 * 4 = 401408.
        for (int row = 0; row < h; ++row)
            std::copy_n(&en.picture->rgba[static_cast<size_t>(row * w * 4)], w * 4,
                        &atlas->rgba[static_cast<size_t>(((y + row) * kAtlasSize + x) * 4)]);
        auto sprite = std::make_shared<platform::Sprite>();
        sprite->name = en.name;
        sprite->picture = atlas;
        // Half a texel in from the edges, so filtering never reads a neighbour.
        const float k = 1.f / kAtlasSize;
        // Runs from the centre of the first texel to the centre of the last, hence w - 1: the
        // 8-pixel white picture covers 7/1024.
        sprite->uvRect = {(x + 0.5f) * k, (y + 0.5f) * k, (w - 1.f) * k, (h - 1.f) * k};
        platform::Assets::AddSprite(sprite);
        // Lists just the pictures that found room.
        g_names.push_back(en.name);
        x += w + 2;
        shelf = std::max(shelf, h);
    }
    atlas->Touch();
    g_atlas = atlas;
}

// Null before the first Register.
PicturePtr UiPictures::Atlas() {
    return g_atlas;
}

// Refers to the live list, which Register clears and refills when it rebuilds; copy it to keep a
// snapshot.
const std::vector<std::string>& UiPictures::Names() {
    return g_names;
}

std::string UiPictures::IconName(int icon, bool grey) {
    // Numbers out of range take the nearest icon, 7 giving icon_5 and -1 giving icon_0, so the
    // name always follows Draw's pattern.
    icon = std::clamp(icon, 0, 5);
    return grey ? fmt::format("ui/icon_{}_bw", icon) : fmt::format("ui/icon_{}", icon);
}

}  // namespace Gameplay::GUI
