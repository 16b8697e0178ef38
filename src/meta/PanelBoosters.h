#pragma once
// The HUD's row of booster buttons: one copy of the button template per
// configured kind, in list order, made hidden when the panel starts and
// shown together once the tutorial allows (never hidden again).
#include <vector>

#include "meta/BoosterInfo.h"
#include "meta/UIBooster.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Gameplay::Boosters {

class PanelBoosters : public platform::Component {
    BREAKIN_COMPONENT(PanelBoosters)
public:
    std::vector<BoosterInfo> boosters;  // display order
    platform::Ref<UIBooster> buttonTemplate;
    platform::Ref<platform::GameObject> rootBoosters;
    bool isActive = false;  // buttons revealed
    std::vector<platform::Ref<UIBooster>> items;
    // Where each next button stands from the last (the template's place is
    // the first's); the row has no layout of its own.
    platform::Vec2 itemStep{0, -120};

    static void Fields(platform::FieldTable<PanelBoosters>& t) {
        t.Add("boosters", &PanelBoosters::boosters)
            .Add("buttonTemplate", &PanelBoosters::buttonTemplate)
            .Add("rootBoosters", &PanelBoosters::rootBoosters)
            .Add("itemStep", &PanelBoosters::itemStep);
    }

    void Start() override;
    void Update() override;
};

}  // namespace Gameplay::Boosters
