// The lair driven by the store and the virtual clock: the safe's lock, fill,
// payout and refill (also across restarts and with a damaged stored date),
// the gold stand's cap, lock and stored count, and buying lair levels.
#include "LairFixture.h"
#include "meta/MoneyFlight.h"
#include "meta/RewardsManager.h"
#include "platform/ui/RectTransform.h"

namespace lair_test {
namespace {

// The payout is level index x reward factor x lair factor: index 12, factor 10 and lair level 1
// give 12 x 10 x 2 = 240, and factor 25 at lair level 2 gives 12 x 25 x 3 = 900. Index 9 is the
// last locked one and index 10 the first open one.
TEST_F(LairTest, SafeLocksBelowItsLevelAndPaysIndexTimesFactorsIntoStoredMoney) {
    struct Case {
        int index, rewardFactor, lairLevel;
        bool locked;
        int amount;
    };
    const Case cases[] = {
        {9, 10, 0, true, 0}, {10, 10, 0, false, 100}, {12, 10, 1, false, 240},
        {9, 25, 0, true, 0}, {10, 25, 0, false, 250}, {12, 25, 2, false, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "index " << c.index << ", factor " << c.rewardFactor
                                          << ", lair level " << c.lairLevel);
        // A payout stores the safe as emptied. Without this wipe the next unlocked case would
        // start with a countdown and not with a full safe.
        store_->DeleteAll();
        // Starting from 50 shows that the payout is added to the money and does not replace it.
        Player::Instance().SetMoney(50);
        Player::Instance().LevelScore = 7;
        StoreIndex(c.index);
        Common::Store::Get().SetInt("lair_level", c.lairLevel);
        // Set on the models before RestartLair, since the lair clones them there.
        for (GameObject* m : models)
            m->GetComponent<LairManager>()->rewardFactor = c.rewardFactor;
        RestartLair();
        LairManager* m = Manager();
        EXPECT_EQ(m->isLocked, c.locked);
        EXPECT_EQ(Shown(m->textLockedSafe), c.locked);
        EXPECT_EQ(m->textLockedSafe->text, "Available after 10 level!");
        EXPECT_EQ(m->textLockedGoldStand->text, "Available after 15 level!");
        EXPECT_EQ(m->safeRenderers[0]->sharedMaterial(), c.locked ? glass : steel);
        EXPECT_EQ(Shown(m->banknotes[0]), !c.locked) << "unlocked means full at once";
        EXPECT_EQ(Shown(m->buttonSafeGetMoney), !c.locked);
        // Also called on a locked safe, where the expected amount is 0: the method itself must
        // refuse, because hiding the button does not stop a direct call.
        m->TakeRewardSafe();
        EXPECT_EQ(Player::Instance().Money(), 50 + c.amount) << "banked at once";
        EXPECT_EQ(Common::Store::Get().GetInt("Money"), 50 + c.amount);
        EXPECT_EQ(Player::Instance().LevelScore, 7) << "the run's money is not where it goes";
        if (!c.locked) {
            EXPECT_EQ(m->textButtonReward->text, "Get " + std::to_string(c.amount));
        }
    }
}

TEST_F(LairTest, TheSafesMoneyIsStoredBeforeItsCoinsFlyIntoTheCounter) {
    // The money pill's coin picture beside the counter, as on the game's canvas.
    GameObject* pill = engine().CreateObject("MoneyPill", &holder->transform());
    GameObject* picture = engine().CreateObject("Coin", &pill->transform());
    platform::ui::RequireRect(*picture);
    // Well away from the notes, so that a coin starting at the counter would fail the check of the
    // start position below.
    picture->transform().SetPosition(platform::Vec3(480, 900, 0));
    // Counts the coins still on their way. A coin already marked for destruction may still be a
    // child of the pill, so it is left out.
    auto flying = [&] {
        int n = 0;
        for (platform::Transform* t : pill->transform().children())
            n += t->gameObject().name() == "FlyingCoin" && !t->gameObject().IsDestroying();
        return n;
    };
    StoreIndex(10);
    RestartLair();
    Player::Instance().SetMoney(0);
    // The coins' start is a screen position worked out from the notes' place in the world, which
    // needs the camera that sees them.
    Manager()->lairCamera = &camera->gameObject();
    Manager()->TakeRewardSafe();
    // Before a single frame of the flight: a quit now keeps the money.
    EXPECT_EQ(Common::Store::Get().GetInt("Money"), 100);
    EXPECT_EQ(flying(), MoneyFlight::kCoins);
    const platform::Vec3 from =
        camera->WorldToScreenPoint(Manager()->banknotes.front()->transform().position());
    for (platform::Transform* t : pill->transform().children())
        if (t->gameObject().name() == "FlyingCoin") {
            EXPECT_NEAR(t->position().x, from.x, 0.5f);
            EXPECT_NEAR(t->position().y, from.y, 0.5f);
        }
    // Long enough for the burst and for the staggered start of every coin, but short of the last
    // landing. The further kFlySeconds below then cover the rest of the flight.
    Seconds(MoneyFlight::kBurstSeconds + MoneyFlight::kStagger * MoneyFlight::kCoins + 0.3f);
    EXPECT_GT(flying(), 0) << "on their way in";
    Seconds(MoneyFlight::kFlySeconds);
    EXPECT_EQ(flying(), 0) << "every coin landed in the counter";
    EXPECT_EQ(Player::Instance().Money(), 100) << "the flight pays nothing more";

    // Without the counter's coin nothing flies, and the safe still pays.
    engine().DestroyImmediate(picture);
    // Six minutes are more than the five the safe needs to refill, and the frame lets the manager
    // notice it. The second payout then brings 100 to 200.
    clock().Advance(6 * 60);
    Frames(1);
    Manager()->TakeRewardSafe();
    EXPECT_EQ(Player::Instance().Money(), 200);
    EXPECT_EQ(flying(), 0);
}

// The manager looks at the stored level index while running, so one frame after the change is
// enough. The safe opens full and does not begin with a countdown.
TEST_F(LairTest, WinningTheUnlockLevelFillsTheSafeWithoutWaiting) {
    StoreIndex(9);
    RestartLair();
    ASSERT_TRUE(Manager()->isLocked);
    StoreIndex(10);  // the level was won
    Frames(1);
    EXPECT_FALSE(Manager()->isLocked);
    EXPECT_TRUE(Manager()->isActiveSafe);
    EXPECT_TRUE(Shown(Manager()->banknotes[1]));
}

// The refill takes 300 seconds. The test moves the clock by 1, 120 and 180 seconds, 301 in all,
// with one restart before the due moment and one after it.
TEST_F(LairTest, EmptiedSafeCountsDownAndRefillsAcrossARestart) {
    StoreIndex(12);
    RestartLair();
    Manager()->TakeRewardSafe();
    EXPECT_FALSE(Shown(Manager()->banknotes[0]));
    EXPECT_EQ(Common::Store::Get().GetInt("lair_save_active"), 0);
    clock().Advance(1);
    EXPECT_EQ(Manager()->GetSafeTime(), "0:04:59");
    Frames(1);
    EXPECT_TRUE(Shown(Manager()->safeTime));
    EXPECT_FALSE(Shown(Manager()->buttonSafeGetMoney));

    // A second payout before it is full again mints nothing.
    const int money = Player::Instance().Money();
    Manager()->TakeRewardSafe();
    EXPECT_EQ(Player::Instance().Money(), money);

    clock().Advance(120);
    RestartLair();  // closed meanwhile: the stored due moment counts
    EXPECT_FALSE(Manager()->isActiveSafe);
    EXPECT_EQ(Manager()->safeTime->text, Manager()->GetSafeTime());
    // 300 - 1 - 120 leaves 179 seconds, or 0:02:59. Only the first digit of the seconds is
    // compared, which leaves room for the frames run in between.
    EXPECT_EQ(Manager()->GetSafeTime().substr(0, 6), "0:02:5");
    clock().Advance(180);
    Frames(1);
    EXPECT_TRUE(Manager()->isActiveSafe);
    EXPECT_EQ(Common::Store::Get().GetInt("lair_save_active"), 1) << "saved when it filled";
    // A full safe must be restored as full: this restart reads the stored flag 1 and must not
    // begin a new countdown.
    RestartLair();
    EXPECT_TRUE(Manager()->isActiveSafe);
    EXPECT_TRUE(Shown(Manager()->buttonSafeGetMoney));
}

// The stored flag says emptied, yet the due moment can't be read. The safe falls back to full, so
// the player is not left with a countdown that has no end.
TEST_F(LairTest, ADamagedStoredSafeDateIsLoggedAndTheSafeIsFull) {
    StoreIndex(12);
    Common::Store::Get().SetInt("lair_save_active", 0);
    Common::Store::Get().SetString("lair_safe_time", "12:00 tomorrow");
    RestartLair();
    EXPECT_TRUE(log.Contains("lair_safe_time: unreadable stored date '12:00 tomorrow'"));
    EXPECT_TRUE(Manager()->isActiveSafe);
}

// Opening the screen only shows the state. If it also reset the safe, closing and opening it would
// give money without the wait.
TEST_F(LairTest, OpeningTheScreenDoesNotRefillAnEmptiedSafe) {
    StoreIndex(12);
    RestartLair();
    Manager()->TakeRewardSafe();
    Manager()->Open();
    Frames(1);
    EXPECT_FALSE(Manager()->isActiveSafe);
}

TEST_F(LairTest, TheSafesAdvertisementPaysTheSafe) {
    AttachAds();
    StoreIndex(10);
    RestartLair();
    Manager()->SafeClick();
    ASSERT_TRUE(platform::sdk::AdMediation::IsRewardedShowing());
    // Turns the seconds left into frames at 60 a second, with 10 to spare, so that the
    // advertisement has run out before it is closed. The reward is looked for two frames after the
    // closing.
    Frames(static_cast<int>(platform::sdk::AdMediation::SecondsLeft() * 60) + 10);
    platform::sdk::AdMediation::CloseAd();
    Frames(2);
    EXPECT_EQ(Player::Instance().Money(), 100);
    EXPECT_FALSE(Manager()->isActiveSafe);
}

TEST_F(LairTest, StandFillsToItsCapAndPaysOneOfEachBoosterBeforeItsFlight) {
    StoreIndex(15);
    RestartLair();
    GoldStand* stand = Stand();
    EXPECT_FALSE(Shown(Manager()->buttonGoldStand));
    // Five bars are offered to three places, and the surplus two are dropped.
    for (int i = 0; i < 5; ++i)
        Gameplay::LevelFlowLinks::Get().addGold();
    EXPECT_EQ(stand->countGold, 3) << "capped at its places";
    EXPECT_EQ(Common::Store::Get().GetInt("stand_count_gold"), 3);
    EXPECT_EQ(stand->goldRenderers[2]->sharedMaterial(), gold);
    EXPECT_TRUE(stand->goldEffects[2]->activeSelf());
    EXPECT_TRUE(stand->IsFull());
    // The button appears through the manager's own frame and not through addGold, so a frame must
    // run before it is looked for.
    Frames(1);
    EXPECT_TRUE(Shown(Manager()->buttonGoldStand));

    // Compared as a difference, because the keeper may already hold boosters. One of each of three
    // kinds makes 3.
    const int before = Boosters();
    Manager()->TakeGoldStand();
    // No frame has run: a quit now keeps what was paid.
    EXPECT_EQ(Boosters(), before + 3);
    EXPECT_EQ(Common::Store::Get().GetInt("booster_laser"),
              keeper->GetBoosterCount(meta_test::BoosterType::laser));
    EXPECT_TRUE(log.Contains("Stand reward"));
    EXPECT_EQ(Common::Store::Get().GetInt("stand_count_gold"), 0);
    EXPECT_FALSE(Shown(Manager()->buttonGoldStand));
    EXPECT_EQ(stand->goldRenderers[0]->sharedMaterial(), glass);
    // Without an icon to fly, the payout stands and the miss is said.
    EXPECT_TRUE(log.Contains("Reward icon \"\" not found"));
    Manager()->TakeGoldStand();
    EXPECT_EQ(Boosters(), before + 3) << "an empty stand pays nothing";
}

// Gold that comes at index 14 is refused and not put aside. Unlocking at 15 must not bring it
// back, neither from memory in the same session nor from the store after a restart.
TEST_F(LairTest, GoldWhileTheStandIsLockedIsNotKeptBeforeOrAfterARestart) {
    StoreIndex(14);
    RestartLair();
    Gameplay::LevelFlowLinks::Get().addGold();
    Gameplay::LevelFlowLinks::Get().addGold();
    EXPECT_EQ(Stand()->countGold, 0);
    EXPECT_EQ(Stand()->renderers[0]->sharedMaterial(), glass);
    StoreIndex(15);
    Frames(1);
    EXPECT_FALSE(Stand()->isLocked);
    EXPECT_EQ(Stand()->countGold, 0) << "unlocked in the same session";
    RestartLair();
    EXPECT_EQ(Stand()->countGold, 0) << "and after a restart";
}

// The stored 2 must be read before the new bar is added. If the count were loaded only in Start,
// this call would store 1 and lose two bars. The lair is built by hand here because RestartLair
// already runs a frame.
TEST_F(LairTest, GoldArrivingBeforeTheStandsFirstFrameAddsToTheStoredCount) {
    StoreIndex(20);
    Common::Store::Get().SetInt("stand_count_gold", 2);
    GameObject* go = engine().CreateObject("Lair");
    go->SetActive(false);
    lair = go->AddComponent<Lair>();
    lair->Lairs.emplace_back(models[0]);
    lair->costUpgrade = {0};
    lair->upgradeFactor = {1};
    go->SetActive(true);
    Gameplay::LevelFlowLinks::Get().addGold();  // before any frame: no Start has run
    EXPECT_EQ(Common::Store::Get().GetInt("stand_count_gold"), 3);
    Frames(1);
    EXPECT_EQ(Stand()->countGold, 3);
}

TEST_F(LairTest, UpgradeCostsItsPriceRaisesLevelAndFactorAndKeepsSafeAndStand) {
    StoreIndex(15);
    RestartLair();
    Manager()->TakeRewardSafe();  // 150, the safe now counts down
    Gameplay::LevelFlowLinks::Get().addGold();
    GameObject* buttonObj = engine().CreateObject("Upgrade");
    auto* button = buttonObj->AddComponent<ButtonUpgradeLair>();
    button->myPricetxt = LiveLabel(buttonObj, "Price");
    button->myLeveltxt = LiveLabel(buttonObj, "Level");
    button->myFactorTxt = LiveLabel(buttonObj, "Factor");
    Frames(1);
    EXPECT_EQ(button->myLeveltxt->text, "LVL 1");
    // The level shown starts at 1 while the stored one starts at 0. Price and factor are those of
    // the next level: costUpgrade[1] is 1500 and upgradeFactor[1] is 2.
    EXPECT_EQ(button->myPricetxt->text, "1500");
    EXPECT_EQ(button->myFactorTxt->text, "X2");

    struct Step {
        int money;
        int level, factor, moneyAfter;
        const char* levelText;
    };
    // The steps build on each other: each starts from the lair level the last one reached, but
    // with its own money. 2000 - 1500 leaves 500, and 4000 is just enough for a price of 4000.
    const Step steps[] = {
        {1499, 0, 1, 1499, "LVL 1"},  // short of the price: nothing
        {2000, 1, 2, 500, "LVL 2"},
        {4000, 2, 3, 0, "MAX"},
        {9000, 2, 3, 9000, "MAX"},  // the top level: nothing more to buy
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.money);
        Player::Instance().SetMoney(s.money);
        button->ButtonPressed();
        Frames(1);
        EXPECT_EQ(lair->GetLevelUpgrade(), s.level);
        EXPECT_EQ(lair->GetFactor(), s.factor);
        EXPECT_EQ(Common::Store::Get().GetInt("lair_level"), s.level);
        EXPECT_EQ(Player::Instance().Money(), s.moneyAfter);
        EXPECT_EQ(button->myLeveltxt->text, s.levelText);
        // The name proves that the shown model was really exchanged for a clone of the one at the
        // new level.
        EXPECT_EQ(lair->currentLair->name(), "Model" + std::to_string(s.level) + "(Clone)");
    }
    EXPECT_TRUE(lair->IsMaxLevelUpgrade());
    EXPECT_FALSE(button->myPricetxt->gameObject().activeSelf());
    EXPECT_FALSE(Manager()->isActiveSafe) << "the new model keeps the running countdown";
    EXPECT_EQ(Stand()->countGold, 1) << "and the gold";
    RestartLair();
    EXPECT_EQ(lair->GetLevelUpgrade(), 2);
}

TEST_F(LairTest, LootAfterAnUpgradePaysTheNewFactor) {
    // Stored before RestartLair, which is when the lair reads its level. Level 1 has factor 2, so
    // a piece worth 10 pays 20.
    Common::Store::Get().SetInt("lair_level", 1);
    RestartLair();
    MakeCatalogue({MakeTemplate("Loot", {{}}, {{{0, 0, 0}, 10}})});
    FinishStage(0);
    engine().Frame();
    // Cleared after the stage is finished, so that the score holds the tap's loot alone.
    Player::Instance().LevelScore = 0;
    Tap(Piece("Loot0"));
    EXPECT_EQ(Player::Instance().LevelScore, 20);
}

// The factor applies to rewards given elsewhere in the game too: 100 at lair level 2 becomes 100 x
// 3 = 300.
TEST_F(LairTest, CashRewardsGrowWithTheLairFactor) {
    Common::Store::Get().SetInt("lair_level", 2);
    RestartLair();
    Player::Instance().SetMoney(0);
    using Gameplay::Rewards::RewardsManager;
    RewardsManager::GiveReward({RewardsManager::RewardType::Cash, 100});
    EXPECT_EQ(Player::Instance().Money(), 300);
}

TEST_F(LairTest, AStoredLairLevelOutOfRangeIsLoggedAndBroughtIntoRange) {
    struct Case {
        int stored, level;
    };
    // Three models allow levels 0 to 2, so 7 is brought down to 2 and -3 up to 0. The level is an
    // index into the lists, and an unchecked value would read outside them.
    for (const Case c : {Case{7, 2}, Case{-3, 0}}) {
        Common::Store::Get().SetInt("lair_level", c.stored);
        RestartLair();
        EXPECT_EQ(lair->GetLevelUpgrade(), c.level) << c.stored;
        EXPECT_TRUE(
            log.Contains("Lair: stored level " + std::to_string(c.stored) + " is out of range"));
        // A corrected number is not enough: a model with its manager must really stand there.
        ASSERT_NE(Manager(), nullptr);
    }
}

}  // namespace
}  // namespace lair_test
