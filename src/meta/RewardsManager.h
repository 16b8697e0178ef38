#pragma once
// Turns a reward item into its effect: a tool skin, boosters or money (cash
// grows with the lair's factor). The wheel and the bonus games pay through
// it. The first one created is Instance; a later one removes its object.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace Gameplay::Rewards {

class RewardsManager : public platform::Component {
    BREAKIN_COMPONENT(RewardsManager)
public:
    enum class RewardType : int32_t {
        HammerSkinSuperHammer = 0,
        GrinderSkinChainsaw = 1,
        LaserSkinGunSub = 2,
        CuttersSkin = 3,
        C4Booster = 4,
        LaserBooster = 5,
        TimerBooster = 6,
        BoostersPack = 7,
        Cash = 8,
    };

    struct RewardItem {
        RewardType rewardType = RewardType::Cash;
        int32_t quantity = 0;

        static void Fields(platform::FieldTable<RewardItem>& t) {
            t.Add("rewardType", &RewardItem::rewardType).Add("quantity", &RewardItem::quantity);
        }
    };

    static inline platform::Ref<RewardsManager> Instance;

    // Logs "<type> x <quantity>" and pays it. A type outside the nine only
    // logs. Works without a live instance too (the effect needs none).
    static void GiveReward(const RewardItem& item);
    static std::string TypeName(RewardType type);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Gameplay::Rewards

template <>
struct platform::EnumNames<Gameplay::Rewards::RewardsManager::RewardType> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"HammerSkinSuperHammer", 0}, {"GrinderSkinChainsaw", 1}, {"LaserSkinGunSub", 2},
                {"CuttersSkin", 3},           {"C4Booster", 4},           {"LaserBooster", 5},
                {"TimerBooster", 6},          {"BoostersPack", 7},        {"Cash", 8}};
    }
};
