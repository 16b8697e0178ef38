// The catalogue and the game manager: which template is built for an index,
// what is banked and stored on next and retry, and the endings of a run.
#include <cstdio>
#include <stdexcept>

#include "LevelFixture.h"
#include "foundation/DevMode.h"

// Checks the level flow from the outside. One plain test covers the arithmetic from stored index
// to template position; the others build small templates, let a frame clone the right one, act on
// the managers or the live level, and read back what changed. Results come from the key-value
// store, the Player singleton, the log and the lists in which LevelFlowTest records screens and
// events. The stored index has to be written before the frame that builds the level. Tests that
// loop over stored indexes destroy the catalogue object after each pass, so the next pass reads
// its own index.
BREAKIN_REGISTER_COMPONENT(level_test::TestActivator)

namespace level_test {
namespace {

using Gameplay::Game::LevelManager;

// Below the count, an index is its own position. Past it, the repeated block is fifteen positions
// long, not strictly half the list: with 30 templates, index 1000 is 970 past the end, 970 mod 15
// is 10, and 15 + 10 gives 25. With 40 templates the block still runs from 15 to 29, so 54 gives
// 29 and 55 wraps to 15.
TEST(LevelPositionTest, RepeatsTheSecondHalfAfterTheLastLevel) {
    struct Case {
        int index, count, position;
    };
    const Case cases[] = {
        {0, 30, 0},
        {29, 30, 29},
        {30, 30, 15},
        {44, 30, 29},
        {45, 30, 15},
        {1000, 30, 25},
        {40, 40, 15},
        {54, 40, 29},
        {55, 40, 15},
        // Shorter lists repeat their own tail instead of running off the end.
        {3, 4, 3},
        {4, 4, 0},
        {5, 4, 1},
        {20, 20, 5},
        {0, 1, 0},
        {9, 1, 0},
        // A broken stored index still builds the first level.
        {-3, 30, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelManager::PositionOf(c.index, c.count), c.position)
            << "index " << c.index << " of " << c.count;
    // An empty list has no position to offer, so the answer is -1 and not the 0 that a negative
    // index falls back to.
    EXPECT_EQ(LevelManager::PositionOf(0, 0), -1);
}

class CatalogueTest : public LevelFlowTest {
protected:
    // n one-stage templates named "L0", "L1", ...
    std::vector<Level*> Templates(int n) {
        std::vector<Level*> out;
        // The braces make a list with one default StageSpec: a single unfinished stage with a
        // charge point, and no loot.
        for (int i = 0; i < n; ++i)
            out.push_back(MakeTemplate("L" + std::to_string(i), {{}}));
        return out;
    }
};

// The clone's name shows which template was used: with 30 templates, stored indexes 30 and 45 both
// land on position 15 and so build L15.
TEST_F(CatalogueTest, StoredIndexPicksTheTemplate) {
    const std::pair<int, std::string> cases[] = {
        {0, "L0(Clone)"}, {30, "L15(Clone)"}, {44, "L29(Clone)"}, {45, "L15(Clone)"}};
    // Made once for all passes: the manager puts clones under itself, so destroying it leaves the
    // templates usable for the next index.
    auto templates = Templates(30);
    for (const auto& [index, name] : cases) {
        store_->SetInt("level_index", index);
        lm = engine().CreateObject("Levels")->AddComponent<LevelManager>();
        lm->levels.assign(templates.begin(), templates.end());
        engine().Frame();
        ASSERT_NE(Live(), nullptr);
        EXPECT_EQ(Live()->gameObject().name(), name) << "index " << index;
        EXPECT_EQ(&Live()->transform().parent()->gameObject(), &lm->gameObject());
        engine().DestroyImmediate(&lm->gameObject());
    }
}

TEST_F(CatalogueTest, FreshInstallBuildsTheFirstLevelAndPlays) {
    MakeCatalogue(Templates(3));
    EXPECT_EQ(lm->curLevelIndex, 0);
    EXPECT_EQ(Live()->gameObject().name(), "L0(Clone)");
    EXPECT_TRUE(gm->IsPlaying());
    EXPECT_TRUE(levelStarts.empty()) << "the first build sends no level-start event";

    gm->LoadLevel(true);
    // Events number levels from 1, so moving to index 1 reports level 2.
    EXPECT_EQ(levelStarts, std::vector<int>{2});
    EXPECT_EQ(Live()->gameObject().name(), "L1(Clone)");
    EXPECT_TRUE(gm->IsPlaying());
    EXPECT_TRUE(gm->IsGame);
    // The replaced level is destroyed at the end of a frame, so the child count is checked only
    // after this one.
    engine().Frame();
    EXPECT_EQ(lm->transform().childCount(), 1u) << "the old level is gone at the end of the frame";
}

// Winning level 1 twice moves the player's counter from 1 to 3 while the catalogue has only
// reached level 2. Events therefore have to take their number from the level being played. The
// three wins end with the counter at 4, although the last level completed is 3.
TEST_F(CatalogueTest, LevelEventsCarryTheLevelPlayedAfterARetryAndASkip) {
    Gameplay::Settings::Instance->LevelLoseNextButton = 3;
    MakeCatalogue(Templates(4));
    gm->OnLevelCompleted();  // level 1 won
    gm->LoadLevel(false);    // and played again: the level counter says 2 now
    gm->OnLevelCompleted();
    gm->LoadLevel(true);  // level 2, caught three times, then skipped
    for (int i = 0; i < 3; ++i) {
        gm->OnPlayerDeath();
        // The failure screen is shown a frame after the death, so the failure is played out before
        // the level is replaced.
        Frames(2);
        gm->LoadLevel(i == 2);
    }
    gm->OnLevelCompleted();  // level 3
    using E = std::pair<std::string, int>;
    EXPECT_EQ(levelEvents, (std::vector<E>{{"level_complete", 1},
                                           {"level_restart", 1},
                                           {"level_complete", 1},
                                           {"level_start", 2},
                                           {"level_close", 2},
                                           {"level_restart", 2},
                                           {"level_close", 2},
                                           {"level_restart", 2},
                                           {"level_close", 2},
                                           {"level_start", 3},
                                           {"level_complete", 3}}));
    EXPECT_EQ(Player::Instance().CurrentLevel(), 4) << "the counter the events no longer follow";
}

// Both ways of loading move the run's score into money, here 100 + 45 = 145, and clear it. They
// differ in the index and in the event: next goes from 2 to 3 and reports level 4, while a retry
// stays at 2 and sends no level_start.
TEST_F(CatalogueTest, NextAndRetryBankTheRun) {
    struct Case {
        bool next;
        int index;  // after the load
        std::vector<int> starts;
        const char* line;
    };
    const Case cases[] = {{true, 3, {4}, "Next level"}, {false, 2, {}, "Restart level"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        levelStarts.clear();
        store_->SetInt("level_index", 2);
        // Set again on each pass, since the previous pass left 145 in the player's money.
        Player::Instance().SetMoney(100);
        MakeCatalogue(Templates(5));
        Player::Instance().LevelScore = 45;
        gm->LoadLevel(c.next);
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(Player::Instance().Money(), 145);
        EXPECT_EQ(Player::Instance().LevelScore, 0);
        EXPECT_EQ(lm->curLevelIndex, c.index);
        EXPECT_EQ(store_->GetInt("level_index"), c.index);
        EXPECT_EQ(Live()->gameObject().name(), "L" + std::to_string(c.index) + "(Clone)");
        EXPECT_EQ(levelStarts, c.starts);
        engine().DestroyImmediate(&lm->gameObject());
    }
}

// With the setting on, neither completing nor loading the next level changes the counter, index,
// money or score, but the level is still rebuilt and play resumes.
TEST_F(CatalogueTest, NoLevelProgressionKeepsLevelAndMoney) {
    settings->NoLevelProgression = true;
    Player::Instance().SetMoney(100);
    MakeCatalogue(Templates(3));
    Player::Instance().LevelScore = 30;
    gm->OnLevelCompleted();
    EXPECT_EQ(Player::Instance().CurrentLevel(), 1);
    gm->LoadLevel(true);
    EXPECT_EQ(lm->curLevelIndex, 0);
    EXPECT_EQ(Player::Instance().Money(), 100);
    EXPECT_EQ(Player::Instance().LevelScore, 30);
    EXPECT_EQ(Live()->gameObject().name(), "L0(Clone)") << "the same level, rebuilt";
    EXPECT_TRUE(gm->IsPlaying());
}

TEST_F(CatalogueTest, InterstitialAfterTheFirstLevelWithCooldown) {
    using platform::sdk::AdMediation;
    AttachAds();
    MakeCatalogue(Templates(5));
    Player::Instance().LevelScore = 12;
    struct Step {
        float waitBefore;  // real seconds
        bool interstitial;
        bool rateAsked;
    };
    // Index 0: never an interstitial, but the rate dialog. Index 1: the
    // interstitial and a 10 s cooldown. Index 2 within it: the win screen at
    // once. Index 3 after it: an interstitial again.
    const Step steps[] = {
        {0, false, true}, {0, true, false}, {5, false, false}, {5.2f, true, false}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("index " + std::to_string(i));
        // The last wait adds 5.2 s to the 5 s before it, which takes the total past the 10 s
        // cooldown started at index 1.
        Seconds(steps[i].waitBefore);
        // The request count keeps growing through the test, so each step compares the difference
        // and not the total.
        const int asked = platform::sdk::RateDialog::requestCount();
        wins.clear();
        gm->OnLevelCompleted();
        EXPECT_TRUE(gm->IsWon());
        EXPECT_EQ(AdMediation::IsAdShowing(), steps[i].interstitial);
        // The win screen comes at once, under the advertisement when there is one.
        EXPECT_EQ(wins, (Wins{{static_cast<int>(i), 12, true, false}}));
        if (steps[i].interstitial) {
            EXPECT_FLOAT_EQ(platform::Time::timeScale(), AdvModule::kAdTimeScale);
            Frames(1);
            AdMediation::CloseAd();
            Frames(3);  // hidden, then the next one loaded
            EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
            EXPECT_TRUE(AdvModule::Instance->isInterLoaded());
        }
        EXPECT_EQ(platform::sdk::RateDialog::requestCount() - asked, steps[i].rateAsked ? 1 : 0);
        if (steps[i].interstitial) {
            EXPECT_TRUE(gm->IsInterstitialCooldownRunning());
        }
        gm->LoadLevel(true);
        // LoadLevel has just banked the score and set it to zero; it is refilled so that each win
        // screen is expected to show 12.
        Player::Instance().LevelScore = 12;
    }
    EXPECT_TRUE(platform::sdk::RateDialog::IsShowing());
    EXPECT_EQ(Player::Instance().CurrentLevel(), 5);
}

// At this time scale, ten seconds add only about 0.01 s of scaled time, so a cooldown counted on
// scaled time would still be running at the last check. The two waits come to 10.1 s, just past
// the 10 s set in the fixture.
TEST_F(CatalogueTest, CooldownRunsOnRealTime) {
    MakeCatalogue(Templates(2));
    gm->StartInterstitialCD();
    platform::Time::SetTimeScale(0.001f);  // as while an advertisement plays
    Seconds(9.9f);
    EXPECT_TRUE(gm->IsInterstitialCooldownRunning());
    Seconds(0.2f);
    EXPECT_FALSE(gm->IsInterstitialCooldownRunning());
    // Put back by hand, because the time scale is global state.
    platform::Time::SetTimeScale(1);
}

// Failures are counted per level index under a key such as level_lose1 and kept in the store, so
// two failures before a restart and one after it make three.
TEST_F(CatalogueTest, ThirdFailureAtAnIndexOffersTheNextLevelAcrossRestarts) {
    const std::string path = ::testing::TempDir() + "level_lose_store.sqlite";
    // A file left by an interrupted run would bring its own failure counts with it.
    std::remove(path.c_str());
    auto fileStore = platform::KeyValueStore::Open(path);
    platform::KeyValueStore::SetCurrent(fileStore.get());
    fileStore->SetInt("level_index", 1);
    MakeCatalogue(Templates(3));

    // Dies once and returns the screens shown for that death alone. Deaths count one by one even
    // though the level is not reloaded between calls.
    auto fail = [&] {
        wins.clear();
        gm->OnPlayerDeath();
        EXPECT_TRUE(gm->IsLose());
        EXPECT_TRUE(wins.empty()) << "the failure screen waits a frame";
        engine().Frame();
        engine().Frame();
        return wins;
    };
    EXPECT_EQ(fail(), (Wins{{1, 0, false, false}}));
    EXPECT_EQ(fail(), (Wins{{1, 0, false, false}}));

    // A new run of the application: the scene and the store are made again.
    engine().DestroyImmediate(&lm->gameObject());
    engine().DestroyImmediate(&gm->gameObject());
    // Closes the first store before the same path is opened again, so the count has to come back
    // from the file and not from memory.
    fileStore.reset();
    fileStore = platform::KeyValueStore::Open(path);
    platform::KeyValueStore::SetCurrent(fileStore.get());
    gm = engine().CreateObject("GameManager")->AddComponent<GameManager>();
    MakeCatalogue(Templates(3));
    ASSERT_EQ(lm->curLevelIndex, 1);

    EXPECT_EQ(fail(), (Wins{{1, 0, false, true}}));
    EXPECT_EQ(fileStore->GetInt("level_lose1"), 3);
    EXPECT_EQ(fileStore->GetInt("level_lose0"), 0);
    // The current store is held as a plain pointer, so it is pointed back at the fixture's store
    // before the file store is destroyed.
    platform::KeyValueStore::SetCurrent(store_.get());
    fileStore.reset();
    std::remove(path.c_str());
}

// The offer depends on the index after loading: index 4 is the fifth level and index 9 the tenth.
// Retrying index 4 offers it again, and without a minigame left there is no offer.
TEST_F(CatalogueTest, BonusOfferAfterEveryFifthLevel) {
    struct Case {
        int from;  // stored index before loading
        bool next;
        bool left;  // minigames left
        bool offered;
    };
    const Case cases[] = {
        {2, true, true, false},   // index 3 loaded
        {3, true, true, true},    // index 4: the fifth level
        {4, false, true, true},   // index 4 retried
        {3, true, false, false},  // no minigame left
        {8, true, true, true},    // index 9
    };
    auto templates = Templates(10);
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + (c.next ? " next" : " retry"));
        minigamesLeft = c.left;
        bonusDialogs = 0;
        store_->SetInt("level_index", c.from);
        lm = engine().CreateObject("Levels")->AddComponent<LevelManager>();
        lm->levels.assign(templates.begin(), templates.end());
        engine().Frame();
        gm->LoadLevel(c.next);
        EXPECT_EQ(bonusDialogs, c.offered ? 1 : 0);
        engine().DestroyImmediate(&lm->gameObject());
    }
}

// The buttons do not load at once: the game is in its starting state first, and the level changes
// after the short wait. Continue banks the 7 points and moves to index 1; restart stays there.
TEST_F(CatalogueTest, EndScreenButtonsReloadThroughTheSceneReloader) {
    MakeCatalogue(Templates(3));
    Player::Instance().LevelScore = 7;
    gm->OnLevelCompleted();
    reload->ContinueGame();
    EXPECT_TRUE(gm->IsStarting());
    Seconds(0.1f);
    engine().Frame();
    EXPECT_TRUE(gm->IsPlaying());
    EXPECT_EQ(lm->curLevelIndex, 1);
    EXPECT_EQ(Player::Instance().Money(), 7);

    reload->RestartGame();
    Seconds(0.1f);
    engine().Frame();
    EXPECT_EQ(lm->curLevelIndex, 1);
    EXPECT_TRUE(log.Contains("Restart level"));
}

// Follows one level through its states. A used charge comes back with the next stage, the timer
// booster needs a running police countdown, and the laser booster needs active lasers in the
// current stage.
TEST_F(CatalogueTest, BoostersByStateOfTheLevel) {
    StageSpec laserStage;
    laserStage.laserTrap = true;
    MakeCatalogue({MakeTemplate("L0", {laserStage, {}}, {{{0, 0, 0}}})});
    using Gameplay::Boosters::BoosterType;
    auto usable = [&] {
        return std::tuple(lm->IsActiveBooster(BoosterType::c4),
                          lm->IsActiveBooster(BoosterType::laser),
                          lm->IsActiveBooster(BoosterType::timer));
    };
    EXPECT_EQ(usable(), (std::tuple(true, true, false)));
    Live()->Police();
    EXPECT_EQ(usable(), (std::tuple(true, true, true)));
    Live()->StopPolice();
    Live()->UseC4();
    EXPECT_EQ(usable(), (std::tuple(false, true, false))) << "charge used, countdown paused";
    Live()->LaserDeactivate();
    EXPECT_EQ(usable(), (std::tuple(false, false, false)));
    FinishStage(0);
    engine().Frame();
    EXPECT_EQ(usable(), (std::tuple(true, false, false))) << "a new stage, no lasers there";
    // The second stage is finished through index 0 as well, so the test counts on the finished
    // stage having left the front of the layer list.
    FinishStage(0);
    engine().Frame();
    ASSERT_TRUE(Live()->IsRewardAvailable());
    EXPECT_FALSE(lm->IsActiveBooster(BoosterType::c4)) << "the loot is open";
    // A value outside the known boosters is rejected with an exception and not reported as
    // unusable.
    EXPECT_THROW(lm->IsActiveBooster(static_cast<BoosterType>(7)), std::out_of_range);
}

// Goes through the activator's ForceDone, which only sets its flag; the level moves on to stage 1
// in the frame that follows.
TEST_F(CatalogueTest, LayerDoneForcesTheCurrentStage) {
    MakeCatalogue({MakeTemplate("L0", {{}, {}})});
    lm->LayerDone();
    EXPECT_TRUE(log.Contains("LayerDone"));
    engine().Frame();
    EXPECT_EQ(Live()->GetLayerIndex(), 1);
}

// The shortcut adds the pieces still lying there, 10 + 15 = 25, and completes the level itself.
TEST_F(CatalogueTest, CompletionShortcutCountsTheLootAndCompletesOnce) {
    MakeCatalogue({MakeTemplate("L0", {{}}, {{{-1, 0, 0}, 10}, {{1, 0, 0}, 15}})});
    FinishStage(0);
    engine().Frame();
    ASSERT_TRUE(Live()->IsRewardAvailable());
    Common::ScopedDevMode dev;
    PressKey(platform::Key::Y);
    // Extra frames give the level the chance to notice that its loot is gone and complete a second
    // time, which the counter and the log would show.
    Frames(3);
    EXPECT_EQ(Player::Instance().LevelScore, 25);
    EXPECT_EQ(Player::Instance().CurrentLevel(), 2) << "completed once, not again by the level";
    EXPECT_EQ(log.Count("completed"), 1);
    EXPECT_TRUE(gm->IsWon());
}

}  // namespace
}  // namespace level_test
