// The rotation: the stored progress string, entering and leaving a bonus
// level, the held level underneath, a win counted once per entry, and the
// offer and complete screens.
#include "minigames/BonusFixture.h"
#include "platform/render/Camera.h"

namespace bonus_test {

struct ProgressCase {
    std::string stored;
    std::vector<bool> present;
    std::string kept;  // after the upkeep
    int current;       // the bonus level offered, -1 none
};

class ProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressTest, UpkeepAndCurrent) {
    const ProgressCase& c = GetParam();
    const std::string kept =
        MinigamesManager::UpkeepProgress(c.stored, static_cast<int>(c.present.size()));
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(MinigamesManager::FirstOpen(kept, c.present), c.current);
}

const std::vector<bool> kAll{true, true, true, true};

INSTANTIATE_TEST_SUITE_P(
    Strings, ProgressTest,
    ::testing::Values(ProgressCase{"", kAll, "0000", 0},         // fresh install
                      ProgressCase{"10", kAll, "1000", 1},       // shorter: padded
                      ProgressCase{"11111", kAll, "11111", -1},  // longer: kept, none left
                      ProgressCase{"1111", kAll, "1111", -1},    // all won
                      ProgressCase{"11110", kAll, "11110", -1},  // a '0' beyond the list
                      ProgressCase{"0000", {false, true, false, true}, "0000", 1},  // absent scene
                      ProgressCase{"1100", {true, true, false, true}, "1100", 3}));

TEST(ProgressMark, SetsOnlyTheWonCharacter) {
    EXPECT_EQ(MinigamesManager::MarkWon("1100", 2), "1110");
    EXPECT_EQ(MinigamesManager::MarkWon("0000", 0), "1000");
    EXPECT_EQ(MinigamesManager::MarkWon("10", 3), "1001");  // padded first
}

TEST_F(BonusTest, FreshInstallStoresOneZeroPerBonusLevel) {
    Build();
    EXPECT_EQ(Progress(), "0000");
    EXPECT_TRUE(manager->IsMinigamesLeft());
    EXPECT_EQ(manager->currentLevelindex, 0);
}

TEST_F(BonusTest, TheFourAreWonInTurnThenNoneIsOffered) {
    Build();
    const std::vector<std::string> after{"1000", "1100", "1110", "1111"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(manager->IsMinigamesLeft());
        manager->RunCurrentMinigame();
        ASSERT_EQ(manager->CurrentBonusLevel(), roots[static_cast<size_t>(i)]);
        EXPECT_TRUE(roots[static_cast<size_t>(i)]->MyMinigame->activeSelf());
        roots[static_cast<size_t>(i)]->OnGameWon();
        EXPECT_EQ(Progress(), after[static_cast<size_t>(i)]);
        EXPECT_FALSE(manager->IsInBonusLevel());
        EXPECT_FALSE(roots[static_cast<size_t>(i)]->gameObject().activeSelf());
    }
    EXPECT_FALSE(manager->IsMinigamesLeft());
    EXPECT_TRUE(log.Contains("No more minigames left"));
    EXPECT_EQ(Events("bonus_Puzzle_start") + Events("bonus_Pinata_start") +
                  Events("bonus_Ropes_start") + Events("bonus_Vases_start"),
              4);
}

TEST_F(BonusTest, ASecondWinInOneEntryDoesNotMarkTheNextGame) {
    Build();
    manager->RunCurrentMinigame();
    BonusLevel* first = manager->CurrentBonusLevel();
    first->OnGameWon();
    first->OnGameWon();  // a second catcher hit, burst or win event
    EXPECT_EQ(Progress(), "1000");
    // Even once the next bonus level is entered, the old one's late win
    // does not count for it.
    manager->RunCurrentMinigame();
    first->OnGameWon();
    EXPECT_EQ(Progress(), "1000");
    manager->SetCurrentMinigameWon();
    EXPECT_EQ(Progress(), "1100");
}

TEST_F(BonusTest, AFailIsReportedOncePerAttempt) {
    Build();
    manager->RunCurrentMinigame();
    BonusLevel* level = manager->CurrentBonusLevel();
    EXPECT_TRUE(level->ReportFail());
    EXPECT_FALSE(level->ReportFail());  // the ball on the alarm plate again
    level->NewAttempt();                // the restart
    EXPECT_TRUE(level->ReportFail());
    manager->ExitMinigame();
    manager->RunCurrentMinigame();  // a new entry starts clean
    EXPECT_TRUE(manager->CurrentBonusLevel()->ReportFail());
}

TEST_F(BonusTest, AnAbsentSceneIsPassedOver) {
    Build({false, true, false, true});
    ASSERT_TRUE(manager->IsMinigamesLeft());
    EXPECT_EQ(manager->currentLevelindex, 1);
    manager->RunCurrentMinigame();
    manager->CurrentBonusLevel()->OnGameWon();
    EXPECT_EQ(Progress(), "0100");
    ASSERT_TRUE(manager->IsMinigamesLeft());
    EXPECT_EQ(manager->currentLevelindex, 3);
}

TEST_F(BonusTest, SkippingLeavesTheProgressAndSendsTheSkip) {
    Build();
    manager->RunCurrentMinigame();
    manager->SkipMinigame();
    EXPECT_EQ(Progress(), "0000");
    EXPECT_FALSE(manager->IsInBonusLevel());
    EXPECT_EQ(Events("bonus_Puzzle_skip"), 1);
    ASSERT_TRUE(manager->IsMinigamesLeft());
    EXPECT_EQ(manager->currentLevelindex, 0);  // offered again next time
}

TEST_F(BonusTest, LeavingPutsTheCameraBackAndIgnoresAStrayExit) {
    Build();
    GameObject* cam = &camera->gameObject();
    cam->transform().SetPositionAndRotation(Vec3(1, 2, -7), platform::EulerToQuat(Vec3(8, 0, 0)));
    manager->RunCurrentMinigame();
    EXPECT_NEAR(cam->transform().position().x, 100, 1e-4);
    EXPECT_FALSE(ui->MainUI->activeSelf());
    EXPECT_TRUE(ui->BonusUI->activeSelf());
    manager->ExitMinigame();
    EXPECT_NEAR(glm::length(cam->transform().position() - Vec3(1, 2, -7)), 0, 1e-4);
    EXPECT_NEAR(cam->transform().eulerAngles().x, 8, 1e-3);  // the stage's tilt comes back
    EXPECT_TRUE(ui->MainUI->activeSelf());
    // Nothing shown: the development key's exit moves nothing.
    cam->transform().SetPosition(Vec3(3, 3, 3));
    manager->ExitMinigame();
    EXPECT_NEAR(glm::length(cam->transform().position() - Vec3(3, 3, 3)), 0, 1e-4);
}

TEST_F(BonusTest, TheLevelIsHeldFromTheOfferUntilTheBonusLevelIsLeft) {
    Build();
    Level* level = Live();
    ASSERT_TRUE(gm->IsPlaying());
    level->Police();
    const float before = level->timePolice;
    Offer();
    EXPECT_TRUE(ui->BonusLevelDialog->activeSelf());
    Seconds(15);  // longer than the countdown
    EXPECT_FALSE(gm->IsPlaying());
    EXPECT_FALSE(gm->IsLose());
    EXPECT_FLOAT_EQ(level->timePolice, before);

    // Entered through the advertisement's benefit, played, won.
    ui->BonusLevelDialog->SetActive(false);
    manager->RunCurrentMinigame();
    Seconds(15);
    EXPECT_FALSE(gm->IsLose());
    manager->CurrentBonusLevel()->OnGameWon();
    EXPECT_TRUE(ui->BonusCompleteUI->activeSelf());
    Seconds(2);
    EXPECT_FALSE(gm->IsPlaying());  // the complete screen still stands over it
    EXPECT_FLOAT_EQ(level->timePolice, before);

    complete->Close();
    Frames(2);
    EXPECT_FALSE(ui->BonusCompleteUI->activeSelf());
    EXPECT_TRUE(gm->IsPlaying());
    Seconds(1);
    EXPECT_LT(level->timePolice, before);  // the countdown runs on
}

TEST_F(BonusTest, DecliningTheOfferLetsTheLevelPlay) {
    Build();
    Offer();
    Frames(2);
    EXPECT_FALSE(gm->IsPlaying());
    manager->DeclineOffer();
    Frames(2);
    EXPECT_FALSE(ui->BonusLevelDialog->activeSelf());
    EXPECT_TRUE(gm->IsPlaying());
    EXPECT_EQ(Progress(), "0000");
}

TEST_F(BonusTest, EntryIsThroughTheRewardedAdvertisementOnly) {
    Build();
    Offer();
    manager->RequestAD();  // no advertisement module: nothing happens
    Frames(2);
    EXPECT_FALSE(manager->IsInBonusLevel());
    EXPECT_TRUE(ui->BonusLevelDialog->activeSelf());

    AttachAds();
    Frames(5);
    manager->RequestAD();
    // The advertisement screen: wait it out and close it.
    for (int i = 0; i < 600 && platform::sdk::AdMediation::IsAdShowing(); ++i) {
        if (platform::sdk::AdMediation::CanClose() &&
            platform::sdk::AdMediation::SecondsLeft() <= 0)
            platform::sdk::AdMediation::CloseAd();
        Frames(1);
    }
    EXPECT_TRUE(manager->IsInBonusLevel());
    EXPECT_FALSE(ui->BonusLevelDialog->activeSelf());
}

TEST_F(BonusTest, TheCompleteScreenListsTheWonIconsAndIsClearedOnEntry) {
    Build();
    GameObject* icon = engine().CreateObject("Icon");
    platform::ui::RequireRect(*icon);
    icon->SetActive(false);
    manager->RunCurrentMinigame();
    complete->AddReward(icon);
    complete->AddReward(icon);
    EXPECT_EQ(complete->RewardCount(), 2);
    manager->ExitMinigame();
    manager->RunCurrentMinigame();  // entering again starts an empty list
    EXPECT_EQ(complete->RewardCount(), 0);
}

}  // namespace bonus_test
