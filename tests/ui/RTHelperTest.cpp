// The layout helpers against their rules: edge and move formulas over anchor
// presets (for a centred parent they are the familiar 2 aMin P.xMin forms,
// and for any parent pivot they put the edge at the same place), the anchor
// and pivot presets, and the point conversions.
#include <gtest/gtest.h>

#include <tuple>

#include "EngineFixture.h"
#include "platform/ui/RectTransform.h"
#include "ui/AnchorPresets.h"
#include "ui/Anchors.h"
#include "ui/Cast.h"
#include "ui/RectTransformExtension.h"
#include "ui/RectTransformExtensions.h"

namespace {

using Common::RTHelper::AnchorPresets;
using Common::RTHelper::Anchors;
using Common::RTHelper::MinMax;
using Common::RTHelper::PivotPresets;
using X = Common::RTHelper::RectTransformExtension;
using platform::Vec2;
using platform::ui::RectTransform;

// Each test builds a fresh parent and child through Child(), calls one layout helper at a time,
// and compares the resulting offsets, anchors or positions with values worked out by hand from the
// 400 x 200 parent. Child() also stores the parent in the fixture, so that
// CornerFromParentCorner() and the later checks can reach it. A second call overwrites that
// pointer, so a test that loops must destroy the current parent before it builds the next pair.
class RTHelperTest : public EngineTest {
protected:
    // A 400 x 200 parent with the given pivot and a 40 x 20 child.
    RectTransform& Child(const MinMax& anchors, Vec2 parentPivot = Vec2(0.5f)) {
        platform::GameObject* p = engine().CreateObject("P");
        parent = &platform::ui::RequireRect(*p);
        parent->SetPivot(parentPivot);
        parent->SetSizeDelta({400, 200});
        platform::GameObject* c = engine().CreateObject("R", &p->transform());
        RectTransform& r = platform::ui::RequireRect(*c);
        r.SetAnchors(anchors.min, anchors.max);
        // With a point anchor the size delta is the size itself. With stretched anchors it is
        // added to the anchor span, so full stretch gives 400 - 20 by 200 - 10, that is 380 x 190.
        r.SetSizeDelta(anchors.min == anchors.max ? Vec2(40, 20) : Vec2(-20, -10));
        return r;
    }
    // The child's lower-left corner relative to the parent's, in the
    // parent's space.
    Vec2 CornerFromParentCorner(RectTransform& r) {
        // The parent is applied before the child, and both before anything is read, because the
        // child's local position depends on the parent's rectangle.
        parent->ApplyChain();
        r.ApplyChain();
        const platform::Rect pr = parent->rect();
        const platform::Rect cr = r.rect();
        const platform::Vec3 local = r.transform().localPosition();
        // The local position runs from pivot to pivot, and each rect's x and y run from its own
        // pivot to its lower-left corner. For a centred parent and a 40 wide child with its pivot
        // in the middle, a local x of -170 gives -170 - 20 + 200 = 10.
        return {local.x + cr.x - pr.x, local.y + cr.y - pr.y};
    }
    RectTransform* parent = nullptr;
};

const std::vector<std::pair<const char*, MinMax>> kPresets = {
    {"MiddleCenter", Anchors::MiddleCenter},
    {"BottomLeft", Anchors::BottomLeft},
    {"TopRight", Anchors::TopRight},
    {"StretchStretch", Anchors::StretchStretch},
    {"MiddleStretch", Anchors::MiddleStretch}};

TEST_F(RTHelperTest, EdgesFollowTheParentEdgeRulesForACentredParent) {
    const float W = 400, H = 200, xMin = -W / 2, xMax = W / 2, yMin = -H / 2, yMax = H / 2;
    for (const auto& [name, a] : kPresets) {
        SCOPED_TRACE(name);
        RectTransform& r = Child(a);
        X::SetLeft(r, 10);
        // Offsets count from the anchor, so the parent's left edge lies at -400 * a.min.x. A
        // centre anchor expects -200 + 10 = -190, a right-hand one -400 + 10 = -390.
        EXPECT_NEAR(r.offsetMin().x, 2 * a.min.x * xMin + 10, 1e-3);
        X::SetRight(r, 12);
        // A positive value pushes the right edge outward, past the parent's: a centre anchor
        // expects 200 + 12 = 212. MoveRight below has the opposite sign and goes inward.
        EXPECT_NEAR(r.offsetMax().x, 2 * (1 - a.max.x) * xMax + 12, 1e-3);
        X::SetTop(r, 14);
        EXPECT_NEAR(r.offsetMax().y, 2 * (1 - a.max.y) * yMax + 14, 1e-3);
        X::SetBottom(r, 16);
        EXPECT_NEAR(r.offsetMin().y, 2 * a.min.y * yMin + 16, 1e-3);

        X::MoveLeft(r, 5);
        // The child's size has no part in the formula, so it is the pivot that ends up 5 from the
        // edge. Anchors that sum to 1 expect -200 + 5 = -195.
        EXPECT_NEAR(r.anchoredPosition().x, xMin * (a.min.x + a.max.x) + 5, 1e-3);
        X::MoveRight(r, 5);
        EXPECT_NEAR(r.anchoredPosition().x, xMax * (2 - a.min.x - a.max.x) - 5, 1e-3);
        X::MoveTop(r, 7);
        EXPECT_NEAR(r.anchoredPosition().y, yMax * (2 - a.min.y - a.max.y) - 7, 1e-3);
        X::MoveBottom(r, 7);
        EXPECT_NEAR(r.anchoredPosition().y, yMin * (a.min.y + a.max.y) + 7, 1e-3);
        engine().Destroy(&parent->gameObject());
        Frames(1);
    }
}

TEST_F(RTHelperTest, AnOffCentreParentGetsTheSamePlacementAsACentredOne) {
    // The edge rules are written for any pivot: the child's corner lands the
    // same distance from the parent's corner.
    for (Vec2 pivot : {Vec2(0.5f), Vec2(0, 0), Vec2(1, 0.25f)}) {
        SCOPED_TRACE(pivot.x);
        RectTransform& r = Child(Anchors::MiddleCenter, pivot);
        X::SetLeft(r, 10);
        X::SetBottom(r, 6);
        EXPECT_NEAR(CornerFromParentCorner(r).x, 10, 1e-3);
        EXPECT_NEAR(CornerFromParentCorner(r).y, 6, 1e-3);
        X::MoveInside(r, 30, 40);  // the child's corner 30, 40 in from the parent's
        EXPECT_NEAR(CornerFromParentCorner(r).x, 30, 1e-3);
        EXPECT_NEAR(CornerFromParentCorner(r).y, 40, 1e-3);
        engine().Destroy(&parent->gameObject());
        Frames(1);
    }
}

// Right and Top count inward as positive, so they equal their setters with the sign turned, while
// Bottom keeps the sign. Whole vectors are compared, so a shortcut that disturbed the other axis
// would also fail.
TEST_F(RTHelperTest, SignedShortcutsMatchTheirSetters) {
    RectTransform& a = Child(Anchors::TopRight);
    X::Right(a, 10);
    const Vec2 right = a.offsetMax();
    X::SetRight(a, -10);
    EXPECT_EQ(a.offsetMax(), right);
    X::Bottom(a, 10);
    const Vec2 bottom = a.offsetMin();
    X::SetBottom(a, 10);
    EXPECT_EQ(a.offsetMin(), bottom);
    X::Top(a, 4);
    const Vec2 top = a.offsetMax();
    X::SetTop(a, -4);
    EXPECT_EQ(a.offsetMax(), top);
}

TEST_F(RTHelperTest, SetAnchorCoversEveryPresetAndBottomStretchOnlyMoves) {
    // The four numbers are min x, min y, max x, max y, with y growing upward.
    const std::vector<std::tuple<AnchorPresets, MinMax>> table = {
        {AnchorPresets::TopLeft, {0, 1, 0, 1}},
        {AnchorPresets::TopCenter, {0.5f, 1, 0.5f, 1}},
        {AnchorPresets::TopRight, {1, 1, 1, 1}},
        {AnchorPresets::MiddleLeft, {0, 0.5f, 0, 0.5f}},
        {AnchorPresets::MiddleCenter, {0.5f, 0.5f, 0.5f, 0.5f}},
        {AnchorPresets::MiddleRight, {1, 0.5f, 1, 0.5f}},
        {AnchorPresets::BottomLeft, {0, 0, 0, 0}},
        {AnchorPresets::BottonCenter, {0.5f, 0, 0.5f, 0}},
        {AnchorPresets::BottomRight, {1, 0, 1, 0}},
        {AnchorPresets::BottomStretch, {0.25f, 0.25f, 0.75f, 0.75f}},  // unchanged
        {AnchorPresets::VertStretchLeft, {0, 0, 0, 1}},
        {AnchorPresets::VertStretchRight, {1, 0, 1, 1}},
        {AnchorPresets::VertStretchCenter, {0.5f, 0, 0.5f, 1}},
        {AnchorPresets::HorStretchTop, {0, 1, 1, 1}},
        {AnchorPresets::HorStretchMiddle, {0, 0.5f, 1, 0.5f}},
        {AnchorPresets::HorStretchBottom, {0, 0, 1, 0}},
        {AnchorPresets::StretchAll, {0, 0, 1, 1}},
    };
    ASSERT_EQ(table.size(), 17u);
    RectTransform& r = Child({0.25f, 0.25f, 0.75f, 0.75f});
    for (const auto& [preset, want] : table) {
        SCOPED_TRACE(static_cast<int>(preset));
        // The anchors are put back before each preset, so no row can pass on what the previous one
        // left. No other row expects these values, which makes BottomStretch's "unchanged"
        // visible.
        r.SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
        Common::RTHelper::RectTransformExtensions::SetAnchor(r, preset, 7, -3);
        EXPECT_EQ(X::GetAnchors(r), want);
        EXPECT_EQ(r.anchoredPosition(), Vec2(7, -3));
    }
}

TEST_F(RTHelperTest, SetPivotCoversTheNinePoints) {
    const std::vector<std::pair<PivotPresets, Vec2>> table = {
        {PivotPresets::TopLeft, {0, 1}},
        {PivotPresets::TopCenter, {0.5f, 1}},
        {PivotPresets::TopRight, {1, 1}},
        {PivotPresets::MiddleLeft, {0, 0.5f}},
        {PivotPresets::MiddleCenter, {0.5f, 0.5f}},
        {PivotPresets::MiddleRight, {1, 0.5f}},
        {PivotPresets::BottomLeft, {0, 0}},
        {PivotPresets::BottomCenter, {0.5f, 0}},
        {PivotPresets::BottomRight, {1, 0}}};
    RectTransform& r = Child(Anchors::MiddleCenter);
    // Neighbouring rows expect different pivots, so from the second row on a preset that did
    // nothing would fail.
    for (const auto& [preset, want] : table) {
        Common::RTHelper::RectTransformExtensions::SetPivot(r, preset);
        EXPECT_EQ(r.pivot(), want) << static_cast<int>(preset);
    }
}

TEST_F(RTHelperTest, AnchorPairsAndSpaces) {
    // Anchors are clamped to 0..1: -1 becomes 0 and 2 becomes 1.
    const MinMax m(-1, 0.5f, 2, 0.5f);
    EXPECT_EQ(m.min, Vec2(0, 0.5f));
    EXPECT_EQ(m.max, Vec2(1, 0.5f));
    EXPECT_EQ(X::AnchorOrigin(Anchors::StretchStretch), Vec2(0.5f, 0.5f));

    RectTransform& r = Child(Anchors::BottomLeft);
    // Parent space here starts at the parent's lower-left corner, although its pivot is central:
    // 0.5 * 400 = 200 and 0.25 * 200 = 50.
    EXPECT_EQ(X::AnchorToParentSpace(r, 0.5f, 0.25f), Vec2(200, 50));
    EXPECT_EQ(X::ParentToAnchorSpace(r, Vec2(200, 50)), Vec2(0.5f, 0.25f));
    EXPECT_EQ(X::ParentToChildSpace(r, 3, 4), Vec2(3, 4));
    X::SetAnchors(r, Anchors::TopRight);
    // Child space starts at the child's anchor, now the corner at (400, 200), so the same point
    // reads (-397, -196). The next line goes the other way.
    EXPECT_EQ(X::ParentToChildSpace(r, 3, 4), Vec2(3 - 400, 4 - 200));
    EXPECT_EQ(X::ChildToParentSpace(r, 3, 4), Vec2(403, 204));
    // The distance is measured from the bottom-left anchor but stored relative to the child's own
    // top-right one, hence (-395, -194).
    X::MoveFrom(r, Anchors::BottomLeft, 5, 6);
    EXPECT_EQ(r.anchoredPosition(), Vec2(-400 + 5, -200 + 6));
    EXPECT_EQ(Common::RTHelper::Cast::RT(&r.gameObject()), &r);
    EXPECT_EQ(X::GetParent(r), parent);

    // A parent with no width: nothing to divide by, so no infinity either.
    parent->SetSizeDelta({0, 200});
    // Only the axis without length falls back to 0; the other still divides, 100 / 200 = 0.5.
    EXPECT_EQ(X::ParentToAnchorSpace(r, Vec2(10, 100)), Vec2(0, 0.5f));
}

TEST_F(RTHelperTest, SizingKeepsTheAnchors) {
    RectTransform& r = Child(Anchors::StretchStretch);
    // Under full stretch a size of 100 x 50 needs a size delta of 100 - 400 and 50 - 200, so the
    // helper has to allow for the anchor span instead of storing the size directly.
    X::SetSize(r, 100, 50);
    EXPECT_EQ(X::GetSize(r), Vec2(100, 50));
    EXPECT_EQ(X::GetAnchors(r), Anchors::StretchStretch);
}

}  // namespace
