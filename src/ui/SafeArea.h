#pragma once
// Fits the interface root into the device's safe area: whenever the safe
// rectangle, the window size or its orientation changes, the root's anchors
// become the safe rectangle's share of the window (per axis, unless that
// axis does not conform). The advertisement banner's strip on the safe
// area's bottom edge is kept free as well, so it covers no button. Without a
// rectangle on its object it says so and removes the object.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace Gameplay::GUI {

class SafeArea : public platform::Component {
    BREAKIN_COMPONENT(SafeArea)
public:
    enum class Orientation { AutoRotation, Portrait, Landscape };

    bool ConformX = true;
    bool ConformY = true;
    bool Logging = false;
    Orientation LastOrientation = Orientation::AutoRotation;
    platform::Rect LastSafeArea{0, 0, 0, 0};
    platform::Vec2 LastScreenSize{0, 0};
    float LastBannerPixels = 0;
    platform::Ref<platform::ui::RectTransform> Panel;

    static void Fields(platform::FieldTable<SafeArea>& t) {
        t.Add("ConformX", &SafeArea::ConformX)
            .Add("ConformY", &SafeArea::ConformY)
            .Add("Logging", &SafeArea::Logging);
    }

    void Refresh();
    // Fits the panel to a safe rectangle of a window of that size, above a
    // banner strip `bannerPixels` high.
    void ApplySafeArea(platform::Rect area, platform::Vec2 screen, float bannerPixels = 0);

    void Awake() override;
    void Update() override;
};

}  // namespace Gameplay::GUI
