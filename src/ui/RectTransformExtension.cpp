/*
 * Turns a distance from a parent edge, an anchor or the anchored position into the offset or
 * position that R stores relative to its own anchors. The edge setters move one edge and leave the
 * opposite offset alone, so they resize R; the move setters change one axis of the anchored
 * position. Nothing is remembered between calls: a result fits the parent size, anchors and size
 * of R at that moment, so set anchors and size before moving.
 */
#include "ui/RectTransformExtension.h"

#include "platform/log/Log.h"

namespace Common::RTHelper {

using platform::Rect;
using platform::Vec2;
using platform::Vec3;

Rect RectTransformExtension::ParentRect(const RT& r) {
    RT* p = r.parentRect();
    // With no parent the width and height are 0, so the anchor terms in the setters below vanish
    // and just v is left.
    return p ? p->rect() : Rect{0, 0, 0, 0};
}

Rect RectTransformExtension::GetWorldRect(RT& r) {
    Vec3 c[4];
    r.GetWorldCorners(c);
    // Corners 0 at (10, 20), 1 at (10, 50) and 2 at (110, 50) give x 10, y -50, width 100 and
    // height 30. These are differences along the world axes, so a turned rectangle does not give
    // its true size.
    return Rect{c[1].x, -c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
}

Vec3 RectTransformExtension::GetWorldPos(RT& r) {
    const Vec2 centre = r.rect().center();
    // The point is in R's own space, whose origin is the pivot, so the result is the middle of the
    // rectangle even when the pivot is elsewhere.
    return r.transform().TransformPoint(Vec3(centre.x, centre.y, 0));
}

MinMax RectTransformExtension::GetAnchors(const RT& r) {
    return MinMax(r.anchorMin(), r.anchorMax());
}

void RectTransformExtension::SetAnchors(RT& r, const MinMax& a) {
    r.SetAnchors(a.min, a.max);
}

RectTransformExtension::RT* RectTransformExtension::GetParent(const RT& r) {
    return r.parentRect();
}

Vec2 RectTransformExtension::GetLeft(RT& r) {
    return {r.offsetMin().x, r.anchoredPosition().y};
}
Vec2 RectTransformExtension::GetRight(RT& r) {
    return {r.offsetMax().x, r.anchoredPosition().y};
}
Vec2 RectTransformExtension::GetTop(RT& r) {
    return {r.anchoredPosition().x, r.offsetMax().y};
}
Vec2 RectTransformExtension::GetBottom(RT& r) {
    return {r.anchoredPosition().x, r.offsetMin().y};
}

void RectTransformExtension::SetWidth(RT& r, float width) {
    r.SetSizeWithCurrentAnchors(0, width);
}
void RectTransformExtension::SetHeight(RT& r, float height) {
    r.SetSizeWithCurrentAnchors(1, height);
}
void RectTransformExtension::SetSize(RT& r, float width, float height) {
    SetWidth(r, width);
    SetHeight(r, height);
}

// The edge rules: R's edge lands v from P's edge (outwards for right and top).
void RectTransformExtension::SetLeft(RT& r, float v) {
    const Rect p = ParentRect(r);
    // The offset counts from the anchor, which lies anchorMin.x * width from P's left edge, so
    // that part is taken off: anchor 0.5, width 400 and v 20 give -180.
    r.SetOffsetMin(Vec2(v - r.anchorMin().x * p.width, r.offsetMin().y));
}
void RectTransformExtension::SetRight(RT& r, float v) {
    const Rect p = ParentRect(r);
    // The gap from the anchor to P's right edge is added: anchor 0.5, width 400 and v -20 give
    // 180, an edge 20 inside P.
    r.SetOffsetMax(Vec2((1 - r.anchorMax().x) * p.width + v, r.offsetMax().y));
}
void RectTransformExtension::SetTop(RT& r, float v) {
    const Rect p = ParentRect(r);
    r.SetOffsetMax(Vec2(r.offsetMax().x, (1 - r.anchorMax().y) * p.height + v));
}
void RectTransformExtension::SetBottom(RT& r, float v) {
    const Rect p = ParentRect(r);
    r.SetOffsetMin(Vec2(r.offsetMin().x, v - r.anchorMin().y * p.height));
}

void RectTransformExtension::SetLeftFrom(RT& r, const MinMax& anchor, float v) {
    // R keeps its own anchors; the difference to the given one becomes a distance. From 0.5 to
    // 0.75 in a parent 400 wide is 100, so v 10 gives an offset of 110.
    const Vec2 d = AnchorToParentSpace(r, anchor.min - GetAnchors(r).min);
    r.SetOffsetMin(Vec2(d.x + v, r.offsetMin().y));
}
void RectTransformExtension::SetRightFrom(RT& r, const MinMax& anchor, float v) {
    const Vec2 d = AnchorToParentSpace(r, anchor.max - GetAnchors(r).max);
    r.SetOffsetMax(Vec2(d.x + v, r.offsetMax().y));
}
void RectTransformExtension::SetTopFrom(RT& r, const MinMax& anchor, float v) {
    const Vec2 d = AnchorToParentSpace(r, anchor.max - GetAnchors(r).max);
    r.SetOffsetMax(Vec2(r.offsetMax().x, d.y + v));
}
void RectTransformExtension::SetBottomFrom(RT& r, const MinMax& anchor, float v) {
    const Vec2 d = AnchorToParentSpace(r, anchor.min - GetAnchors(r).min);
    r.SetOffsetMin(Vec2(r.offsetMin().x, d.y + v));
}

void RectTransformExtension::SetRelativeLeft(RT& r, float v) {
    // The base is the anchored position and not the old edge: at position 100, v -30 puts the left
    // offset at 70.
    r.SetOffsetMin(Vec2(r.anchoredPosition().x + v, r.offsetMin().y));
}
void RectTransformExtension::SetRelativeRight(RT& r, float v) {
    r.SetOffsetMax(Vec2(r.anchoredPosition().x + v, r.offsetMax().y));
}
void RectTransformExtension::SetRelativeTop(RT& r, float v) {
    r.SetOffsetMax(Vec2(r.offsetMax().x, r.anchoredPosition().y + v));
}
void RectTransformExtension::SetRelativeBottom(RT& r, float v) {
    r.SetOffsetMin(Vec2(r.offsetMin().x, r.anchoredPosition().y + v));
}

// The move rules: R's anchored position v from P's edge, measured from the
// centre of R's anchors.
void RectTransformExtension::MoveLeft(RT& r, float v) {
    const Rect p = ParentRect(r);
    const float c = (r.anchorMin().x + r.anchorMax().x) / 2;
    // Stretched anchors 0 and 1 give c 0.5, so v 50 in a parent 400 wide gives -150.
    r.SetAnchoredPosition(Vec2(v - c * p.width, r.anchoredPosition().y));
}
void RectTransformExtension::MoveRight(RT& r, float v) {
    const Rect p = ParentRect(r);
    const float c = (r.anchorMin().x + r.anchorMax().x) / 2;
    // Here a positive v counts inwards, unlike in SetRight: c 0.5, width 400 and v 50 give 150.
    r.SetAnchoredPosition(Vec2((1 - c) * p.width - v, r.anchoredPosition().y));
}
void RectTransformExtension::MoveTop(RT& r, float v) {
    const Rect p = ParentRect(r);
    const float c = (r.anchorMin().y + r.anchorMax().y) / 2;
    r.SetAnchoredPosition(Vec2(r.anchoredPosition().x, (1 - c) * p.height - v));
}
void RectTransformExtension::MoveBottom(RT& r, float v) {
    const Rect p = ParentRect(r);
    const float c = (r.anchorMin().y + r.anchorMax().y) / 2;
    r.SetAnchoredPosition(Vec2(r.anchoredPosition().x, v - c * p.height));
}

void RectTransformExtension::Move(RT& r, float x, float y) {
    MoveLeft(r, x);
    MoveBottom(r, y);
}
void RectTransformExtension::MoveInside(RT& r, float x, float y) {
    // Half the size is added so that R's left and bottom edges land at x and y, given a centred
    // pivot: width 100 and x 20 put the centre at 70.
    MoveLeft(r, x + GetWidth(r) / 2);
    MoveBottom(r, y + GetHeight(r) / 2);
}
void RectTransformExtension::MoveOutside(RT& r, float x, float y) {
    // Taking half the size off puts the right and top edges at x and y instead, again for a
    // centred pivot.
    MoveLeft(r, x - GetWidth(r) / 2);
    MoveBottom(r, y - GetHeight(r) / 2);
}
void RectTransformExtension::MoveFrom(RT& r, const MinMax& anchor, float x, float y) {
    // The distance between the two anchor centres, in parent units, is the base for x and y; R's
    // own anchors stay as they are.
    const Vec2 d = AnchorToParentSpace(r, AnchorOrigin(anchor) - AnchorOrigin(r));
    r.SetAnchoredPosition(d + Vec2(x, y));
}

Vec2 RectTransformExtension::AnchorOrigin(const MinMax& a) {
    const MinMax c(a.min, a.max);
    return c.min + (c.max - c.min) / 2.f;
}
Vec2 RectTransformExtension::AnchorOriginParent(RT& r) {
    const Rect p = ParentRect(r);
    return AnchorOrigin(r) * Vec2(p.width, p.height);
}
Vec2 RectTransformExtension::AnchorToParentSpace(RT& r, Vec2 v) {
    const Rect p = ParentRect(r);
    return {v.x * p.width, v.y * p.height};
}
Vec2 RectTransformExtension::ParentToAnchorSpace(RT& r, Vec2 v) {
    const Rect p = ParentRect(r);
    // A parent with no width or height would mean a division by zero, so that axis gives 0.
    return {p.width != 0 ? v.x / p.width : 0.f, p.height != 0 ? v.y / p.height : 0.f};
}
Vec2 RectTransformExtension::ParentToChildSpace(RT& r, Vec2 v) {
    const Rect p = ParentRect(r);
    return {v.x - r.anchorMin().x * p.width, v.y - r.anchorMin().y * p.height};
}
Vec2 RectTransformExtension::ChildToParentSpace(RT& r, Vec2 v) {
    return AnchorOriginParent(r) + v;
}

platform::ui::Canvas* RectTransformExtension::GetRootCanvas(const RT& r) {
    // The walk starts at the parent, so a canvas on R's own object does not count.
    const platform::Transform* t = r.transform().parent();
    platform::ui::Canvas* found = nullptr;
    for (; t; t = t->parent()) {
        auto* c = t->gameObject().GetComponent<platform::ui::Canvas>();
        if (!c) continue;
        // Remembered before the root test, so if no canvas is marked as root the topmost one is
        // returned; with no canvas at all the result is null.
        found = c;
        if (c->isRootCanvas()) break;
    }
    return found;
}

void RectTransformExtension::Log(const std::string& message) {
    platform::Log::Info(message);
}

}  // namespace Common::RTHelper
