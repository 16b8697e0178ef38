#pragma once
// Keeps its rectangle on the device's safe area: its anchors follow the safe
// rectangle's share of the window every frame, its offsets stay zero.
#include "platform/core/GameObject.h"

namespace platform::ui {

class SafeAreaFitter : public Component {
    BREAKIN_COMPONENT(SafeAreaFitter)
public:
    bool conformX = true;
    bool conformY = true;

    static void Fields(FieldTable<SafeAreaFitter>& t) {
        t.Add("conformX", &SafeAreaFitter::conformX).Add("conformY", &SafeAreaFitter::conformY);
    }

    void Fit();
    void Awake() override { Fit(); }
    void Update() override { Fit(); }
};

}  // namespace platform::ui
