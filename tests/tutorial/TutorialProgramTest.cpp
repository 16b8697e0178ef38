// The first levels of a fresh install, played by the bot through the whole
// program, headless: it swipes across the first level's tip and taps the
// second's, presses the laser and C4 boosters the fourth and fifth levels'
// tutorials point at, and all seven are won. On the fourth level's end screen
// the hand points at the wheel button; the sixth level drops the first
// collection piece, so its end screen points at the collection effect (the
// seventh level is played so that screen is left, not where the run ends). With
// a piece found and not yet seen, the sixth level's end screen points at it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BotRunFixture.h"
#include "EngineFixture.h"
#include "app/App.h"

namespace fs = std::filesystem;

namespace {

TEST(TutorialProgram, AFreshInstallGoesThroughTheTipsAndTheEndScreenStep) {
    const fs::path data = fs::path(::testing::TempDir()) / "breakin-tutorial-program";
    fs::remove_all(data);
    fs::create_directories(data);
    LogCapture log;
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.firstLevel = 1;
    o.lastLevel = 7;
    o.seed = 1;
    o.dataDir = data.string();
    ::testing::internal::CaptureStdout();
    const int code = app::Run(o);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("total: 7 levels, 7 won"), std::string::npos) << out;
    EXPECT_EQ(log.Count("Autoplay: swiped across the start tip"), 1);
    EXPECT_EQ(log.Count("Autoplay: tapped the start tip"), 1);
    EXPECT_EQ(log.Count("TutorialStep1 shows its hand"), 1) << "the first level's loot";
    EXPECT_EQ(log.Count("TutorialStep3 shows its hand"), 1) << "the fourth level's end screen";
    // The fourth level's second stage guards with a laser: its booster button
    // is shown, and pressing it is the only way on.
    EXPECT_EQ(log.Count("TutorialStep2 shows its hand"), 1);
    // The fifth level's first stage does the same with the C4.
    EXPECT_EQ(log.Count("TutorialStep4 shows its hand"), 1);
    EXPECT_EQ(log.Count("Autoplay: pressed the booster button the tutorial points at"), 2);
    // Nothing seeded: the piece is the one the sixth level itself drops.
    EXPECT_EQ(log.Count("TutorialStep5 shows its hand"), 1) << "the sixth level's end screen";
    fs::remove_all(data);
}

using TutorialEndScreens = BotRun;

TEST_F(TutorialEndScreens, TheSixthLevelsEndScreenPointsAtANewPiece) {
    {
        auto store = Store();
        ASSERT_TRUE(store);
        store->SetInt("level_index", 5);
        store->SetInt("col_c_coin_01", 1);  // found, not yet seen
        store->Flush();
    }
    LogCapture log;
    ASSERT_EQ(Run(6, 7, false), 0) << out_;
    EXPECT_EQ(log.Count("TutorialStep5 shows its hand"), 1);
}

}  // namespace
