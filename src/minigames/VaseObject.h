#pragma once
// One vase of the vases game: the reward it holds and the three points its
// reward moves through (inside, shown above it, dropped in).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

class VaseObject : public platform::Component {
    BREAKIN_COMPONENT(VaseObject)
public:
    platform::Ref<platform::GameObject> MyRewardObject;
    platform::Ref<platform::GameObject> RewardStart;
    platform::Ref<platform::GameObject> RewardShow;
    platform::Ref<platform::GameObject> RewardInner;

    static void Fields(platform::FieldTable<VaseObject>& t) {
        t.Add("RewardStart", &VaseObject::RewardStart)
            .Add("RewardShow", &VaseObject::RewardShow)
            .Add("RewardInner", &VaseObject::RewardInner);
    }
};
