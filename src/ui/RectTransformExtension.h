#pragma once
// Stateless helpers over an interface rectangle R and its parent P: reading
// and setting edges, sizes and anchors, moving R against P's edges, and
// converting points between parent, child and anchor space.
//
// The edge and move rules are written for any parent pivot: P's edges are
// taken where they are (P.xMin, P.width, ...), so a parent whose pivot is not
// centred gives the same placement as a centred one. For a centred pivot
// (P.xMin = -P.width / 2) they are the familiar forms, e.g. SetLeft(v):
// oMin.x = 2 aMin.x P.xMin + v. Every operation that reads P expects R to
// have a parent rectangle; without one P is empty.
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/MinMax.h"

namespace Common::RTHelper {

class RectTransformExtension {
public:
    using RT = platform::ui::RectTransform;
    using Vec2 = platform::Vec2;

    // ---- reading ----
    // x = c1.x, y = -c1.y, width c2.x - c1.x, height c1.y - c0.y of the world
    // corners (the y is negated as the layout tools always had it).
    static platform::Rect GetWorldRect(RT& r);
    static platform::Vec3 GetWorldPos(RT& r);
    static MinMax GetAnchors(const RT& r);
    static void SetAnchors(RT& r, const MinMax& anchors);
    static RT* GetParent(const RT& r);
    static float GetWidth(RT& r) { return r.rect().width; }
    static float GetHeight(RT& r) { return r.rect().height; }
    static Vec2 GetSize(RT& r) { return r.size(); }
    static Vec2 GetLeft(RT& r);
    static Vec2 GetRight(RT& r);
    static Vec2 GetTop(RT& r);
    static Vec2 GetBottom(RT& r);

    // ---- sizing (anchors kept) ----
    static void SetWidth(RT& r, float width);
    static void SetHeight(RT& r, float height);
    static void SetSize(RT& r, float width, float height);
    static void SetSize(RT& r, Vec2 size) { SetSize(r, size.x, size.y); }

    // ---- edges from the parent's edges ----
    static void SetLeft(RT& r, float v);
    static void SetRight(RT& r, float v);
    static void SetTop(RT& r, float v);
    static void SetBottom(RT& r, float v);
    static void Left(RT& r, float v) { SetLeft(r, v); }
    static void Right(RT& r, float v) { SetRight(r, -v); }
    static void Top(RT& r, float v) { SetTop(r, -v); }
    static void Bottom(RT& r, float v) { SetBottom(r, v); }

    // ---- edges from another anchor pair ----
    static void SetLeftFrom(RT& r, const MinMax& anchor, float v);
    static void SetRightFrom(RT& r, const MinMax& anchor, float v);
    static void SetTopFrom(RT& r, const MinMax& anchor, float v);
    static void SetBottomFrom(RT& r, const MinMax& anchor, float v);

    // ---- edges from the anchored position ----
    static void SetRelativeLeft(RT& r, float v);
    static void SetRelativeRight(RT& r, float v);
    static void SetRelativeTop(RT& r, float v);
    static void SetRelativeBottom(RT& r, float v);

    // ---- moving to a parent edge ----
    static void MoveLeft(RT& r, float v = 0);
    static void MoveRight(RT& r, float v = 0);
    static void MoveTop(RT& r, float v = 0);
    static void MoveBottom(RT& r, float v = 0);
    static void MoveLeftInside(RT& r, float v = 0) { MoveLeft(r, v + GetWidth(r) / 2); }
    static void MoveRightInside(RT& r, float v = 0) { MoveRight(r, v + GetWidth(r) / 2); }
    static void MoveTopInside(RT& r, float v = 0) { MoveTop(r, v + GetHeight(r) / 2); }
    static void MoveBottomInside(RT& r, float v = 0) { MoveBottom(r, v + GetHeight(r) / 2); }
    static void MoveLeftOutside(RT& r, float v = 0) { MoveLeft(r, v - GetWidth(r) / 2); }
    static void MoveRightOutside(RT& r, float v = 0) { MoveRight(r, v - GetWidth(r) / 2); }
    static void MoveTopOutside(RT& r, float v = 0) { MoveTop(r, v - GetHeight(r) / 2); }
    static void MoveBottomOutside(RT& r, float v = 0) { MoveBottom(r, v - GetHeight(r) / 2); }
    static void Move(RT& r, float x, float y);
    static void Move(RT& r, Vec2 p) { Move(r, p.x, p.y); }
    static void MoveInside(RT& r, float x, float y);
    static void MoveInside(RT& r, Vec2 p) { MoveInside(r, p.x, p.y); }
    static void MoveOutside(RT& r, float x, float y);
    static void MoveOutside(RT& r, Vec2 p) { MoveOutside(r, p.x, p.y); }
    static void MoveFrom(RT& r, const MinMax& anchor, float x, float y);
    static void MoveFrom(RT& r, const MinMax& anchor, Vec2 p) { MoveFrom(r, anchor, p.x, p.y); }

    // ---- spaces ----
    static Vec2 AnchorOrigin(const MinMax& anchor);
    static Vec2 AnchorOrigin(const RT& r) { return AnchorOrigin(GetAnchors(r)); }
    static Vec2 AnchorOriginParent(RT& r);
    static Vec2 AnchorToParentSpace(RT& r, Vec2 p);
    static Vec2 AnchorToParentSpace(RT& r, float x, float y) {
        return AnchorToParentSpace(r, {x, y});
    }
    static Vec2 ParentToAnchorSpace(RT& r, Vec2 p);
    static Vec2 ParentToAnchorSpace(RT& r, float x, float y) {
        return ParentToAnchorSpace(r, {x, y});
    }
    static Vec2 ParentToChildSpace(RT& r, Vec2 p);
    static Vec2 ParentToChildSpace(RT& r, float x, float y) {
        return ParentToChildSpace(r, {x, y});
    }
    static Vec2 ChildToParentSpace(RT& r, Vec2 p);
    static Vec2 ChildToParentSpace(RT& r, float x, float y) {
        return ChildToParentSpace(r, {x, y});
    }

    // ---- canvas ----
    static platform::ui::Canvas* GetRootCanvas(const RT& r);

    // ---- debug ----
    static void Log(const std::string& message);
    static void DebugOutput(const RT&) {}

private:
    // P's rectangle in its own space; empty without a parent rectangle.
    static platform::Rect ParentRect(const RT& r);
};

}  // namespace Common::RTHelper
