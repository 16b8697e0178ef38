// The booster stock: fresh install, use, the refill countdown and its text,
// restarts, rewards while a refill is pending, and the C4 availability rules.
#include "MetaFixture.h"
#include "foundation/Store.h"

BREAKIN_REGISTER_COMPONENT(level_test::TestActivator)

namespace meta_test {
namespace {

TEST(BoosterSpanTest, HoursMinutesSecondsWithWholeDaysInTheHours) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Fractions are cut toward zero, so 299.4 gives 4 minutes 59 and -0.7 gives zero. 1500 minutes
    // less a second is 89999 seconds, or 24 hours 59:59, with no separate day part. For -61
    // minutes and seconds carry their own sign and lose the zero padding.
    for (const Case c : {Case{299.4, "0:04:59"}, Case{0.7, "0:00:00"}, Case{-0.7, "0:00:00"},
                         Case{3600, "1:00:00"}, Case{1500 * 60 - 1, "24:59:59"},
                         Case{23 * 3600 + 59 * 60 + 59, "23:59:59"}, Case{-61, "0:-1:-1"}}) {
        EXPECT_EQ(BoosterManager::FormatSpan(c.seconds), c.text) << c.seconds;
    }
}

class BoosterStockTest : public MetaTest {};

TEST_F(BoosterStockTest, FreshInstallHasTheDefaultsAndUsesCountDown) {
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::c4), 1);
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::timer), 1);
    // The result tells whether the use started a refill, not whether a booster was spent. Taking
    // one of two below also spends one, yet returns false.
    EXPECT_TRUE(keeper->UseBooster(BoosterType::timer)) << "the last one starts the refill";
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::timer), 0);
    EXPECT_EQ(Common::Store::Get().GetInt("booster_timer"), 0);
    EXPECT_LT(std::stoll(Common::Store::Get().GetString("booster_time_timer")), 0)
        << "a local-kind packed date";
    keeper->AddBooster(BoosterType::timer, 2);
    EXPECT_FALSE(keeper->UseBooster(BoosterType::timer)) << "one of two left";
}

TEST_F(BoosterStockTest, RefillCountsDownAndSurvivesARestart) {
    keeper->UseBooster(BoosterType::c4);
    clock().Advance(1);
    // Five minutes less the second that passed: 299 seconds, or 4:59. After another 120 it is 179
    // seconds, or 2:59.
    EXPECT_EQ(keeper->GetBoosterTime(BoosterType::c4), "0:04:59");
    EXPECT_FALSE(keeper->UpdateBooster(BoosterType::c4));
    clock().Advance(120);
    EXPECT_EQ(keeper->GetBoosterTime(BoosterType::c4), "0:02:59");
    // Closed meanwhile: the stored due moment is what counts.
    Restart();
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::c4), 0);
    // 301 seconds since the use, one past the 300-second refill.
    clock().Advance(180);
    EXPECT_TRUE(keeper->UpdateBooster(BoosterType::c4));
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::c4), 1);
    EXPECT_FALSE(keeper->UpdateBooster(BoosterType::c4)) << "one back however long the wait";
    // The refilled one lives in memory; the store refills it again.
    Restart();
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::c4), 0);
    EXPECT_TRUE(keeper->UpdateBooster(BoosterType::c4));
}

TEST_F(BoosterStockTest, AWaitOverADayShowsItsDaysAsHours) {
    keeper->UseBooster(BoosterType::laser);
    clock().Advance(1);
    // 1500 minutes are 25 hours; one second later the text reads 24:59:59 instead of one day and
    // some minutes.
    EXPECT_EQ(keeper->GetBoosterTime(BoosterType::laser), "24:59:59");
}

TEST_F(BoosterStockTest, ARewardWhileARefillIsPendingGivesExactlyTheReward) {
    keeper->UseBooster(BoosterType::timer);
    keeper->AddBooster(BoosterType::timer, 3);
    // The empty stock plus 3 is 3: the pending refill adds no fourth booster.
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::timer), 3);
    Restart();
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::timer), 3) << "saved on addition";
}

TEST_F(BoosterStockTest, ADamagedStoredDateIsLoggedAndRefillsAtOnce) {
    Common::Store::Get().SetInt("booster_c4", 0);
    Common::Store::Get().SetString("booster_time_c4", "not a date");
    // The stored values are read by a new keeper, so they have to be in place before it starts.
    Restart();
    EXPECT_TRUE(log.Contains("booster_time_c4: unreadable stored date 'not a date'"));
    EXPECT_TRUE(keeper->UpdateBooster(BoosterType::c4));
}

TEST_F(BoosterStockTest, AKindWithoutRecordLogsAndDoesNothing) {
    // The fixture lists the timer record last, so pop_back removes exactly that one.
    keeper->boosters.pop_back();  // no timer record
    EXPECT_FALSE(keeper->IsActiveBooster(BoosterType::timer));
    EXPECT_FALSE(keeper->UseBooster(BoosterType::timer));
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::timer), 0);
    EXPECT_EQ(keeper->GetBoosterTime(BoosterType::timer), "0");
    keeper->AddBooster(BoosterType::timer, 2);
    // One log entry for each of the five calls above. A new call to the keeper with this kind,
    // placed before this line, changes the count.
    EXPECT_EQ(log.Count("Error fond buster = timer"), 5);
    EXPECT_FALSE(Common::Store::Get().HasKey("booster_timer"));
    // A value outside the enum is treated more strictly than a missing record: it throws instead
    // of logging.
    EXPECT_THROW(keeper->UseBooster(static_cast<BoosterType>(7)), std::out_of_range);
}

TEST_F(BoosterStockTest, TimerStopsTheCountdownAndLaserNeedsATrapStage) {
    EXPECT_FALSE(keeper->IsActiveBooster(BoosterType::laser)) << "no laser trap on this stage";
    EXPECT_FALSE(keeper->IsActiveBooster(BoosterType::timer)) << "no countdown yet";
    Live()->Police();
    EXPECT_TRUE(keeper->IsActiveBooster(BoosterType::timer));
    keeper->UseBooster(BoosterType::timer);
    EXPECT_TRUE(Live()->IsStopPolice());
    EXPECT_FALSE(keeper->IsActiveBooster(BoosterType::timer)) << "stopped and spent";
}

TEST_F(BoosterStockTest, C4IsUsableOncePerStageAndNotWithoutAChargePoint) {
    EXPECT_TRUE(keeper->IsActiveBooster(BoosterType::c4));
    // Raises the stock to 3, so the button going unusable after one use cannot be explained by an
    // empty stock.
    keeper->AddBooster(BoosterType::c4, 2);
    keeper->UseBooster(BoosterType::c4);  // no charge model here: the stage opens at once
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::c4), 2);
    EXPECT_FALSE(keeper->IsActiveBooster(BoosterType::c4)) << "spent on this stage";
    Frames(3);
    ASSERT_EQ(Live()->GetLayerIndex(), 1) << "the stage the charge was aimed at is done";
    // The fixture builds the second stage with c4Place set to false; two charges are left, so the
    // stage itself is what refuses.
    EXPECT_FALSE(keeper->IsActiveBooster(BoosterType::c4)) << "the second stage has no place";
    EXPECT_EQ(keeper->GetBoosterCount(BoosterType::c4), 2) << "nothing eaten";
}

}  // namespace
}  // namespace meta_test
