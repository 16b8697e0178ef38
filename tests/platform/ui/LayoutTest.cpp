/*
 * Checks where rectangles land on the screen, from anchors, pivots and offsets up through canvas
 * scaling, transform edits and safe-area insets. Much of it is table-driven: a row sets something
 * up, and the resulting rectangle is compared with numbers worked out by hand, y growing upwards
 * from the window's lower-left corner. The window size and the insets are global state, which the
 * base fixture resets around each test. Where the window, the canvas settings or a parent's size
 * change, a frame is run before the rectangles are read, so that layout has caught up.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "platform/ui/SafeAreaFitter.h"

using namespace platform;
using namespace platform::ui;

namespace {

void ExpectRect(const Rect& got, const Rect& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.width, want.width, tol);
    EXPECT_NEAR(got.height, want.height, tol);
}

void ExpectVec(Vec2 got, Vec2 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

}  // namespace

class Layout : public UiTest {
protected:
    // A 400x200 panel filling the window's lower-left corner.
    GameObject* Panel() {
        Canvas* c = MakeCanvas();
        // The pivot defaults to the middle, so the position is the panel's centre: 200 - 400/2 = 0
        // and 100 - 200/2 = 0. With its corner at the window's origin and a canvas scale of 1,
        // points measured from the panel's corner have the same numbers on the screen.
        return &MakeRect("Panel", &c->gameObject(), {0, 0}, {0, 0}, {200, 100}, {400, 200})
                    ->gameObject();
    }
};

TEST_F(Layout, AnchorsPivotsAndOffsetsPlaceTheRectangle) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect screen;
        Vec2 offsetMin, offsetMax;
    };
    // The size is the anchors' span of the panel plus sizeDelta. In the stretched row the width is
    // 400 - 20 = 380 around a centre at 200, so the left edge is 200 - 190 = 10. In the top bar
    // the pivot's y is 200 - 5 = 195, and 30 units below it is 165. offsetMin is anchoredPosition
    // - pivot * sizeDelta, so the stretched row gives 0 - 0.5 * -20 = 10.
    const Case cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         {150, 75, 100, 50},
         {-50, -25},
         {50, 25}},
        {"lower-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {30, 40},
         {10, 20, 30, 40},
         {10, 20},
         {40, 60}},
        {"upper-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {30, 40},
         {360, 140, 30, 40},
         {-40, -60},
         {-10, -20}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -40},
         {10, 20, 380, 160},
         {10, 20},
         {-10, -20}},
        {"bar along the top",
         {0, 1},
         {1, 1},
         {.5f, 1},
         {0, -5},
         {0, 30},
         {0, 165, 400, 30},
         {0, -35},
         {0, -5}},
        {"pivot at the upper-left",
         {.5f, .5f},
         {.5f, .5f},
         {0, 1},
         {0, 0},
         {100, 50},
         {200, 50, 100, 50},
         {0, -50},
         {100, 0}},
        {"partial anchors",
         {.25f, 0},
         {.75f, .5f},
         {.5f, .5f},
         {5, 5},
         {0, 0},
         {105, 5, 200, 100},
         {5, 5},
         {5, 5}},
    };
    GameObject* panel = Panel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = MakeRect(c.name, panel, c.anchorMin, c.anchorMax, c.anchoredPosition,
                                     c.sizeDelta, c.pivot);
        ExpectRect(rt->ScreenRect(), c.screen);
        ExpectVec(rt->offsetMin(), c.offsetMin);
        ExpectVec(rt->offsetMax(), c.offsetMax);
        // The local rectangle is measured from the pivot, so its corner is minus the pivot's share
        // of the size: pivot (0, 1) on 100x50 gives (0, -50).
        const Rect local = rt->rect();
        ExpectVec({local.x, local.y}, -c.pivot * Vec2(c.screen.width, c.screen.height));
    }
}

TEST_F(Layout, EditsKeepWhatTheyShould) {
    struct Case {
        const char* name;
        bool stretched;
        std::function<void(RectTransform&)> edit;
        Rect screen;
    };
    // Rows that aren't stretched start at {150, 75, 100, 50}, centred on the panel's middle (200,
    // 100). Moving offsetMin.x from -50 to -60 puts the left edge at 140 while the right one stays
    // at 250, hence width 110. The top inset gives y = 200 - 5 - 20 = 175. Axis 0 is horizontal: a
    // width of 300 about the centre runs from 50 to 350, and the height stays 200. With the pivot
    // at (0, 0), the lower-left corner itself lands on the anchor point.
    const Case cases[] = {
        {"offsetMin moves only the lower-left corner",
         false,
         [](RectTransform& r) {
             r.SetOffsetMin({-60, -25});
         },
         {140, 75, 110, 50}},
        {"offsetMax moves only the upper-right corner",
         false,
         [](RectTransform& r) {
             r.SetOffsetMax({60, 40});
         },
         {150, 75, 110, 65}},
        {"inset from the left edge",
         false,
         [](RectTransform& r) { r.SetInsetAndSizeFromParentEdge(RectEdge::Left, 10, 50); },
         {10, 75, 50, 50}},
        {"inset from the top edge",
         false,
         [](RectTransform& r) { r.SetInsetAndSizeFromParentEdge(RectEdge::Top, 5, 20); },
         {150, 175, 100, 20}},
        {"size with stretched anchors",
         true,
         [](RectTransform& r) { r.SetSizeWithCurrentAnchors(0, 300); },
         {50, 0, 300, 200}},
        {"pivot change keeps the anchored position",
         false,
         [](RectTransform& r) {
             r.SetPivot({0, 0});
         },
         {200, 100, 100, 50}},
    };
    GameObject* panel = Panel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rectangle for each row, so one edit can't carry over into the next.
        RectTransform* rt =
            c.stretched ? MakeRect(c.name, panel, {0, 0}, {1, 1}, {0, 0}, {0, 0})
                        : MakeRect(c.name, panel, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50});
        c.edit(*rt);
        ExpectRect(rt->ScreenRect(), c.screen);
    }
}

TEST_F(Layout, CanvasScalesToTheWindow) {
    struct Case {
        const char* name;
        int w, h;
        CanvasScaleMode mode;
        float scaleFactor;
        ScreenMatchMode match;
        float matchWidthOrHeight;
        float expectScale;
        Rect corner;  // a 100x100 box 10 units in from the upper-right corner
    };
    // The square root of 2, the scale expected halfway between a width ratio of 2 and a height
    // ratio of 1. The blend is geometric, 2^0.5 * 1^0.5; a plain average would give 1.5.
    const float r2 = 1.41421356f;
    // No reference resolution is set here, so the rows rely on the canvas default, and the
    // expected scales fit 540x960. A 1080x960 window then has ratios 2 and 1: Expand takes the
    // smaller, Shrink the larger. The box's far corner is 10 + 100 = 110 units from the window's
    // edges, so at scale 2 its x is 1080 - 220 = 860.
    const Case cases[] = {
        {"pixels",
         540,
         960,
         CanvasScaleMode::ConstantPixelSize,
         1,
         ScreenMatchMode::Expand,
         0,
         1,
         {430, 850, 100, 100}},
        {"pixels doubled",
         540,
         960,
         CanvasScaleMode::ConstantPixelSize,
         2,
         ScreenMatchMode::Expand,
         0,
         2,
         {320, 740, 200, 200}},
        {"twice the reference",
         1080,
         1920,
         CanvasScaleMode::ScaleWithScreenSize,
         1,
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         2,
         {860, 1700, 200, 200}},
        {"wide, match width",
         1080,
         960,
         CanvasScaleMode::ScaleWithScreenSize,
         1,
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         2,
         {860, 740, 200, 200}},
        {"wide, match height",
         1080,
         960,
         CanvasScaleMode::ScaleWithScreenSize,
         1,
         ScreenMatchMode::MatchWidthOrHeight,
         1,
         1,
         {970, 850, 100, 100}},
        {"wide, halfway",
         1080,
         960,
         CanvasScaleMode::ScaleWithScreenSize,
         1,
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         r2,
         {1080 - 110 * r2, 960 - 110 * r2, 100 * r2, 100 * r2}},
        {"wide, expand",
         1080,
         960,
         CanvasScaleMode::ScaleWithScreenSize,
         1,
         ScreenMatchMode::Expand,
         0,
         1,
         {970, 850, 100, 100}},
        {"wide, shrink",
         1080,
         960,
         CanvasScaleMode::ScaleWithScreenSize,
         1,
         ScreenMatchMode::Shrink,
         0,
         2,
         {860, 740, 200, 200}},
    };
    // One canvas and one box serve all the rows. Each row must therefore set every field it
    // depends on, or it would inherit the value of the row before.
    Canvas* canvas = MakeCanvas();
    RectTransform* box =
        MakeRect("Box", &canvas->gameObject(), {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(c.w, c.h);
        canvas->scaleMode = c.mode;
        canvas->scaleFactor = c.scaleFactor;
        canvas->screenMatchMode = c.match;
        canvas->matchWidthOrHeight = c.matchWidthOrHeight;
        EXPECT_NEAR(canvas->ComputeScaleFactor(), c.expectScale, 1e-4f);
        Frames(1);  // the frame's layout pass follows the window
        // The box's pivot is its upper-right corner, so its world position must be that corner of
        // the expected rectangle, in window pixels.
        const Vec3 p = box->transform().position();
        EXPECT_NEAR(p.x, c.corner.xMax(), 1e-2f);
        EXPECT_NEAR(p.y, c.corner.yMax(), 1e-2f);
        ExpectRect(box->ScreenRect(), c.corner, 1e-2f);
        // The canvas's own rectangle covers the whole window in pixels, whatever the scale.
        ExpectRect(canvas->rectTransform().ScreenRect(),
                   {0, 0, static_cast<float>(c.w), static_cast<float>(c.h)}, 1e-2f);
    }
}

TEST_F(Layout, TransformScaleAndMovesCarryThrough) {
    GameObject* panel = Panel();
    RectTransform* child = MakeRect("Child", panel, {0, 0}, {0, 0}, {50, 50}, {20, 20});

    // Scaling the panel (a scale tween) scales the child's screen rectangle
    // about the panel's pivot.
    panel->transform().SetLocalScale({2, 2, 1});
    // Distances from the panel's pivot (200, 100) double: the child's corner at (40, 40) goes to
    // 200 - 160 * 2 = -120 and 100 - 60 * 2 = -20.
    ExpectRect(child->ScreenRect(), {-120, -20, 40, 40});
    EXPECT_EQ(child->lossyScale(), Vec3(2, 2, 1));
    panel->transform().SetLocalScale({1, 1, 1});

    // Moving the transform (a position tween) moves the anchored position,
    // which then survives the parent changing size.
    child->transform().SetPosition(child->transform().position() + Vec3(10, 0, 0));
    // At canvas scale 1 and panel scale 1, ten world units are ten units of anchored position.
    ExpectVec(child->anchoredPosition(), {60, 50});
    panel->GetComponent<RectTransform>()->SetSizeDelta({300, 200});
    Frames(1);
    // The panel shrinks about its centre, so its left edge moves from 0 to 50. The child is
    // anchored to that corner: 50 + 60 - 10 = 100.
    ExpectRect(child->ScreenRect(), {100, 40, 20, 20});

    // Moving to another parent keeping the world place keeps the screen
    // place; keeping the local placement keeps the anchored position.
    RectTransform* other = MakeRect("Other", &panel->transform().parent()->gameObject(), {1, 1},
                                    {1, 1}, {-50, -50}, {100, 100});
    // The new parent covers x 440 to 540 and y 860 to 960, far from the child, so a kept world
    // place can't be confused with a kept anchored position.
    child->transform().SetParent(&other->transform(), true);
    Frames(1);
    ExpectRect(child->ScreenRect(), {100, 40, 20, 20});
    child->transform().SetParent(&panel->transform(), false);
    const Vec2 before = child->anchoredPosition();
    child->transform().SetParent(&other->transform(), false);
    Frames(1);
    ExpectVec(child->anchoredPosition(), before);
    // The parent's lower-left corner, plus the anchored position, minus half of the child's 20
    // units.
    ExpectRect(child->ScreenRect(), {440 + before.x - 10, 860 + before.y - 10, 20, 20});
}

TEST_F(Layout, SafeAreaFromTheFlag) {
    struct Case {
        const char* flag;
        int w, h;
        bool ok;
        Rect area;
    };
    // The four numbers are top, bottom, left and right: "40,20,10,30" leaves x = 10, y = 20, width
    // 540 - 10 - 30 = 500 and height 960 - 40 - 20 = 900. The notch preset depends on the window's
    // orientation: upright it takes 52 from the top and 34 from the bottom; on its side 52 from
    // both left and right and 19 from the bottom.
    const Case cases[] = {
        {"none", 540, 960, true, {0, 0, 540, 960}},
        {"40,20,10,30", 540, 960, true, {10, 20, 500, 900}},
        {"0.5,0,0,0", 540, 960, true, {0, 0, 540, 959.5f}},
        {"notch", 540, 960, true, {0, 34, 540, 874}},
        {"notch", 960, 540, true, {52, 19, 856, 521}},
        {"600,600,0,0", 540, 960, true, {0, 600, 540, 0}},  // too big: empty, not negative
        {"1,2,3", 540, 960, false, {}},
        {"1,2,3,4,5", 540, 960, false, {}},
        {"a,b,c,d", 540, 960, false, {}},
        {"-1,0,0,0", 540, 960, false, {}},
        {"", 540, 960, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " at " + std::to_string(c.w));
        // Known insets go in before each row, so a rejected flag can be seen to leave them alone:
        // 100 - 7 - 7 = 86.
        SafeAreaSettings::SetInsets({7, 7, 7, 7});
        std::string error;
        EXPECT_EQ(SafeAreaSettings::ApplyFlag(c.flag, error), c.ok);
        EXPECT_EQ(error.empty(), c.ok) << error;
        if (c.ok) {
            ExpectRect(SafeAreaSettings::SafeAreaFor(c.w, c.h), c.area);
        } else {  // a bad flag changes nothing
            ExpectRect(SafeAreaSettings::SafeAreaFor(100, 100), {7, 7, 86, 86});
        }
    }
}

TEST_F(Layout, SafeAreaFitterFollowsTheArea) {
    Canvas* canvas = MakeCanvas();
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // The offsets are deliberately not zero. The fitter has to overwrite them, or the rectangle
    // would miss the safe area by a few pixels.
    auto* root = MakeRect("SafeRoot", &canvas->gameObject(), {0, 0}, {1, 1}, {5, 5}, {-3, -3});
    auto* fitter = root->gameObject().AddComponent<SafeAreaFitter>();
    SafeAreaSettings::SetInsets({40, 20, 10, 30});
    Frames(1);
    ExpectRect(root->ScreenRect(), {10, 20, 500, 900}, 1e-2f);

    // Turning the window re-applies it in the next frame.
    SafeAreaSettings::SetNotchPreset();
    Screen::SetSize(960, 540);
    Frames(1);
    ExpectRect(root->ScreenRect(), {52, 19, 856, 521}, 1e-2f);

    // With x released the rectangle spans the full 960 again while y keeps its inset. Neither the
    // window nor the insets changed, so the fitter must also notice a change of its own switch.
    fitter->conformX = false;
    Frames(1);
    ExpectRect(root->ScreenRect(), {0, 19, 960, 521}, 1e-2f);
}
