/*
 * Paints the wheel's pictures in code and packs them into one atlas, from which each is registered
 * as a "wheel/..." sprite. Register drives it: Draw makes the pictures as a named list, then each
 * is copied to its place and given its texture rectangle. The painters work from shape distances,
 * negative inside, with y growing upwards. Some pictures depend on each other: the blurred disc is
 * computed from the finished disc, and the rim and the two light rings must share size and bulb
 * count to line up.
 */
#include "meta/WheelPictures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/Picture.h"
#include "platform/log/Log.h"
#include "platform/render/Assets.h"
#include "platform/ui/GlyphPicture.h"
#include "platform/ui/PaintKit.h"
#include "platform/ui/ProceduralPictures.h"
#include "ui/UiPictures.h"

namespace Gameplay::Rewards {

using platform::Color;
using platform::Picture;
using platform::PicturePtr;
using platform::Vec2;
using PP = platform::ui::ProceduralPictures;

namespace {

// The painting kit's brushes, used throughout.
using namespace platform::ui::paint;

constexpr float kPi = 3.14159265f;
constexpr int kAtlasSize = 2048;

// Clamps t so that gradients hold their end colours where a shape's edge pixels run slightly past
// the range. The call must stay qualified, since the bare name would find this function again.
Color Mix(Color a, Color b, float t) {
    return platform::ui::paint::Mix(a, b, std::clamp(t, 0.f, 1.f));
}

void PutGlyph(Picture& p, uint32_t cp, float fill, Color c, Vec2 shift = Vec2(0)) {
    platform::ui::paint::PutGlyph(p, GUI::UiPictures::kIconFont, cp, fill, c, shift);
}

// The order is the sector order and the count sets how many sectors the disc gets: eight entries
// make 45 degrees each. SectorColours hands out this same list, so a change here reaches its
// callers too.
const std::vector<Color>& Colours() {
    static const std::vector<Color> c = {Hex(0xff4f5e), Hex(0xffc21a), Hex(0x2fc7ff),
                                         Hex(0x7a4dff), Hex(0x3ad66b), Hex(0xff7a1a),
                                         Hex(0xff4fb0), Hex(0x1fd1c1)};
    return c;
}

// Eight sectors, sector 0 centred at the top, counter-clockwise; each darker
// at the rim and lighter towards the middle, white lines between them and a
// gold peg on every border.
PicturePtr DiscPicture(int size) {
    PicturePtr p = Blank(size, size, "disc");
    const Vec2 c(size / 2.f);
    const float r = size / 2.f - 2;
    const auto& colours = Colours();
    const int n = static_cast<int>(colours.size());
    const float span = 2 * kPi / n;
    Paint(
        *p, [&](Vec2 q) { return Disc(q, c, r); },
        [&](Vec2 q) {
            const Vec2 d = q - c;
            float a = std::atan2(d.y, d.x) - kPi / 2 + span / 2;  // 0 at sector 0's first edge
            // One turn is enough, as the lowest value is -247.5 degrees. Straight up gives 22.5,
            // sector 0; straight right gives -67.5, which becomes 292.5 and, over 45, sector 6.
            while (a < 0)
                a += 2 * kPi;
            // The remainder guards against rounding: an angle that lands on a full turn would
            // otherwise give index 8, past the end of the list.
            const int i = static_cast<int>(a / span) % n;
            const float k = glm::length(d) / r;
            Color base = colours[static_cast<size_t>(i)];
            Color light = Mix(base, Color(1, 1, 1, 1), 0.35f);
            Color dark = Mix(base, Color(0, 0, 0, 1), 0.25f);
            // Lightest in the middle, the plain colour at 0.6 of the radius, darkest at the rim.
            // At k = 0.3 the colour is halfway from light to plain, at 0.8 halfway from plain to
            // dark.
            return k < 0.6f ? Mix(light, base, k / 0.6f) : Mix(base, dark, (k - 0.6f) / 0.4f);
        });
    for (int i = 0; i < n; ++i) {
        // The counter-clockwise edge of sector i: 112.5 degrees for sector 0, which is 22.5 past
        // the top. This has to agree with the angle shift used for the colours above.
        const float a = kPi / 2 + span / 2 + i * span;
        const Vec2 dir(std::cos(a), std::sin(a));
        Paint(
            *p,
            [&](Vec2 q) { return Segment(q, c + dir * (size * 0.12f), c + dir * (r - 6), 2.2f); },
            [&](Vec2) { return Color(1, 1, 1, 0.95f); });
        const Vec2 peg = c + dir * (r - 14);
        Paint(
            *p, [&](Vec2 q) { return Disc(q, peg, 8); }, [&](Vec2) { return Hex(0x8a5a00); });
        // Raised by one pixel inside the darker disc, so the dark edge is 3 px wide below and 1 px
        // above, which makes the peg look round.
        Paint(
            *p, [&](Vec2 q) { return Disc(q, peg + Vec2(0, 1), 6); },
            [&](Vec2 q) { return Mix(Hex(0xffb300), Hex(0xfff1a8), (q.y - peg.y + 6) / 12); });
    }
    return p;
}

// The disc smeared along its turn: each pixel the mean of the disc along an
// arc of `degrees` through it, which is what the eye sees of a fast wheel.
PicturePtr DiscBlurPicture(const Picture& disc, float degrees) {
    // The source must be square, since its width serves for both directions.
    const int size = disc.width;
    PicturePtr p = Blank(size, size, "disc_blur");
    const Vec2 c(size / 2.f);
    constexpr int kSamples = 24;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vec2 d = Vec2(x + 0.5f, y + 0.5f) - c;
            const float r = glm::length(d);
            // The same radius DiscPicture paints to, 254 px at size 512; pixels beyond it stay
            // blank, so both discs have the same outline.
            if (r > size / 2.f - 2) continue;
            const float a0 = std::atan2(d.y, d.x);
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < kSamples; ++k) {
                // The samples are centred on the pixel and include both ends: with 40 degrees they
                // run from -20 to +20 in steps of about 1.7.
                const float a = a0 + (k / float(kSamples - 1) - 0.5f) * degrees * kPi / 180;
                const int sx = std::clamp(static_cast<int>(c.x + std::cos(a) * r), 0, size - 1);
                const int sy = std::clamp(static_cast<int>(c.y + std::sin(a) * r), 0, size - 1);
                const uint8_t* q = &disc.rgba[static_cast<size_t>((sy * size + sx) * 4)];
                for (int i = 0; i < 4; ++i)
                    acc[i] += q[i];
            }
            uint8_t* o = &p->rgba[static_cast<size_t>((y * size + x) * 4)];
            for (int i = 0; i < 4; ++i)
                o[i] = static_cast<uint8_t>(acc[i] / kSamples);
        }
    return p;
}

// The rim: a deep red ring with gold edges and sockets for the bulbs.
PicturePtr RimPicture(int size, int bulbs) {
    PicturePtr p = Blank(size, size, "rim");
    const Vec2 c(size / 2.f);
    // LightsPicture repeats these radii and the `ring` formula below. Change them together, or the
    // lit bulbs leave their sockets. At size 576 they are 286 and 253.4, with the bulbs at 266.2.
    const float outer = size / 2.f - 2, inner = size * 0.44f;
    // Taking the larger of the outer distance and the negated inner one cuts the hole out of the
    // disc. The red ring painted next is narrower by 7 px outside and 6 px inside, and what it
    // leaves uncovered is the gold edging.
    Paint(
        *p, [&](Vec2 q) { return std::max(Disc(q, c, outer), -Disc(q, c, inner - 6)); },
        [&](Vec2 q) { return Mix(Hex(0xb07000), Hex(0xffe27a), (q.y) / size); });
    Paint(
        *p, [&](Vec2 q) { return std::max(Disc(q, c, outer - 7), -Disc(q, c, inner)); },
        [&](Vec2 q) { return Mix(Hex(0x7a0f1e), Hex(0xd42a3c), q.y / size); });
    const float ring = (outer - 7 + inner) / 2;
    for (int i = 0; i < bulbs; ++i) {
        const float a = i * 2 * kPi / bulbs;
        const Vec2 b = c + Vec2(std::cos(a), std::sin(a)) * ring;
        Paint(
            *p, [&](Vec2 q) { return Disc(q, b, 9); }, [&](Vec2) { return Hex(0x4a0810); });
        Paint(
            *p, [&](Vec2 q) { return Disc(q, b, 6.5f); },
            [&](Vec2) { return Hex(0xfff3c4, 0.55f); });
    }
    return p;
}

// Every other bulb lit, with its halo; `odd` picks which half.
PicturePtr LightsPicture(int size, int bulbs, bool odd, const std::string& name) {
    PicturePtr p = Blank(size, size, name);
    const Vec2 c(size / 2.f);
    const float outer = size / 2.f - 2, inner = size * 0.44f;
    const float ring = (outer - 7 + inner) / 2;
    // The count should be even: 16 bulbs split into two halves of 8, while with 15 the bulbs 0 and
    // 14, which are neighbours, would light together.
    for (int i = odd ? 1 : 0; i < bulbs; i += 2) {
        const float a = i * 2 * kPi / bulbs;
        const Vec2 b = c + Vec2(std::cos(a), std::sin(a)) * ring;
        for (int y = static_cast<int>(b.y - 22); y <= static_cast<int>(b.y + 22); ++y)
            for (int x = static_cast<int>(b.x - 22); x <= static_cast<int>(b.x + 22); ++x) {
                const float d = glm::length(Vec2(x + 0.5f, y + 0.5f) - b) / 22.f;
                // The distance test trims the square to a circle. It also drops column 576 beside
                // the rightmost bulb, one past the picture's last, as that lies 22.3 px from the
                // bulb's centre. The squared falloff gives an alpha of about 0.21 at half the
                // halo's radius.
                if (d < 1) Over(*p, x, y, {1, 0.93f, 0.6f, (1 - d) * (1 - d) * 0.85f});
            }
        Paint(
            *p, [&](Vec2 q) { return Disc(q, b, 7); },
            [&](Vec2 q) { return Mix(Hex(0xffd54a), Hex(0xffffff), (q.y - b.y + 7) / 14); });
    }
    return p;
}

PicturePtr HubPicture(int size) {
    PicturePtr p = Blank(size, size, "hub");
    const Vec2 c(size / 2.f);
    // The shadow is the same disc 3 px lower; the 3 px taken off the radius are exactly the room
    // it needs at the bottom edge.
    Paint(
        *p, [&](Vec2 q) { return Disc(q, c + Vec2(0, -3), size / 2.f - 3); },
        [&](Vec2) { return Color(0, 0, 0, 0.35f); });
    Paint(
        *p, [&](Vec2 q) { return Disc(q, c, size / 2.f - 3); },
        [&](Vec2 q) { return Mix(Hex(0xb07000), Hex(0xffe27a), q.y / size); });
    Paint(
        *p, [&](Vec2 q) { return Disc(q, c, size / 2.f - 11); },
        [&](Vec2 q) { return Mix(Hex(0xd42a3c), Hex(0xff6b6b), q.y / size); });
    std::vector<Vec2> star;
    // Ten corners 36 degrees apart, alternately far and near (36 and 15.6 px at size 120), make
    // five points. Starting at 90 degrees puts one of them straight up.
    for (int i = 0; i < 10; ++i) {
        const float a = kPi / 2 + i * kPi / 5;
        const float rr = (i % 2 ? 0.13f : 0.3f) * size;
        star.push_back(c + Vec2(std::cos(a), std::sin(a)) * rr);
    }
    Paint(
        *p, [&](Vec2 q) { return PP::PolygonDistance(q, star); },
        [&](Vec2) { return Hex(0xfff1a8); });
    return p;
}

// A pointer hanging from the top, its tip down at the disc.
PicturePtr PointerPicture(int w, int h) {
    PicturePtr p = Blank(w, h, "pointer");
    // The first corner is the tip, at the bottom because y grows upwards. At 72 by 100 the
    // triangle's base lies at y 70 and the knob's centre at y 64, so the knob covers the base.
    const std::vector<Vec2> outline = {{w / 2.f, 3}, {w - 4.f, h - 30.f}, {4, h - 30.f}};
    const Vec2 knob(w / 2.f, h - w / 2.f);
    auto shape = [&](Vec2 q, float grow) {
        return std::min(PP::PolygonDistance(q, outline), Disc(q, knob, w / 2.f - 4)) - grow;
    };
    // Testing a point 3 px higher moves the shape 3 px down. The tip at y 3 leaves just that much
    // room for the shadow.
    Paint(
        *p, [&](Vec2 q) { return shape(q + Vec2(0, 3), 0); },
        [&](Vec2) { return Color(0, 0, 0, 0.35f); });
    Paint(
        *p, [&](Vec2 q) { return shape(q, 0); }, [&](Vec2) { return Color(1, 1, 1, 1); });
    Paint(
        *p, [&](Vec2 q) { return shape(q, 5); },
        [&](Vec2 q) { return Mix(Hex(0xb3121f), Hex(0xff5a5f), q.y / h); });
    Paint(
        *p, [&](Vec2 q) { return Disc(q, knob, 9); }, [&](Vec2) { return Hex(0xffe27a); });
    return p;
}

PicturePtr ButtonPicture(const std::string& name, Color top, Color bottom) {
    const int w = 320, h = 112;
    PicturePtr p = Blank(w, h, name);
    const Color lip = Mix(bottom, Color(0, 0, 0, 1), 0.38f);
    auto box = [&](Vec2 q, Vec2 centre, Vec2 half, float r) {
        return PP::RoundedBoxDistance(q, centre, half, r);
    };
    Paint(
        *p,
        [&](Vec2 q) {
            return box(q, {w / 2.f, h / 2.f}, {w / 2.f - 1, h / 2.f - 1}, 44);
        },
        [&](Vec2) { return lip; });
    // The face is set 5 px above centre: at height 112 it spans y 12 to 110 over a lip spanning 1
    // to 111, so 11 px of the lip show below and 1 px above, giving the button its thickness.
    Paint(
        *p,
        [&](Vec2 q) {
            return box(q, {w / 2.f, h / 2.f + 5}, {w / 2.f - 3, h / 2.f - 7}, 40);
        },
        [&](Vec2 q) { return Mix(bottom, top, q.y / h); });
    Paint(
        *p,
        [&](Vec2 q) {
            return box(q, {w / 2.f, h * 0.72f}, {w / 2.f - 22, h * 0.14f}, 14);
        },
        [&](Vec2) { return Color(1, 1, 1, 0.25f); });
    return p;
}

// Soft rays behind the wheel.
PicturePtr BurstPicture(int size) {
    PicturePtr p = Blank(size, size, "burst");
    const Vec2 c(size / 2.f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vec2 d = Vec2(x + 0.5f, y + 0.5f) - c;
            const float k = glm::length(d) / (size / 2.f);
            if (k >= 1) continue;
            const float a = std::atan2(d.y, d.x);
            // Twelve rays, 30 degrees apart. Squaring narrows them, and the factor (1 - k) fades
            // everything to nothing at the edge: halfway out, alpha is 0.28 on a ray and 0.1
            // between two.
            const float ray = 0.5f + 0.5f * std::cos(a * 12);
            const float alpha = (1 - k) * (0.25f + 0.45f * ray * ray);
            Over(*p, x, y, {1, 0.86f, 0.45f, alpha * 0.8f});
        }
    return p;
}

// A prize icon: a round badge, white rim, a gradient and a pictogram.
PicturePtr IconBadge(const std::string& name, Color light, Color dark,
                     const std::function<void(Picture&)>& draw) {
    // The pictograms place their shapes in pixels made for this size, such as the laser's stroke
    // from 32 to 80 around the centre 56, so a new size means redrawing them.
    const int s = 112;
    PicturePtr p = Blank(s, s, name);
    const Vec2 c(s / 2.f);
    Paint(
        *p, [&](Vec2 q) { return Disc(q, c + Vec2(0, -3), s / 2.f - 3); },
        [&](Vec2) { return Color(0, 0, 0, 0.3f); });
    Paint(
        *p, [&](Vec2 q) { return Disc(q, c, s / 2.f - 3); },
        [&](Vec2) { return Color(1, 1, 1, 1); });
    Paint(
        *p, [&](Vec2 q) { return Disc(q, c, s / 2.f - 9); },
        [&](Vec2 q) { return Mix(dark, light, q.y / s); });
    // Runs last, so the pictogram lies over the finished badge.
    draw(*p);
    return p;
}

void Coins(Picture& p) {
    PicturePtr coin = PP::Coin(44, Hex(0xffd23f), Hex(0xc07a00));
    Blit(p, *coin, 20, 22);
    Blit(p, *coin, 48, 22);
    // Midway between the other two and 24 px higher; being drawn last, it lies in front.
    Blit(p, *coin, 34, 46);
}

void C4(Picture& p) {
    const float w = static_cast<float>(p.width);
    for (int i = 0; i < 3; ++i) {
        // Centres at 34, 56 and 78 with a half width of 9 leave 4 px between the sticks. The
        // strap, the box and its display follow in that order, each over the one before.
        const float x = w / 2 - 22 + i * 22;
        Paint(
            p,
            [&](Vec2 q) {
                return PP::RoundedBoxDistance(q, {x, w / 2 - 2}, {9, 26}, 8);
            },
            [&](Vec2 q) { return Mix(Hex(0xa3101c), Hex(0xff4f5e), (q.x - x + 9) / 18); });
    }
    Paint(
        p,
        [&](Vec2 q) {
            return PP::RoundedBoxDistance(q, {w / 2, w / 2 - 2}, {30, 7}, 2);
        },
        [&](Vec2) { return Hex(0x20242c); });
    Paint(
        p,
        [&](Vec2 q) {
            return PP::RoundedBoxDistance(q, {w / 2, w / 2 + 22}, {16, 10}, 3);
        },
        [&](Vec2) { return Hex(0x20242c); });
    Paint(
        p,
        [&](Vec2 q) {
            return PP::RoundedBoxDistance(q, {w / 2, w / 2 + 22}, {11, 5}, 1);
        },
        [&](Vec2) { return Hex(0x6dff7a); });
}

std::vector<std::pair<std::string, PicturePtr>> Draw() {
    std::vector<std::pair<std::string, PicturePtr>> e;
    auto add = [&](PicturePtr pic) { e.emplace_back("wheel/" + pic->name, pic); };
    constexpr int kBulbs = 16;
    PicturePtr disc = DiscPicture(512);
    add(disc);
    add(DiscBlurPicture(*disc, 40));
    add(RimPicture(576, kBulbs));
    add(LightsPicture(576, kBulbs, false, "lights_a"));
    add(LightsPicture(576, kBulbs, true, "lights_b"));
    add(BurstPicture(512));
    add(HubPicture(120));
    add(PointerPicture(72, 100));
    add(ButtonPicture("button_spin", Hex(0xffc24a), Hex(0xf07b12)));
    add(ButtonPicture("button_free", Hex(0x7df27a), Hex(0x26b33f)));
    add(ButtonPicture("button_off", Hex(0xaab3c5), Hex(0x68728a)));
    add(IconBadge("cash", Hex(0x9bf08a), Hex(0x2a9e3a), Coins));
    add(IconBadge("c4", Hex(0xffe08a), Hex(0xe8a21a), C4));
    add(IconBadge("laser", Hex(0xff8fa8), Hex(0xd6204f), [](Picture& p) {
        PutGlyph(p, 0xe3e7, 0.58f, Color(1, 1, 1, 1));
        // Painted after the glyph so that the stroke crosses over it, from lower left to upper
        // right.
        Paint(
            p,
            [&](Vec2 q) {
                return Segment(q, {32, 32}, {80, 80}, 5);
            },
            [](Vec2) { return Color(0.12f, 0.12f, 0.16f, 1); });
    }));
    add(IconBadge("timer", Hex(0x8fd8ff), Hex(0x2279e0),
                  [](Picture& p) { PutGlyph(p, 0xe425, 0.62f, Color(1, 1, 1, 1)); }));
    add(IconBadge("pack", Hex(0xe0b0ff), Hex(0x7b37d6),
                  [](Picture& p) { PutGlyph(p, 0xe8f6, 0.62f, Hex(0xffe27a)); }));
    add(IconBadge("skin_hammer", Hex(0x8fb8ff), Hex(0x2c4fc5),
                  [](Picture& p) { PutGlyph(p, 0xe90e, 0.6f, Hex(0xffe27a)); }));
    add(IconBadge("skin_chainsaw", Hex(0xffb36b), Hex(0xd2541a),
                  [](Picture& p) { PutGlyph(p, 0xe8b8, 0.6f, Hex(0xfff1c4)); }));
    {
        PicturePtr video = IconBadge("video", Hex(0xd08cff), Hex(0x7b37d6), [](Picture& p) {
            PutGlyph(p, 0xe04b, 0.6f, Color(1, 1, 1, 1));
        });
        add(video);
    }
    return e;
}

// Keeps the atlas and marks that Register has run; it is set only once packing is over.
PicturePtr g_atlas;

}  // namespace

const std::vector<platform::Color>& WheelPictures::SectorColours() {
    return Colours();
}

void WheelPictures::Register() {
    // Both tests are needed: with an atlas held but the disc's sprite no longer found, everything
    // is drawn and added again.
    if (g_atlas && platform::Assets::FindSprite("wheel/disc")) return;
    auto entries = Draw();
    PicturePtr atlas = Blank(kAtlasSize, kAtlasSize, "wheel/atlas");
    int x = 0, y = 0, shelf = 0;
    for (auto& [name, pic] : entries) {
        const int w = pic->width, h = pic->height;
        // Pictures fill a shelf from left to right, and the next shelf starts above the tallest
        // one. The disc, its blur and the rim bring x to 1606; the first light ring needs 578
        // more, past 2048, so it starts a shelf at y 578.
        if (x + w + 2 > kAtlasSize) {
            x = 0;
            y += shelf + 2;
            shelf = 0;
        }
        // Packing stops at the first picture that does not fit: those before it keep their
        // sprites, those after it get none, even smaller ones. The present set ends at y 1268.
        if (y + h > kAtlasSize) {
            platform::Log::Error("WheelPictures: the atlas is full at " + name);
            break;
        }
        for (int row = 0; row < h; ++row)
            std::copy_n(&pic->rgba[static_cast<size_t>(row * w * 4)], w * 4,
                        &atlas->rgba[static_cast<size_t>(((y + row) * kAtlasSize + x) * 4)]);
        auto sprite = std::make_shared<platform::Sprite>();
        sprite->name = name;
        sprite->picture = atlas;
        const float k = 1.f / kAtlasSize;
        // Position and size, running from the centre of the first pixel to the centre of the last,
        // so that smoothing does not mix in the gap around the picture. The rim at x 1028 starts
        // at 1028.5 / 2048 and is 575 / 2048 wide.
        sprite->uvRect = {(x + 0.5f) * k, (y + 0.5f) * k, (w - 1.f) * k, (h - 1.f) * k};
        platform::Assets::AddSprite(sprite);
        x += w + 2;
        shelf = std::max(shelf, h);
    }
    atlas->Touch();
    g_atlas = atlas;
}

}  // namespace Gameplay::Rewards
