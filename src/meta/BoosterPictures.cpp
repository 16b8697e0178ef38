/*
 * Paints the booster row's pictures in code and registers them as sprites. Each picture starts as
 * a blank square and is built up in layers from back to front, so the order of the calls decides
 * what covers what. Shapes are distance functions: subtracting a number from one grows the shape
 * by that much, which is how the outlines are made. Y runs upward, so negative shifts go down.
 */
#include "meta/BoosterPictures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Picture.h"
#include "platform/render/Assets.h"
#include "platform/ui/GlyphPicture.h"
#include "platform/ui/PaintKit.h"
#include "platform/ui/ProceduralPictures.h"
#include "ui/UiPictures.h"

namespace Gameplay::Boosters {

using platform::Color;
using platform::Picture;
using platform::PicturePtr;
using platform::Vec2;
using PP = platform::ui::ProceduralPictures;

namespace {

// The painting kit's brushes, used throughout.
using namespace platform::ui::paint;

// Side of the square pictures. The button scales with it, but the charge and the crossing bar use
// fixed coordinates and would need redrawing for another size.
constexpr int kSize = 112;

void Glyph(Picture& p, uint32_t cp, float fill, Color c, Vec2 shift = Vec2(0)) {
    platform::ui::paint::PutGlyph(p, GUI::UiPictures::kIconFont, cp, fill, c, shift);
}

PicturePtr Blank(const std::string& name) {
    return platform::ui::paint::Blank(kSize, kSize, name);
}

void Fill(Picture& p, const std::function<float(Vec2)>& sdf, Color c) {
    Paint(p, sdf, [c](Vec2) { return c; });
}

// The round button: a white rim, a vertical gradient face, a darker lip at
// the bottom and a soft highlight over the top.
PicturePtr Button(const std::string& name, Color top, Color bottom) {
    // The radius is 54, and the shadow disc sits 2 lower, so it just reaches the bottom edge of
    // the picture.
    PicturePtr p = Blank(name);
    const Vec2 c(kSize / 2.f);
    const float r = kSize / 2.f - 2;
    Fill(
        *p, [&](Vec2 q) { return Disc(q, c + Vec2(0, -2), r); }, Color(0, 0, 0, 0.35f));
    Fill(
        *p, [&](Vec2 q) { return Disc(q, c + Vec2(0, 1), r - 1); }, Color(1, 1, 1, 1));
    const Color lip = Mix(bottom, Color(0, 0, 0, 1), 0.35f);
    Fill(
        *p, [&](Vec2 q) { return Disc(q, c + Vec2(0, 1), r - 6); }, lip);
    // The face is smaller than the lip and sits 3 higher. Below the centre the lip reaches 47 and
    // the face 42, leaving 5 of lip showing; at the top the face reaches 50 against 49 and hides
    // it.
    Paint(
        *p, [&](Vec2 q) { return Disc(q, c + Vec2(0, 4), r - 8); },
        [&](Vec2 q) { return Mix(bottom, top, q.y / kSize); });
    Fill(
        *p,
        [&](Vec2 q) {
            // The corner radius equals the half height, which makes the highlight's ends fully
            // round.
            return PP::RoundedBoxDistance(q, c + Vec2(0, r * 0.5f), Vec2(r * 0.55f, r * 0.2f),
                                          r * 0.2f);
        },
        Color(1, 1, 1, 0.25f));
    return p;
}

// The C4 charge: two putty blocks bound by black tape, a small timer box
// with a red lamp, and a red and a blue wire looping out of it.
PicturePtr C4Icon(const std::string& name, bool grey) {
    PicturePtr p = Blank(name);
    auto g = [&](uint32_t rgb) {
        if (!grey) return Hex(rgb);
        const Color c = Hex(rgb);
        // Weighted brightness, then squeezed and tinted slightly blue: black becomes 0.12, 0.12,
        // 0.14 and white 0.92, 0.92, 0.99, so the grey look has neither pure black nor pure white.
        const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        return Color(l * 0.8f + 0.12f, l * 0.8f + 0.12f, l * 0.85f + 0.14f, 1);
    };
    const Vec2 c(kSize / 2.f, kSize / 2.f - 4);
    auto block = [&](Vec2 at) {
        Fill(
            *p, [&](Vec2 q) { return PP::RoundedBoxDistance(q, at, Vec2(31, 11), 5) - 2.5f; },
            g(0x3a2a16));
        // The gradient is measured from the block's own bottom edge, 0 there and 1 at the top edge
        // 22 higher, so both blocks are shaded alike wherever they sit.
        Paint(
            *p, [&](Vec2 q) { return PP::RoundedBoxDistance(q, at, Vec2(31, 11), 5); },
            [&](Vec2 q) { return Mix(g(0xbfae84), g(0xeee2bd), (q.y - at.y + 11) / 22); });
    };
    // The blocks span -24 to -2 and 0 to 22 around the centre. The gap of 2 is filled by their
    // outlines and reads as a dark seam.
    block(c + Vec2(0, -13));
    block(c + Vec2(0, 11));
    // Tape round both blocks.
    for (float x : {-17.f, 17.f})
        Fill(
            *p, [&](Vec2 q) { return PP::RoundedBoxDistance(q, c + Vec2(x, -1), Vec2(5, 27), 2); },
            g(0x202226));
    // The timer box with its display and lamp.
    const Vec2 box = c + Vec2(0, -1);
    Fill(
        *p, [&](Vec2 q) { return PP::RoundedBoxDistance(q, box, Vec2(12, 10), 3) - 2; },
        g(0x15171b));
    Fill(
        *p, [&](Vec2 q) { return PP::RoundedBoxDistance(q, box, Vec2(12, 10), 3); }, g(0x4a5058));
    Fill(
        *p, [&](Vec2 q) { return PP::RoundedBoxDistance(q, box + Vec2(0, -3), Vec2(8, 3.5f), 1); },
        g(0x1b3d22));
    // The lamp's lower edge and the display's upper edge both lie 0.5 above the box centre, so
    // moving or enlarging either makes them overlap.
    Fill(
        *p, [&](Vec2 q) { return Disc(q, box + Vec2(0, 5), 4.5f); }, g(0xff2a1f));
    Fill(
        *p, [&](Vec2 q) { return Disc(q, box + Vec2(-1.2f, 6.2f), 1.6f); }, Color(1, 1, 1, 0.8f));
    // Wires from the box over the top block.
    auto wire = [&](Vec2 a, Vec2 m, Vec2 b, Color col) {
        // Taking the smaller of two distances joins both segments into one bent shape, so the dark
        // outline goes round the whole wire and leaves no line across the bend.
        auto d = [&](Vec2 q) { return std::min(Segment(q, a, m, 2.4f), Segment(q, m, b, 2.4f)); };
        Fill(
            *p, [&](Vec2 q) { return d(q) - 1.4f; }, Color(0, 0, 0, 0.6f));
        Fill(*p, d, col);
    };
    wire(box + Vec2(-8, 8), c + Vec2(-24, 34), c + Vec2(-33, 16), g(0xe8342a));
    wire(box + Vec2(8, 8), c + Vec2(24, 36), c + Vec2(34, 18), g(0x2f8cff));
    return p;
}

PicturePtr GlyphIcon(const std::string& name, uint32_t cp, Color colour, Color shadow) {
    PicturePtr p = Blank(name);
    // The shadow goes first and 3 lower, so the coloured glyph covers all but its lower edge.
    Glyph(*p, cp, 0.66f, shadow, Vec2(0, -3));
    Glyph(*p, cp, 0.66f, colour);
    return p;
}

// The laser switched off: the lightning bolt crossed by a red bar.
PicturePtr LaserOffIcon(const std::string& name, bool grey) {
    PicturePtr p =
        GlyphIcon(name, 0xe3e7, grey ? Hex(0xd7dbe3) : Hex(0xff5a6e), Color(0, 0, 0, 0.3f));
    const Vec2 a(28, 84), b(84, 28);
    // The wider white bar goes under the coloured one and leaves a light border that separates it
    // from the bolt.
    Fill(
        *p, [&](Vec2 q) { return Segment(q, a, b, 8.5f); }, Color(1, 1, 1, 1));
    Fill(
        *p, [&](Vec2 q) { return Segment(q, a, b, 5.5f); }, grey ? Hex(0x8d95a6) : Hex(0xd8202f));
    return p;
}

void Add(PicturePtr pic) {
    auto sprite = std::make_shared<platform::Sprite>();
    sprite->name = "ui/" + pic->name;
    sprite->picture = pic;
    sprite->uvRect = {0, 0, 1, 1};
    platform::Assets::AddSprite(sprite);
}

}  // namespace

void BoosterPictures::Register() {
    // One sprite stands for the whole set: if it is found, nothing is drawn again, and once the
    // registry has been cleared the lookup fails and all eight are rebuilt.
    if (platform::Assets::FindSprite("ui/booster_bg")) return;
    Add(Button("booster_bg", Hex(0xffd65a), Hex(0xf27a12)));
    Add(Button("booster_bg_off", Hex(0x9aa3b5), Hex(0x5d6679)));
    Add(C4Icon("booster_c4", false));
    Add(C4Icon("booster_c4_off", true));
    Add(LaserOffIcon("booster_laser", false));
    Add(LaserOffIcon("booster_laser_off", true));
    Add(GlyphIcon("booster_timer", 0xe425, Hex(0xffffff), Color(0, 0, 0, 0.3f)));
    Add(GlyphIcon("booster_timer_off", 0xe425, Hex(0xd7dbe3), Color(0, 0, 0, 0.25f)));
}

}  // namespace Gameplay::Boosters
