#pragma once
// Anchor and pivot presets applied to an interface rectangle.
#include "platform/ui/RectTransform.h"
#include "ui/AnchorPresets.h"

namespace Common::RTHelper {

class RectTransformExtensions {
public:
    // The anchored position becomes the (whole-number) offsets, then the
    // anchors take the preset; BottomStretch leaves the anchors as they are.
    static void SetAnchor(platform::ui::RectTransform& r, AnchorPresets preset, int offsetX = 0,
                          int offsetY = 0);
    static void SetPivot(platform::ui::RectTransform& r, PivotPresets preset);
};

}  // namespace Common::RTHelper
