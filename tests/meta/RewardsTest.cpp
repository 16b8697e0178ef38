// Every reward type pays what it names: skins, boosters (also with no
// booster keeper in the scene) and cash multiplied by the lair's factor.
#include "MetaFixture.h"
#include "foundation/Player.h"
#include "foundation/Store.h"
#include "meta/RewardsManager.h"

namespace meta_test {
namespace {

using Gameplay::Rewards::RewardsManager;
using RT = RewardsManager::RewardType;

class RewardsTest : public MetaTest {};

TEST_F(RewardsTest, EveryTypePays) {
    auto& links = Gameplay::LevelFlowLinks::Get();
    // Cash is multiplied by this factor: 100 x 3 gives the 300 expected below.
    links.lairFactor = [] { return 3.f; };
    int moneyRefreshes = 0;
    links.updateMoney = [&] { ++moneyRefreshes; };
    struct Case {
        RT type;
        int quantity;
        std::string key;  // the stored value it changes
        int expected;
    };
    // For skins the expected number is the value stored for that skin, not the quantity: five
    // hammers still store 2. Boosters add to the default of one, so 2 charges make 3.
    const Case cases[] = {
        {RT::HammerSkinSuperHammer, 5, "skin_Hammer", 2},
        {RT::GrinderSkinChainsaw, 1, "skin_Grinder", 1},
        {RT::LaserSkinGunSub, 1, "skin_Laser", 1},
        {RT::CuttersSkin, 1, "skin_Cutters", 0},
        {RT::C4Booster, 2, "booster_c4", 3},
        {RT::LaserBooster, 1, "booster_laser", 2},
        {RT::TimerBooster, 4, "booster_timer", 5},
        {RT::Cash, 100, "Money", 300},
    };
    auto& store = Common::Store::Get();
    // Starts at 7 so that the expected 0 can come only from the reward writing it.
    store.SetInt("skin_Cutters", 7);
    for (const Case& c : cases) {
        RewardsManager::GiveReward({c.type, c.quantity});
        // The fallback of -1 makes a missing key fail, even where 0 is expected.
        EXPECT_EQ(store.GetInt(c.key, -1), c.expected) << RewardsManager::TypeName(c.type);
    }
    EXPECT_EQ(moneyRefreshes, 1);
    EXPECT_TRUE(log.Contains("Cash x 100"));
    // The pack adds its quantity to all three kinds, on top of the table: 3 + 2, 2 + 2 and 5 + 2.
    RewardsManager::GiveReward({RT::BoostersPack, 2});
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::c4), 5);
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::laser), 4);
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::timer), 7);
    RewardsManager::GiveReward({static_cast<RT>(9), 1});
    EXPECT_TRUE(log.Contains("9 x 1")) << "an unknown type only logs";
}

TEST_F(RewardsTest, BoostersWonWhereNoKeeperLivesAreKept) {
    engine().DestroyImmediate(&keeper->gameObject());
    // Restart destroys the old keeper through this pointer when it is set, so it must be cleared
    // once the object is gone.
    keeper = nullptr;
    RewardsManager::GiveReward({RT::BoostersPack, 2});
    // The new keeper picks up the won boosters from the store and adds them to its default: 1 + 2
    // = 3.
    Restart();
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::c4), 3) << "one default and two won";
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::timer), 3);
}

}  // namespace
}  // namespace meta_test
