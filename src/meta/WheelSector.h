#pragma once
// One sector of the reward wheel: what it pays and its icon. The sector's
// own rotation on the disc is its middle; it spans `width` degrees around it.
// The sector that most recently came under the pointer becomes the wheel's
// LastSector.
#include "meta/RewardsManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class WheelSector : public platform::Component {
    BREAKIN_COMPONENT(WheelSector)
public:
    Gameplay::Rewards::RewardsManager::RewardItem MyItem;
    platform::Ref<platform::GameObject> MyBoosterIcon;
    float width = 45;  // degrees of the disc it covers

    static void Fields(platform::FieldTable<WheelSector>& t) {
        t.Add("MyItem", &WheelSector::MyItem)
            .Add("MyBoosterIcon", &WheelSector::MyBoosterIcon)
            .Add("width", &WheelSector::width);
    }

    void OnEnable() override;
    void LateUpdate() override;

private:
    bool underPointer_ = false;
};
