/*
 * Checks the geometry, colours, clip rectangles and picture runs that the interface writes into a
 * DrawList2D. Each test places images on the canvas made in SetUp, has the list built, then reads
 * raw vertices or sums them up through Area and DrawnBounds. Every test but the last two builds
 * into the fixture's own list; those two run frames and look at the shared list behind
 * UI::drawList() and DrawList2D::Current(). The expectations depend on vertex order: a quad takes
 * four vertices, the first at its lower-left corner and the third at the opposite one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "platform/render/NullRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ProceduralPictures.h"
#include "platform/ui/RectMask2D.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Area covered by the triangles of a list (they never overlap here).
float Area(const DrawList2D& d) {
    float a = 0;
    // Half the cross product of two edges is a triangle's area, and the absolute value makes
    // winding irrelevant. Testing i + 2 against the size also keeps an empty list out of the loop
    // without an unsigned subtraction.
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        const UIVertex& p = d.vertices[d.indices[i]];
        const UIVertex& q = d.vertices[d.indices[i + 1]];
        const UIVertex& r = d.vertices[d.indices[i + 2]];
        a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

Rect DrawnBounds(const DrawList2D& d) {
    // The limits start inverted so that the first vertex replaces all four. An empty list
    // therefore gives a negative width and height, which is why the tests check Empty() instead
    // when nothing should be drawn.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& v : d.vertices) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

class Draw : public UiTest {
protected:
    DrawList2D list;
    GameObject* canvas = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        canvas = &MakeCanvas()->gameObject();
    }
    // Tests call this again after changing a component; their expectations hold only if each build
    // replaces the previous contents of the list.
    void Build() { UI::BuildDrawList(list); }
};

TEST_F(Draw, ImagesBecomeQuadsInDrawOrder) {
    Image* back = MakeImage("Back", canvas, {100, 100}, {200, 100});
    back->color = {1, 0, 0, 1};
    Image* front = MakeImage("Front", canvas, {100, 100}, {20, 20});
    front->SetPicture(ProceduralPictures::Circle(16, Color::White()));
    GameObject* top = &MakeCanvas("Top", 3)->gameObject();
    MakeImage("Topmost", top, {5, 5}, {10, 10});
    MakeImage("Hidden", canvas, {5, 5}, {10, 10})->gameObject().SetActive(false);
    MakeImage("Off", canvas, {5, 5}, {10, 10})->SetEnabled(false);
    Build();

    // Three visible images at four vertices each. The inactive object and the disabled component
    // must add none.
    ASSERT_EQ(list.vertices.size(), 12u);
    EXPECT_EQ(list.vertices[0].x, 0);  // Back: 0..200 x 50..150, red
    EXPECT_EQ(list.vertices[0].y, 50);
    EXPECT_EQ(list.vertices[2].x, 200);
    EXPECT_EQ(list.vertices[2].y, 150);
    EXPECT_EQ(list.vertices[0].r, 255);
    EXPECT_EQ(list.vertices[0].g, 0);
    // Front is 20 wide around x = 100, so its quad starts at 90. Topmost is 10 wide around 5, so
    // it spans 0 to 10.
    EXPECT_EQ(list.vertices[4].x, 90);  // then Front, then the higher canvas
    EXPECT_EQ(list.vertices[8].x, 0);
    EXPECT_EQ(list.vertices[10].x, 10);
    // Back and the picture-less Topmost cannot share a command with Front.
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].picture, nullptr);
    EXPECT_EQ(list.commands[1].picture, front->picture());
    EXPECT_FALSE(list.commands[0].clip);
}

TEST_F(Draw, GroupsFadeAndMasksClip) {
    RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {0, 0}, {100, 100}, {100, 100});
    panel->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    panel->gameObject().AddComponent<RectMask2D>();
    MakeImage("Inner", &panel->gameObject(), {50, 50}, {300, 300})->color = {1, 1, 1, 0.5f};
    Build();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_TRUE(list.commands[0].clip);
    // The panel is 100 x 100 around (100, 100), hence a clip from 50 to 150 on both axes, although
    // Inner is 300 wide.
    EXPECT_EQ(list.commands[0].clipRect, (Rect{50, 50, 100, 100}));
    // 0.25 x 255 is 63.75, which is expected to round up to 64 rather than be cut to 63.
    EXPECT_EQ(list.vertices[0].a, 64);  // 0.5 x 0.5

    // At zero alpha the group's content must leave the list altogether, not stay as invisible
    // quads.
    panel->gameObject().GetComponent<CanvasGroup>()->alpha = 0;
    Build();
    EXPECT_TRUE(list.Empty());
}

TEST_F(Draw, FilledImagesCoverTheirShare) {
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Rect bounds;  // of what is drawn; the rectangle is 0..100 x 0..50
    };
    using F = FillMethod;
    const Case cases[] = {
        {"left", F::Horizontal, 0, true, 0.3f, {0, 0, 30, 50}},
        {"right", F::Horizontal, 1, true, 0.3f, {70, 0, 30, 50}},
        {"bottom", F::Vertical, 0, true, 0.5f, {0, 0, 100, 25}},
        {"top", F::Vertical, 1, true, 0.5f, {0, 25, 100, 25}},
        {"radial quarter from the top, clockwise", F::Radial360, 2, true, 0.25f, {50, 25, 50, 25}},
        {"radial quarter from the top, counter-clockwise",
         F::Radial360,
         2,
         false,
         0.25f,
         {0, 25, 50, 25}},
        {"radial half from the bottom", F::Radial360, 0, true, 0.5f, {0, 0, 50, 50}},
        {"radial full", F::Radial360, 0, true, 1, {0, 0, 100, 50}},
    };
    Image* img = MakeImage("Fill", canvas, {50, 25}, {100, 50});
    img->imageType = ImageType::Filled;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        // The same image is reused, so each row sets all four fill fields before building.
        Build();
        const Rect b = DrawnBounds(list);
        EXPECT_NEAR(b.x, c.bounds.x, 1e-3f);
        EXPECT_NEAR(b.y, c.bounds.y, 1e-3f);
        EXPECT_NEAR(b.width, c.bounds.width, 1e-3f);
        EXPECT_NEAR(b.height, c.bounds.height, 1e-3f);
        // Bounds alone would accept a wrong shape of the right extent, so the area is checked too:
        // a quarter of 5000 is 1250, which is 50 x 25.
        EXPECT_NEAR(Area(list), 100 * 50 * c.amount, 0.5f);
    }
    // Any amount from any origin: the sweep is measured in the picture's own
    // square, so the area follows the angle closely (exactly at each eighth).
    img->fillMethod = F::Radial360;
    // An amount of 0.1 sweeps 36 degrees. In a unit square that is a triangle with legs 0.5 and
    // 0.5 x tan 36 = 0.363, an area of 0.091 instead of 0.1, which the 0.015 tolerance allows.
    for (float a : {0.1f, 0.37f, 0.5f, 0.8f, 0.99f})
        for (int origin = 0; origin < 4; ++origin) {
            img->fillAmount = a;
            img->fillOrigin = origin;
            Build();
            EXPECT_NEAR(Area(list) / 5000, a, 0.015f) << "amount " << a << " origin " << origin;
        }
    img->fillAmount = 0;
    Build();
    EXPECT_TRUE(list.Empty());
}

TEST_F(Draw, SlicedKeepsItsCorners) {
    Image* img = MakeImage("Panel", canvas, {100, 50}, {200, 100});
    img->SetPicture(ProceduralPictures::RoundedRect(32, 32, 8, Color::White()));
    img->imageType = ImageType::Sliced;
    img->border = {8, 8, 8, 8};
    Build();
    EXPECT_EQ(list.vertices.size(), 36u);  // nine quads
    EXPECT_EQ(list.vertices[0].x, 0);      // lower-left corner quad: 8x8, picture 0..0.25
    EXPECT_EQ(list.vertices[2].x, 8);
    EXPECT_EQ(list.vertices[2].y, 8);
    // The border is 8 of the picture's 32 pixels, so the corner ends at u = 8 / 32.
    EXPECT_FLOAT_EQ(list.vertices[2].u, 0.25f);

    img->rectTransform().SetSizeDelta({10, 10});  // smaller than its corners: they shrink
    Build();
    EXPECT_EQ(DrawnBounds(list), (Rect{95, 45, 10, 10}));
    // The two borders want 8 + 8 = 16 but only 10 is there, so each is scaled to 8 x 10 / 16 = 5.
    EXPECT_FLOAT_EQ(list.vertices[2].x - list.vertices[0].x, 5);
}

TEST_F(Draw, PreserveAspectAndRotation) {
    Image* img = MakeImage("Pic", canvas, {100, 100}, {200, 100});
    img->SetPicture(ProceduralPictures::Circle(20, Color::White()));
    img->preserveAspect = true;
    Build();
    // The picture is square, so the largest fit in 200 x 100 is 100 x 100, centred: x runs from 50
    // to 150.
    EXPECT_EQ(DrawnBounds(list), (Rect{50, 50, 100, 100}));

    // A square turned by 90 degrees has the same bounds, so the full 200 x 100 rectangle is needed
    // to make the rotation visible.
    img->preserveAspect = false;
    img->transform().SetLocalEulerAngles({0, 0, 90});
    Build();
    const Rect b = DrawnBounds(list);
    EXPECT_NEAR(b.x, 50, 1e-3f);
    EXPECT_NEAR(b.y, 0, 1e-3f);
    EXPECT_NEAR(b.width, 100, 1e-3f);
    EXPECT_NEAR(b.height, 200, 1e-3f);
}

// Headless, nothing draws the interface: the frame leaves its list to be
// built when something reads it, and a read sees the interface as it is.
TEST_F(Draw, UnderTheHeadlessRendererTheListIsBuiltWhenRead) {
    NullRenderer headless;
    Image* img = MakeImage("A", canvas, {10, 10}, {10, 10});
    Frames(1);
    EXPECT_EQ(UI::drawList().vertices.size(), 4u);
    // The list was already read once with four vertices, so a stale copy would show up in the next
    // read.
    img->gameObject().SetActive(false);
    Frames(1);
    // The pointer comparison is an ASSERT because the following lines dereference Current().
    ASSERT_EQ(DrawList2D::Current(), &UI::drawList());
    EXPECT_TRUE(DrawList2D::Current()->Empty());
    img->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(DrawList2D::Current()->vertices.size(), 4u);
    // Reset runs while the local renderer is still alive; the next test shows that it turns
    // Current() to null.
    UI::Reset();
}

TEST_F(Draw, TheFrameOffersItsListToTheRenderer) {
    MakeImage("A", canvas, {10, 10}, {10, 10});
    Frames(1);
    // The frame must publish the very object that UI::drawList() returns, not a copy of it.
    ASSERT_EQ(DrawList2D::Current(), &UI::drawList());
    EXPECT_EQ(UI::drawList().vertices.size(), 4u);
    UI::Reset();
    EXPECT_EQ(DrawList2D::Current(), nullptr);
}
