/*
 * Turns a preset into anchors, as shares of the parent, or into a pivot, as a share of the
 * rectangle itself, with y counted upwards. A point preset gives both anchor corners the same
 * value; a stretch preset sets them apart along one axis or both.
 */
#include "ui/RectTransformExtensions.h"

namespace Common::RTHelper {

using platform::Vec2;

void RectTransformExtensions::SetAnchor(platform::ui::RectTransform& r, AnchorPresets preset,
                                        int offsetX, int offsetY) {
    // The offsets apply to each preset, BottomStretch too. Left at their defaults they put the
    // anchored position at 0, 0 instead of keeping the old one.
    r.SetAnchoredPosition(Vec2(static_cast<float>(offsetX), static_cast<float>(offsetY)));
    auto set = [&r](float x0, float y0, float x1, float y1) {
        r.SetAnchors(Vec2(x0, y0), Vec2(x1, y1));
    };
    switch (preset) {
        case AnchorPresets::TopLeft:
            return set(0, 1, 0, 1);
        case AnchorPresets::TopCenter:
            return set(0.5f, 1, 0.5f, 1);
        case AnchorPresets::TopRight:
            return set(1, 1, 1, 1);
        case AnchorPresets::MiddleLeft:
            return set(0, 0.5f, 0, 0.5f);
        case AnchorPresets::MiddleCenter:
            return set(0.5f, 0.5f, 0.5f, 0.5f);
        case AnchorPresets::MiddleRight:
            return set(1, 0.5f, 1, 0.5f);
        case AnchorPresets::BottomLeft:
            return set(0, 0, 0, 0);
        case AnchorPresets::BottonCenter:
            return set(0.5f, 0, 0.5f, 0);
        case AnchorPresets::BottomRight:
            return set(1, 0, 1, 0);
        // Kept as the layout tools have it: this preset moves, it does not anchor.
        case AnchorPresets::BottomStretch:
            return;
        case AnchorPresets::VertStretchLeft:
            return set(0, 0, 0, 1);
        case AnchorPresets::VertStretchRight:
            return set(1, 0, 1, 1);
        case AnchorPresets::VertStretchCenter:
            return set(0.5f, 0, 0.5f, 1);
        case AnchorPresets::HorStretchTop:
            return set(0, 1, 1, 1);
        case AnchorPresets::HorStretchMiddle:
            return set(0, 0.5f, 1, 0.5f);
        case AnchorPresets::HorStretchBottom:
            return set(0, 0, 1, 0);
        case AnchorPresets::StretchAll:
            return set(0, 0, 1, 1);
    }
}

void RectTransformExtensions::SetPivot(platform::ui::RectTransform& r, PivotPresets preset) {
    const int i = static_cast<int>(preset);
    // The preset's number is read as a cell in rows of three, left to right and top down, so the
    // order of the enum matters. Number 5 is column 2, row 1, which gives x 1 and y 0.5; the row
    // needs the whole-number division.
    const float x = (i % 3) * 0.5f;
    const float y = 1.f - (i / 3) * 0.5f;
    r.SetPivot(Vec2(x, y));
}

}  // namespace Common::RTHelper
