#pragma once
// Keeps a button and the text box it belongs to (a tip's vibration switch
// under the tip's text, laid out for a tall phone) inside their panel in
// short windows. Where the button's authored place is closer than `margin`
// to the panel's bottom edge (the panel, fitted by SafeArea, ends above the
// banner strip), the button moves beside the text box when the panel is
// wide enough, else it rises to the edge and the text box rises above it.
// Where there is room both stay where they were authored.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Gameplay::GUI {

class KeepClear : public platform::Component {
    BREAKIN_COMPONENT(KeepClear)
public:
    float margin = 16;                            // canvas units
    platform::Ref<platform::GameObject> textBox;  // a sibling, optional

    static void Fields(platform::FieldTable<KeepClear>& t) {
        t.Add("margin", &KeepClear::margin).Add("textBox", &KeepClear::textBox);
    }

    void Awake() override;
    void OnEnable() override { Place(); }
    void LateUpdate() override { Place(); }
    // Works the places out again from the authored ones.
    void Place();

private:
    platform::Vec2 authored_{0}, textAuthored_{0};
    bool hasAuthored_ = false;
};

}  // namespace Gameplay::GUI
