/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a local position,
 * and maps between that rectangle and window pixels. Sizes are worked out on demand by walking up
 * the parents, while positions are written into the transform by Apply. Each write is remembered,
 * so a later difference in the transform is recognised as a move from outside and folded into the
 * anchored position. World queries lay out the ancestors first, because the matrix depends on
 * their written positions. A root canvas replaces this arithmetic with its own size and placement.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"

BREAKIN_REGISTER_COMPONENT(platform::ui::RectTransform)

namespace platform::ui {

RectTransform& RequireRect(GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
    return *go.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    // A canvas added before its rectangle found nothing to drive.
    if (auto* c = gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) rootCanvas_ = c;
}

// Looks at the direct parent only, so a plain object in between ends the chain and the window then
// serves as the parent rectangle.
RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() {
    if (RectTransform* p = parentRect()) return p->rect();
    // Outside any canvas the window stands in for the parent.
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect RectTransform::rect() {
    // A root ignores the rectangle passed in, so an empty one will do; other rectangles recurse
    // upwards through ParentRect.
    return rootCanvas_ ? RectWithin(Rect{}) : RectWithin(ParentRect());
}

Rect RectTransform::RectWithin(const Rect& p) const {
    Vec2 size;
    if (rootCanvas_)
        size = rootCanvas_->canvasSize();
    else
        size = Vec2(p.width, p.height) * (anchorMax_ - anchorMin_) + sizeDelta_;
    // With a parent 800 wide, anchors 0.25 to 0.75 and a size delta of -20, the width is 400 - 20
    // = 380; a pivot of 0.5 then puts the left edge at -190.
    const Vec2 pv = rootCanvas_ ? Vec2(0.5f) : pivot_;  // a canvas is centred on the window
    return {-pv.x * size.x, -pv.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference(const Rect& p) const {
    const Vec2 pmin(p.x, p.y), psize(p.width, p.height);
    const Vec2 aMin = pmin + psize * anchorMin_;
    const Vec2 aMax = pmin + psize * anchorMax_;
    // The pivot also picks the point between the anchors: anchors at -200 and 200 give 0 for pivot
    // 0.5 and -200 for pivot 0.
    return aMin + (aMax - aMin) * pivot_;
}

ObjectId RectTransform::ParentId() const {
    const Transform* p = transform().parent();
    return p ? p->gameObject().Id() : ObjectId{};
}

void RectTransform::TakeExternalMove() {
    TakeExternalMove(nullptr);
}

void RectTransform::TakeExternalMove(const Rect* parent) {
    // Before the first write there is nothing to compare with, and a root is placed by its canvas.
    if (!hasWritten_ || rootCanvas_) return;
    const Vec3 lp = transform().localPosition();
    const Vec2 cur(lp.x, lp.y);
    if (ParentId() != writtenParent_) {
        // Moved to another parent. If the move kept the world place the local
        // position changed, and the anchored position follows it; if it kept
        // the local placement, the anchored position stays as it was.
        if (cur != written_)
            anchoredPosition_ = cur - AnchorReference(parent ? *parent : ParentRect());
        writtenParent_ = ParentId();
        written_ = cur;
        return;
    }
    if (cur != written_) {
        // If 100 was written and a tween has set x to 130, the anchored x grows by 30. Remembering
        // the new place keeps a second call from adding it again.
        anchoredPosition_ += cur - written_;
        written_ = cur;
    }
}

void RectTransform::Apply() {
    if (rootCanvas_) {
        rootCanvas_->ApplyRoot(*this);
        return;
    }
    ApplyWithin(ParentRect());
}

void RectTransform::ApplyWithin(const Rect& parent) {
    if (rootCanvas_) {
        rootCanvas_->ApplyRoot(*this);
        return;
    }
    // Must come before the position is computed, or the write below would undo a direct move of
    // the transform.
    TakeExternalMove(&parent);
    const Vec2 pos = AnchorReference(parent) + anchoredPosition_;
    const Vec3 lp = transform().localPosition();
    if (lp.x != pos.x || lp.y != pos.y) transform().SetLocalPosition({pos.x, pos.y, lp.z});
    written_ = pos;
    writtenParent_ = ParentId();
    hasWritten_ = true;
}

void RectTransform::ApplyChain() {
    RectTransform* chain[64];
    int n = 0;
    // Collects from this rectangle upwards, at most 64 levels, then applies in reverse so parents
    // are placed before their children.
    for (RectTransform* r = this; r && n < 64; r = r->parentRect())
        chain[n++] = r;
    for (int i = n - 1; i >= 0; --i)
        chain[i]->Apply();
}

Vec2 RectTransform::anchoredPosition() {
    TakeExternalMove();
    return anchoredPosition_;
}

Vec2 RectTransform::offsetMin() {
    return anchoredPosition() - sizeDelta_ * pivot_;
}
Vec2 RectTransform::offsetMax() {
    return anchoredPosition() + sizeDelta_ * (Vec2(1) - pivot_);
}

void RectTransform::SetAnchorMin(Vec2 v) {
    anchorMin_ = v;
    Apply();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    anchorMax_ = v;
    Apply();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // Unchanged anchors return without a layout, so an outside move stays pending until the next
    // call that takes it in.
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}
void RectTransform::SetPivot(Vec2 v) {
    TakeExternalMove();
    pivot_ = v;
    Apply();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    // A pending outside move is absorbed first; otherwise Apply would add it on top of the new
    // value.
    TakeExternalMove();
    anchoredPosition_ = v;
    Apply();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    sizeDelta_ = v;
    Apply();
}

void RectTransform::SetOffsetMin(Vec2 v) {
    TakeExternalMove();
    // The change in offset is split between size and position so the upper-right corner stays.
    // With size delta 100, pivot 0.5 and position 0, moving the offset from -50 to -30 gives d =
    // 20, size delta 80 and position 10, and the other offset is still 10 + 40 = 50.
    const Vec2 d = v - (anchoredPosition_ - sizeDelta_ * pivot_);
    sizeDelta_ -= d;
    anchoredPosition_ += d * (Vec2(1) - pivot_);
    Apply();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    TakeExternalMove();
    const Vec2 d = v - (anchoredPosition_ + sizeDelta_ * (Vec2(1) - pivot_));
    sizeDelta_ += d;
    anchoredPosition_ += d * pivot_;
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis != 0 && axis != 1) return;
    const Rect p = ParentRect();
    const float parentSize = axis == 0 ? p.width : p.height;
    // Takes off the part the anchors already supply: 300 wanted in an 800 wide parent with anchors
    // 0 and 1 stores -500.
    sizeDelta_[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
    Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    TakeExternalMove();
    const int axis = edge == RectEdge::Top || edge == RectEdge::Bottom ? 1 : 0;
    const bool end = edge == RectEdge::Top || edge == RectEdge::Right;
    const float a = end ? 1.f : 0.f;
    anchorMin_[axis] = a;
    anchorMax_[axis] = a;
    sizeDelta_[axis] = size;
    // The inset runs inwards, hence negative from the top or right. Top with inset 10, size 40 and
    // pivot 0.5 gives -30, which puts the upper edge 10 below the parent's.
    anchoredPosition_[axis] =
        end ? -inset - size * (1.f - pivot_[axis]) : inset + size * pivot_[axis];
    Apply();
}

void RectTransform::GetLocalCorners(Vec3 out[4]) {
    const Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) {
    ApplyChain();
    GetLocalCorners(out);
    const Mat4& m = transform().localToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        out[i] = Vec3(m * Vec4(out[i], 1.f));
}

Rect RectTransform::ScreenRect() {
    Vec3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::ScreenToLocal(Vec2 p, bool* ok) {
    ApplyChain();
    const Mat4& m = transform().localToWorldMatrix();
    // The rectangle's plane is spanned by the matrix's x and y columns.
    const Vec2 ax(m[0][0], m[0][1]), ay(m[1][0], m[1][1]);
    const float det = ax.x * ay.y - ax.y * ay.x;
    // A rectangle scaled to nothing or turned edge-on has no inverse, so the caller gets zero and
    // a false flag.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) {
        if (ok) *ok = false;
        return Vec2(0);
    }
    const Vec2 d = p - Vec2(m[3][0], m[3][1]);
    if (ok) *ok = true;
    // Solves d = ax * x + ay * y by Cramer's rule, which undoes rotation, scale and skew together.
    return {(d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det};
}

bool RectTransform::ContainsScreenPoint(Vec2 p) {
    bool ok = false;
    const Vec2 l = ScreenToLocal(p, &ok);
    if (!ok) return false;
    const Rect r = rect();
    // The upper and right edges are excluded, so a point on the border shared by two adjoining
    // rectangles falls in only one.
    return l.x >= r.xMin() && l.x < r.xMax() && l.y >= r.yMin() && l.y < r.yMax();
}

}  // namespace platform::ui
