// The funnel report over a small event file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/FunnelReport.h"

namespace {

using Common::Analytics::FunnelReport;

// Fifteen lines go in: twelve count as events, two are bad and the empty one is neither. Level 1
// has a completion without a start, which is kept as it is and not made up for.
TEST(FunnelReportTest, CountsLevelRunsAndMetaUseAndLeavesOutWhatIsNotAnEvent) {
    const std::vector<std::string> lines = {
        R"({"kind":"progression","status":"complete","p2":"Level_1"})",
        R"({"kind":"progression","status":"start","p2":"Level_2"})",
        R"({"kind":"progression","status":"fail","p2":"Level_2"})",
        R"({"kind":"progression","status":"start","p2":"Level_2"})",
        R"({"kind":"progression","status":"complete","p2":"Level_2"})",
        R"({"kind":"progression","status":"complete","p2":"Level_"})",
        R"({"kind":"design","event":"use_booster","fields":{"booster":"c4","layer":0,"level":2}})",
        R"({"kind":"design","event":"use_booster","fields":{"booster":"c4","layer":1,"level":2}})",
        R"({"kind":"design","event":"use_roulette","fields":{"level":2}})",
        R"({"kind":"design","event":"ads_interstitial_watched"})",
        R"({"kind":"design","event":"ads_rewarded_watched"})",
        R"({"kind":"design","event":"upgrade_tools","fields":{"for_ads":true}})",
        R"({"kind":"design","event":"upgrade_tools","fields":{"for_ads":false}})",
        "not json",
        "",
    };
    const FunnelReport::Summary s = FunnelReport::Summarize(lines);
    EXPECT_EQ(s.levels.size(), 2u);
    EXPECT_EQ(s.levels.at(1), (FunnelReport::LevelCounts{0, 1, 0}));
    // The counts are starts, completions and failures in that order: level 2 was started twice,
    // failed once and completed once.
    EXPECT_EQ(s.levels.at(2), (FunnelReport::LevelCounts{2, 1, 1}));
    // Uses of a booster add up across layers, here one in layer 0 and one in layer 1.
    EXPECT_EQ(s.boosters.at("c4"), 2);
    EXPECT_EQ(s.wheelSpins, 1);
    EXPECT_EQ(s.interstitials, 1);
    EXPECT_EQ(s.rewarded, 1);
    // Of the two tool upgrades, the one with for_ads set to true counts here; both still count as
    // events.
    EXPECT_EQ(s.toolAds, 1);
    EXPECT_EQ(s.badLines, 2) << "the line without a level and the one that is not JSON";
    EXPECT_EQ(s.events, 12);
}

// With no event file to read, Write returns false and names the file in the error text, so the
// caller can show the reason.
TEST(FunnelReportTest, AFolderWithoutEventsIsAClearError) {
    std::string error;
    EXPECT_FALSE(FunnelReport::Write("/nonexistent-folder", "/tmp/never.png", error));
    EXPECT_NE(error.find("stats.jsonl: cannot be read"), std::string::npos) << error;
}

}  // namespace
