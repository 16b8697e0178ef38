/*
 * Places the button and its text box anew on enable and in every late update, starting from the
 * positions Awake stored, so the result follows the panel's present size and not the previous
 * answer. Place compares bottom edges with a floor and adds the shortfall to the anchored
 * position, which shifts the rectangle by the same amount.
 */
#include "ui/KeepClear.h"

#include "platform/ui/RectTransform.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::KeepClear)

namespace Gameplay::GUI {

namespace {

using platform::Rect;
using platform::Vec2;
using platform::ui::RectTransform;

// An element's rectangle in its parent's local space, where it is now.
Rect InParent(RectTransform& rt, const Rect& p) {
    // Anchors are shares of the parent's size; the offsets are then added to those points.
    const Vec2 aMin(p.x + p.width * rt.anchorMin().x, p.y + p.height * rt.anchorMin().y);
    const Vec2 aMax(p.x + p.width * rt.anchorMax().x, p.y + p.height * rt.anchorMax().y);
    const Vec2 lo = aMin + rt.offsetMin(), hi = aMax + rt.offsetMax();
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Move(RectTransform& rt, Vec2 to) {
    if (rt.anchoredPosition() != to) rt.SetAnchoredPosition(to);
}

}  // namespace

void KeepClear::Awake() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    authored_ = rt->anchoredPosition();
    if (platform::GameObject* box = textBox.Get())
        if (auto* brt = box->GetComponent<RectTransform>()) textAuthored_ = brt->anchoredPosition();
    hasAuthored_ = true;
}

void KeepClear::Place() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    // Without stored positions the moves would start from the zero defaults.
    if (!rt || !hasAuthored_) return;
    RectTransform* parent = rt->parentRect();
    if (!parent) return;
    RectTransform* box = nullptr;
    if (platform::GameObject* go = textBox.Get()) {
        box = go->GetComponent<RectTransform>();
        if (box && box->parentRect() != parent) box = nullptr;  // only a sibling
    }
    // From the authored places each time, so a window that grows again
    // gets them back.
    Move(*rt, authored_);
    if (box) Move(*box, textAuthored_);
    const Rect p = parent->rect();
    const float floor = p.y + margin;
    if (box) {
        const Rect b = InParent(*box, p);
        // With the floor at -284 and the box's bottom at -300, the box rises by 16.
        if (b.y < floor) Move(*box, textAuthored_ + Vec2(0, floor - b.y));
    }
    Rect r = InParent(*rt, p);
    if (r.y >= floor) return;
    if (box) {
        const Rect b = InParent(*box, p);
        // Beside the text box, on its right, level with its middle.
        const float x = b.x + b.width + margin;
        if (x + r.width <= p.x + p.width - margin) {
            Vec2 to = authored_ + Vec2(x - r.x, (b.y + b.height / 2) - (r.y + r.height / 2));
            Move(*rt, to);
            r = InParent(*rt, p);
            // Level with a low box, a taller button can still reach below the floor, so it is
            // lifted once more.
            if (r.y < floor) Move(*rt, to + Vec2(0, floor - r.y));
            return;
        }
    }
    Move(*rt, authored_ + Vec2(0, floor - r.y));
    if (box) {
        const float top = InParent(*rt, p).y + r.height + margin;
        const Rect b = InParent(*box, p);
        // Adds to the current position, not the authored one, because the box may already have
        // been raised above.
        if (b.y < top) Move(*box, box->anchoredPosition() + Vec2(0, top - b.y));
    }
}

}  // namespace Gameplay::GUI
