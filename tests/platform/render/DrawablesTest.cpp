// Lines, 3D text, sprites, the font they share and animator clips.
#include <filesystem>
#include <fstream>

#include "RenderTestUtil.h"
#include "platform/render/Animator.h"
#include "platform/render/Font.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

using namespace platform;

namespace {

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    // eps bounds the straight-line distance between the two points, not each axis on its own, and
    // a distance of exactly eps still passes.
    if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// ---- lines ----------------------------------------------------------------------

TEST_F(RenderTest, LineIsARibbonOfItsWidthFacingTheCamera) {
    auto* line = engine().CreateObject("beam")->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 0, 0}, {0, 0, 0}, {2, 1, 0}});
    line->startWidth = 0.2f;
    line->endWidth = 0.4f;
    ViewInfo view;
    // The view sits on the -z side and the first segment runs along x, so the only direction
    // across both is y. That is why the ribbon's first edge has to come out vertical.
    view.position = {0, 0, -10};
    DynamicGeometry g;
    line->BuildGeometry(view, g);
    // Each point contributes a pair of edge vertices and each segment between points two
    // triangles: 3 * 2 = 6 vertices and 2 * 2 * 3 = 12 indices.
    ASSERT_EQ(g.vertices.size(), 6u);
    EXPECT_EQ(g.indices.size(), 12u);
    for (uint32_t i : g.indices)
        EXPECT_LT(i, 6u);
    // The first point's edge is startWidth across, perpendicular to the line
    // and to the view, i.e. vertical here.
    const Vec3 d0 = g.vertices[1].position - g.vertices[0].position;
    EXPECT_NEAR(glm::length(d0), 0.2f, 1e-5f);
    EXPECT_NEAR(std::abs(d0.y), 0.2f, 1e-3f);
    // Vertices 4 and 5 are the last point's pair, where the width has gone from startWidth to
    // endWidth.
    const Vec3 d2 = g.vertices[5].position - g.vertices[4].position;
    EXPECT_NEAR(glm::length(d2), 0.4f, 1e-5f);

    // Local points follow the object.
    line->useWorldSpace = false;
    // The same points are now offsets from the object, so they span y = 10 to 11: the middle point
    // lands on (0, 10, 0) and the world origin falls outside the box.
    line->transform().SetPosition({0, 10, 0});
    EXPECT_TRUE(line->bounds().Contains({0, 10, 0}));
    EXPECT_FALSE(line->bounds().Contains({0, 0, 0}));
    // One point has no segment to span, so nothing may be emitted. The geometry is cleared first
    // so that what is checked comes from this call alone.
    line->SetPositionCount(1);
    g.Clear();
    line->BuildGeometry(view, g);
    EXPECT_TRUE(g.vertices.empty());
    line->SetPosition(5, {1, 1, 1});  // out of range: ignored
    EXPECT_EQ(line->positionCount(), 1);
}

// ---- font and text ------------------------------------------------------------------

TEST(FontTest, DecodesUtf8AndSurvivesBadBytes) {
    // Malformed input costs one U+FFFD per bad byte and decoding resumes at the very next byte. So
    // the two bytes of a cut-off three-byte sequence give two replacements, and the '(' after a
    // lone lead byte is kept rather than swallowed.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<uint32_t> want;
    } cases[] = {
        {"ascii", "Ab", {'A', 'b'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"stray continuation",
         "\x80"
         "a",
         {0xFFFD, 'a'}},
        {"cut short", "a\xE2\x82", {'a', 0xFFFD, 0xFFFD}},
        {"bad follower", "\xC3(", {0xFFFD, '('}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        // The loop has no step of its own: NextCodepoint moves i past what it has read. It must
        // therefore move on by at least one byte even on bad input, or this would never end.
        for (size_t i = 0; i < c.bytes.size();)
            got.push_back(Font::NextCodepoint(c.bytes, i));
        EXPECT_EQ(got, c.want) << c.name;
    }
}

TEST(FontTest, MeasuresTextAndReportsAMissingFile) {
    auto f = Font::Default();
    // The default font is looked up on the machine running the tests, so its absence skips the
    // test rather than failing it.
    if (!f) GTEST_SKIP() << Font::kDefaultPath << " is not installed";
    EXPECT_GT(f->MeasureLine("WWW", 20), f->MeasureLine("iii", 20));
    EXPECT_NEAR(f->MeasureLine("abc", 40), 2 * f->MeasureLine("abc", 20), 1e-3f);
    // A block is as wide as its widest line and as high as its number of lines. lineHeight() is
    // measured at the baked pixelHeight(), hence the scaling by 20 / pixelHeight().
    const Vec2 two = f->MeasureText("ab\nlonger line", 20);
    EXPECT_NEAR(two.x, f->MeasureLine("longer line", 20), 1e-3f);
    EXPECT_NEAR(two.y, 2 * f->lineHeight() * 20 / f->pixelHeight(), 1e-3f);
    EXPECT_TRUE(f->HasGlyph(0x20AC));                                  // the euro sign is baked
    EXPECT_EQ(f->GetGlyph(0x4E2D).advance, f->GetGlyph('?').advance);  // not baked: '?'
    ASSERT_NE(f->atlas(), nullptr);
    EXPECT_EQ(f->atlas()->rgba.size(), size_t(f->atlas()->width) * f->atlas()->height * 4);

    LogCapture log;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(log.Count("Font: cannot read \"/nonexistent/font.ttf\""), 1);
    const auto notFont = std::filesystem::temp_directory_path() / "breakin-not-a-font.ttf";
    { std::ofstream(notFont) << "hello"; }
    // The stream that wrote the file was a temporary, closed at the end of its own statement, so
    // Load sees the complete five bytes: a readable file with the wrong content, unlike the
    // missing one above.
    EXPECT_EQ(Font::Load(notFont.string()), nullptr);
    EXPECT_TRUE(log.Contains("is not a TrueType font"));
}

TEST_F(RenderTest, TextMeshAnchorsAndSizesItsBlock) {
    if (!Font::Default()) GTEST_SKIP() << "no font";
    auto* text = engine().CreateObject("label")->AddComponent<TextMesh>();
    text->text = "1234";
    text->fontSize = 20;
    text->characterSize = 0.5f;
    const Vec2 size = text->LocalSize();
    EXPECT_NEAR(size.y, 1.f, 1e-4f);  // 0.5 * 20 / 10 units for one line
    EXPECT_GT(size.x, 0.5f);
    // The anchor is the point of the block that sits at the object's origin. With UpperLeft the
    // text runs right and down from there, so its centre is at (+width / 2, -height / 2);
    // LowerRight mirrors both signs.
    struct Case {
        TextAnchor anchor;
        Vec3 centre;
    } cases[] = {
        {TextAnchor::UpperLeft, {size.x / 2, -size.y / 2, 0}},
        {TextAnchor::MiddleCenter, {0, 0, 0}},
        {TextAnchor::LowerRight, {-size.x / 2, size.y / 2, 0}},
    };
    for (const Case& c : cases) {
        // The anchor is a plain field, so bounds() and BuildGeometry have to pick up the change
        // without being told. The object stays at the origin, which lets world bounds be compared
        // with local centres.
        text->anchor = c.anchor;
        EXPECT_TRUE(Near(text->bounds().center, c.centre)) << static_cast<int>(c.anchor);
        DynamicGeometry g;
        text->BuildGeometry({}, g);
        ASSERT_EQ(g.vertices.size(), 16u);  // four glyph quads
        // Glyphs lie inside the block (a little slack for side bearings).
        Bounds slack = text->bounds();
        slack.extents += Vec3(0.05f);
        for (const DynamicVertex& v : g.vertices)
            EXPECT_TRUE(slack.Contains(v.position));
    }
    text->text = "a\nb";
    // Two lines at the one unit per line found above; the newline adds height but no glyph.
    EXPECT_NEAR(text->LocalSize().y, 2.f, 1e-3f);
    EXPECT_EQ(text->drawTexture(), Font::Default()->atlas());
}

TEST_F(RenderTest, TextWithoutAFontDrawsNothingAndSaysSoOnce) {
    // The default path is shared by all users of the default font, so the last line of this test
    // puts it back. The checks in between are EXPECTs, which carry on after a failure and so still
    // reach that line.
    Font::SetDefaultPath("/nonexistent/DejaVuSans.ttf");
    MakeCamera();
    auto* text = engine().CreateObject("label")->AddComponent<TextMesh>();
    text->text = "hidden";
    // Several frames run so that a load retried every frame would show up as more than one log
    // line.
    Frames(3);
    EXPECT_EQ(text->font(), nullptr);
    EXPECT_EQ(log.Count("Font: cannot read"), 1);
    EXPECT_TRUE(renderer().lastPlan().passes[0].items.empty());
    EXPECT_EQ(text->LocalSize(), Vec2(0, 0));
    Font::SetDefaultPath(Font::kDefaultPath);
}

// ---- sprites --------------------------------------------------------------------------

TEST_F(RenderTest, SpriteQuadHasThePictureSizeAndFlips) {
    auto pic = std::make_shared<Picture>();
    pic->width = 200;
    pic->height = 100;
    pic->rgba.assign(200 * 100 * 4, 255);
    auto* sr = engine().CreateObject("icon")->AddComponent<SpriteRenderer>();
    // The second argument is pixels per unit: 200 x 100 pixels at 100 per unit make a quad of 2 x
    // 1 units. Extents are half sizes, so the bounds have 1 and 0.5, and no depth.
    sr->sprite = Sprite::Create(pic, 100);
    EXPECT_EQ(sr->size(), Vec2(2, 1));
    EXPECT_TRUE(Near(sr->bounds().extents, {1, 0.5f, 0}));
    DynamicGeometry g;
    sr->BuildGeometry({}, g);
    ASSERT_EQ(g.vertices.size(), 4u);
    EXPECT_EQ(g.vertices[0].uv, Vec2(0, 0));
    sr->flipX = true;
    g.Clear();
    sr->BuildGeometry({}, g);
    // Flipping swaps the left and right texture coordinates; the quad keeps its corners, so vertex
    // 0 goes from u = 0 to u = 1.
    EXPECT_EQ(g.vertices[0].uv, Vec2(1, 0));
    EXPECT_EQ(sr->drawTexture(), pic);
    sr->sprite = nullptr;  // nothing to draw, no crash
    g.Clear();
    sr->BuildGeometry({}, g);
    EXPECT_TRUE(g.vertices.empty());
}

// A sprite cut from an atlas is its part's size and shows only its part.
TEST_F(RenderTest, AtlasSpriteIsItsPartOfThePicture) {
    auto atlas = std::make_shared<Picture>();
    atlas->width = atlas->height = 400;
    atlas->rgba.assign(400 * 400 * 4, 255);
    auto part = Sprite::Create(atlas, 100);
    part->uvRect = {0.25f, 0.5f, 0.25f, 0.5f};  // 100 x 200 pixels
    auto* sr = engine().CreateObject("badge")->AddComponent<SpriteRenderer>();
    sr->sprite = part;
    // uvRect holds x, y, width and height as fractions of the picture: 0.25 * 400 = 100 pixels
    // across and 0.5 * 400 = 200 down, which is 1 x 2 units at 100 pixels per unit.
    EXPECT_EQ(sr->size(), Vec2(1, 2));
    DynamicGeometry g;
    sr->BuildGeometry({}, g);
    ASSERT_EQ(g.vertices.size(), 4u);
    // Each starts at the opposite end of the 0 to 1 range, so the first vertex already replaces
    // both.
    Vec2 lo(1), hi(0);
    for (const auto& v : g.vertices) {
        lo = glm::min(lo, v.uv);
        hi = glm::max(hi, v.uv);
    }
    EXPECT_EQ(lo, Vec2(0.25f, 0.5f));
    EXPECT_EQ(hi, Vec2(0.5f, 1.0f));
}

// ---- animator -----------------------------------------------------------------------------

class AnimatorTest : public RenderTest {
protected:
    // Sets up two clips on one animator. "cut" plays once on a trigger and moves and turns the
    // child over half a second; "idle" loops over one second and doubles the scale.
    AnimatorTest() {
        root = engine().CreateObject("cutters");
        blade = engine().CreateObject("blade", &root->transform());
        anim = root->AddComponent<Animator>();
        AnimationClip cut;
        cut.name = "cut";
        cut.trigger = "start";
        AnimationTrack t;
        t.path = "blade";
        t.position = t.rotation = true;
        t.keys = {{0, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {0.5f, {0, 1, 0}, {0, 0, 90}, {1, 1, 1}}};
        cut.tracks = {t};
        AnimationClip idle;
        idle.name = "idle";
        idle.loop = true;
        AnimationTrack s;
        // This track has no path, so it drives the animator's own object instead of a child.
        s.scale = true;
        s.keys = {{0, {}, {}, {1, 1, 1}}, {1, {}, {}, {2, 2, 2}}};
        idle.tracks = {s};
        anim->clips = {cut, idle};
    }
    GameObject* root;
    GameObject* blade;
    Animator* anim;
};

TEST_F(AnimatorTest, TriggerPlaysTheClipAndHoldsItsLastPose) {
    anim->SetTrigger("start");
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(anim->currentClip(), "cut");
    // Position and angle are both interpolated: 0.25 s of the 0.5 s clip gives half of 1 unit and
    // half of 90 degrees.
    Frames(15);  // a quarter second: half way
    EXPECT_TRUE(Near(blade->transform().localPosition(), {0, 0.5f, 0}, 1e-3f));
    EXPECT_NEAR(blade->transform().localEulerAngles().z, 45, 0.1f);
    // That makes 45 frames, or 0.75 s, well past the clip's end, so the last key must have been
    // held and not extrapolated.
    Frames(30);
    EXPECT_TRUE(Near(blade->transform().localPosition(), {0, 1, 0}));
    EXPECT_FALSE(anim->isPlaying());
    // Triggering again starts over.
    anim->SetTrigger("start");
    // No frame has run since the trigger, so SetTrigger itself has to apply the first key.
    EXPECT_TRUE(Near(blade->transform().localPosition(), {0, 0, 0}));
}

TEST_F(AnimatorTest, DefaultClipLoopsAndResumesAfterATrigger) {
    anim->defaultClip = "idle";
    Frames(1);  // starts
    EXPECT_EQ(anim->currentClip(), "idle");
    Frames(90);  // 1.5 s into a 1 s loop: half way again
    // The tolerance leaves room for the frame that started the clip: one frame moves the scale by
    // 1/60, about 0.017.
    EXPECT_NEAR(root->transform().localScale().x, 1.5f, 0.03f);
    anim->SetTrigger("start");
    // The triggered clip takes 30 frames, so 40 are enough for it to end and hand back to the
    // default clip.
    Frames(40);
    EXPECT_EQ(anim->currentClip(), "idle");
}

TEST_F(AnimatorTest, UnknownTriggersWarnOnceAndMissingTargetsAreSkipped) {
    anim->SetTrigger("nope");
    anim->SetTrigger("nope");
    EXPECT_EQ(log.Count("no clip for trigger \"nope\""), 1);
    EXPECT_FALSE(anim->isPlaying());
    anim->SetTrigger("start");
    // The clip is already playing when its target is destroyed, so the animator must cope with a
    // child that was there at the start and is now gone.
    engine().DestroyImmediate(blade);  // the animated child goes mid-clip
    Frames(40);
    EXPECT_FALSE(anim->isPlaying());
}

TEST(AnimatorSample, InterpolatesAndClamps) {
    AnimationTrack t;
    // The first key is at 1 s, not 0, so times on both sides of the keys can be tried. At 2.5 s
    // the fraction is (2.5 - 1) / 2 = 0.75, giving x = 3 and scale 1 + 0.75 * 2 = 2.5.
    t.keys = {{1, {0, 0, 0}, {}, {1, 1, 1}}, {3, {4, 0, 0}, {}, {3, 3, 3}}};
    struct Case {
        float time;
        float x, scale;
    } cases[] = {{0, 0, 1}, {1, 0, 1}, {2, 2, 2}, {2.5f, 3, 2.5f}, {9, 4, 3}};
    for (const Case& c : cases) {
        const AnimationKey k = Animator::Sample(t, c.time);
        EXPECT_NEAR(k.position.x, c.x, 1e-5f) << c.time;
        EXPECT_NEAR(k.scale.y, c.scale, 1e-5f) << c.time;
    }
    // A track without keys yields a neutral pose; a scale of zero here would make the object
    // vanish.
    EXPECT_EQ(Animator::Sample(AnimationTrack{}, 1).scale, Vec3(1));
}

}  // namespace
