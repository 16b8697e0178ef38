// The demonstration levels from the command line (--demo), played by the
// bot as the only level: the remote's sequence runs to its end (the laser's
// skin handed over) and the captive's level is the grinder's boards.
#include <gtest/gtest.h>

#include <string>

#include "BotRunFixture.h"
#include "feedback/DemoLepricon.h"

namespace {

using Demo = BotRun;

TEST_F(Demo, TheRemoteDemonstrationPlaysAsTheOnlyLevelAndHandsOverTheLaser) {
    demo_ = "remote";
    ASSERT_EQ(Run(1, 1, false), 0) << out_;
    EXPECT_NE(out_.find("    1     1/1  laser                     laser"), std::string::npos)
        << out_;
    EXPECT_NE(out_.find("total: 1 levels, 1 won"), std::string::npos) << out_;
    auto store = Store();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("skin_Laser", -1), DemoLepricon::kLaserSkin);
}

TEST_F(Demo, TheCaptiveDemonstrationPlaysAsTheOnlyLevel) {
    demo_ = "captive";
    ASSERT_EQ(Run(1, 1, false), 0) << out_;
    EXPECT_NE(out_.find("    1     1/1  grinder"), std::string::npos) << out_;
    auto store = Store();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("skin_Laser", -1), -1) << "not the remote's level";
}

}  // namespace
