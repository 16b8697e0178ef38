#pragma once
// The layout rectangle of an interface element. It drives the x and y of its
// object's local position (the pivot's place in the parent rectangle); scale
// and rotation stay the transform's own, so tweens of scale and rotation
// show. Interface world space is window pixels, (0,0) bottom-left, so world
// corners are screen positions.
//
// Parent rectangle P (in the parent's local space, its pivot at 0,0), anchor
// reference A = P.min + P.size * anchorMin .. P.min + P.size * anchorMax:
//   size            = A.size + sizeDelta
//   pivot in parent = A.min + A.size * pivot + anchoredPosition
//   offsetMin       = lower-left corner - A.min
//   offsetMax       = upper-right corner - A.max
// Moving the object's transform directly (a position tween) moves the
// anchored position with it.
#include "platform/core/GameObject.h"

namespace platform::ui {

class Canvas;

enum class RectEdge { Left, Right, Bottom, Top };

class RectTransform : public Component {
    BREAKIN_COMPONENT(RectTransform)
public:
    static void Fields(FieldTable<RectTransform>& t) {
        t.Add("anchorMin", &RectTransform::anchorMin_)
            .Add("anchorMax", &RectTransform::anchorMax_)
            .Add("anchoredPosition", &RectTransform::anchoredPosition_)
            .Add("sizeDelta", &RectTransform::sizeDelta_)
            .Add("pivot", &RectTransform::pivot_);
    }

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition();
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 offsetMin();
    Vec2 offsetMax();
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Move one corner, keeping the other where it is.
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Size along one axis (0 x, 1 y), keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors both edges of an axis to one parent edge, `inset` from it.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // The rectangle in local space: its pivot at (0,0).
    Rect rect();
    Vec2 size() { return {rect().width, rect().height}; }
    // Corners in local space and in world space (window pixels): lower
    // left, upper left, upper right, lower right.
    void GetLocalCorners(Vec3 out[4]);
    void GetWorldCorners(Vec3 out[4]);
    // Axis-aligned bounds of the world corners.
    Rect ScreenRect();
    // Whether a screen point lies inside the rectangle (rotation and scale
    // included); never for a rectangle scaled to nothing.
    bool ContainsScreenPoint(Vec2 p);
    Vec2 ScreenToLocal(Vec2 p, bool* ok = nullptr);
    Vec3 lossyScale() const { return transform().lossyScale(); }

    // The parent's rectangle, or none for the root of an interface tree.
    RectTransform* parentRect() const;
    // Writes the pivot's place into the transform (after taking in any
    // direct move of the transform). Parents must be laid out already.
    void Apply();
    // Lays out every ancestor, then this.
    void ApplyChain();
    // Apply and rect for a walk down the tree that already has the parent's
    // rectangle (the window's when the parent has none): each would
    // otherwise work out every rectangle up to the canvas again.
    void ApplyWithin(const Rect& parent);
    Rect RectWithin(const Rect& parent) const;

    void Awake() override;

private:
    friend class Canvas;
    Rect ParentRect();
    // Where the pivot sits with a zero anchored position, in the parent.
    Vec2 AnchorReference(const Rect& parent) const;
    ObjectId ParentId() const;
    void TakeExternalMove();
    void TakeExternalMove(const Rect* parent);  // null: worked out if needed

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 anchoredPosition_{0};
    Vec2 sizeDelta_{100, 100};
    Vec2 pivot_{0.5f};

    Canvas* rootCanvas_ = nullptr;  // set while a root canvas sits on this object
    Vec2 written_{0};               // the local x, y written last
    ObjectId writtenParent_;        // under this parent
    bool hasWritten_ = false;
};

// The rectangle transform of an object, added when it has none.
RectTransform& RequireRect(GameObject& go);

}  // namespace platform::ui
