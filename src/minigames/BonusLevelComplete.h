#pragma once
// The list of won reward icons on the bonus-complete screen.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

class BonusLevelComplete : public platform::Component {
    BREAKIN_COMPONENT(BonusLevelComplete)
public:
    static inline platform::Ref<BonusLevelComplete> Instance;

    platform::Ref<platform::GameObject> RewardList;

    static void Fields(platform::FieldTable<BonusLevelComplete>& t) {
        t.Add("RewardList", &BonusLevelComplete::RewardList);
    }

    // A copy of newItem becomes a child of RewardList.
    void AddReward(platform::GameObject* newItem);
    void ClearRewards();
    int RewardCount() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
