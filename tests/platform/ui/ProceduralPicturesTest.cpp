/*
 * Draws small pictures in code and samples single pixels to check their shapes, borders, soft
 * edges and sizes. A helper turns the stored bytes back into colours from 0 to 1, so that probes
 * can be compared with the colours passed to the generators. Picture sizes are checked before the
 * table's probes read any pixels.
 */
#include <gtest/gtest.h>

#include "platform/ui/ProceduralPictures.h"

using namespace platform;
using namespace platform::ui;

namespace {
// Pixel (x, y), y counted from the bottom row.
Color At(const Picture& p, int x, int y) {
    // Rows are stored one after another, four bytes to a pixel, red first. There is no range
    // check, so x and y must lie inside the picture.
    const uint8_t* px = p.rgba.data() + (static_cast<size_t>(y) * p.width + x) * 4;
    return {px[0] / 255.f, px[1] / 255.f, px[2] / 255.f, px[3] / 255.f};
}
}  // namespace

TEST(ProceduralPictures, ShapesCoverWhatTheySay) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    struct Probe {
        int x, y;
        Color want;
        float tolerance = 0.02f;  // wider on thin lines that cover part of a pixel
    };
    struct Case {
        const char* name;
        PicturePtr pic;
        int w, h;
        std::vector<Probe> probes;
    };
    const Color clear = Color::Clear();
    // Probes sit on either side of a shape's boundaries. With a border of 2, row 0 is blue and row
    // 2 is the first red one. In the star, (20, 38) is filled and its mirror (20, 2) is empty,
    // which shows that a point faces up.
    const std::vector<Case> cases = {
        {"rounded rect with border",
         ProceduralPictures::RoundedRect(40, 20, 6, red, 2, blue),
         40,
         20,
         {{20, 10, red}, {0, 0, clear}, {20, 0, blue}, {39, 10, blue}, {20, 2, red}}},
        {"circle",
         ProceduralPictures::Circle(20, red),
         20,
         20,
         {{10, 10, red}, {0, 0, clear}, {19, 19, clear}, {10, 1, red}}},
        {"ring",
         ProceduralPictures::Ring(20, 3, red),
         20,
         20,
         {{10, 10, clear}, {10, 1, red}, {1, 10, red}, {0, 0, clear}}},
        {"star pointing up",
         ProceduralPictures::Star(41, 5, 0.4f, red),
         41,
         41,
         {{20, 20, red}, {20, 38, red}, {20, 2, clear}, {0, 40, clear}}},
        {"coin",
         ProceduralPictures::Coin(40, red, blue),
         40,
         40,
         {{20, 20, red}, {20, 1, blue}, {20, 4, red}, {20, 33, blue, 0.15f}, {0, 0, clear}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These assert rather than expect: with a wrong size the probes below could read past the
        // buffer.
        ASSERT_EQ(c.pic->width, c.w);
        ASSERT_EQ(c.pic->height, c.h);
        ASSERT_EQ(c.pic->rgba.size(), static_cast<size_t>(c.w * c.h * 4));
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            const Color got = At(*c.pic, p.x, p.y);
            EXPECT_NEAR(got.a, p.want.a, p.tolerance);
            // A fully clear pixel has no visible colour, so only its alpha is compared.
            if (p.want.a > 0) {
                EXPECT_NEAR(got.r, p.want.r, p.tolerance);
                EXPECT_NEAR(got.b, p.want.b, p.tolerance);
            }
        }
    }
}

TEST(ProceduralPictures, EdgesAreSmoothAndSizesSafe) {
    // Along a circle's rim the coverage is partial; inside full, outside none.
    auto c = ProceduralPictures::Circle(64, Color::White());
    int partial = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float a = At(*c, x, y).a;
            // Signed distance from the pixel's centre to the rim of radius 32, negative inside.
            // Pixels within one unit of the rim are left out of the exact check, since they may be
            // partly covered.
            const float d = glm::length(Vec2(x + 0.5f, y + 0.5f) - Vec2(32)) - 32;
            if (d < -1 || d > 1) {
                EXPECT_EQ(a, d < 0 ? 1.f : 0.f) << x << "," << y;
            }
            if (a > 0.05f && a < 0.95f) ++partial;
        }
    // The rim is about 2 * pi * 32 = 201 pixels long, so 50 is a loose lower bound that a
    // hard-edged circle, with no partial pixels, would fail.
    EXPECT_GT(partial, 50);
    // Degenerate sizes give a 1x1 picture, not an empty one.
    auto tiny = ProceduralPictures::RoundedRect(0, -3, 5, Color::White());
    EXPECT_EQ(tiny->width, 1);
    EXPECT_EQ(tiny->height, 1);
    EXPECT_EQ(tiny->rgba.size(), 4u);
}
