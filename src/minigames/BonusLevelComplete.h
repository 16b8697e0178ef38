#pragma once
// The list of won reward icons on the bonus-complete screen. It lives on an
// object that is always active, so the games can add to it before the
// screen is first shown.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

#include <vector>

class BonusLevelComplete : public platform::Component {
    BREAKIN_COMPONENT(BonusLevelComplete)
public:
    static inline platform::Ref<BonusLevelComplete> Instance;

    platform::Ref<platform::GameObject> RewardList;

    static void Fields(platform::FieldTable<BonusLevelComplete>& t) {
        t.Add("RewardList", &BonusLevelComplete::RewardList);
    }
    static void Methods(platform::MethodTable<BonusLevelComplete>& m) {
        m.Add("Close", &BonusLevelComplete::Close);
    }

    // Icons stand in one row, centred, this far apart (interface pixels).
    static constexpr float kIconSpacing = 150;

    // A copy of newItem becomes a child of RewardList.
    void AddReward(platform::GameObject* newItem);
    void ClearRewards();
    int RewardCount() const;
    // The screen's collect control: the screen goes and the level plays on.
    void Close();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
