// The bot's lair visit through the whole program, headless, on the real
// assets: from the shop before level 16 it claims a complete set at the
// shelf, comes back to the lair, empties the full safe and the full gold
// stand through their buttons and advertisements, then buys the first lair
// level, whose factor the level's loot then pays.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "BotRunFixture.h"

namespace {

using LairVisit = BotRun;

TEST_F(LairVisit, TheBotPaysTheSafeAndTheStandAndBuysALairLevel) {
    {
        auto store = Store();
        ASSERT_TRUE(store);
        store->SetInt("level_index", 15);  // level 16 next: safe and stand unlocked
        store->SetInt("stand_count_gold", 6);
        store->SetInt("Money", 2500);
        store->SetInt("collection_tutor", 1);
        for (const char* id : {"gem_01", "gem_02", "gem_03", "gem_crown"}) {
            store->SetInt(std::string("col_c_") + id, 1);  // the gems' set complete
            store->SetInt(std::string("col_s_") + id, 1);
        }
        QuietBoosterStock(*store);
        store->Flush();
    }
    ASSERT_EQ(Run(16, 16), 0) << out_;
    EXPECT_NE(out_.find("total: 1 levels, 1 won"), std::string::npos) << out_;
    EXPECT_NE(out_.find("safe paid"), std::string::npos) << out_;
    EXPECT_NE(out_.find("stand paid"), std::string::npos) << out_;
    EXPECT_NE(out_.find("gem_crown claimed"), std::string::npos) << out_;

    auto store = Store();
    ASSERT_TRUE(store);
    // 2500 + the safe's 15 x 10 x 1, then 2000 for the den.
    EXPECT_EQ(store->GetInt("Money", 0), 650);
    EXPECT_EQ(store->GetInt("lair_level", 0), 1);
    EXPECT_EQ(store->GetInt("lair_save_active", 1), 0) << "emptied, counting down";
    EXPECT_EQ(store->GetInt("stand_count_gold", -1), 1) << "emptied, then level 16's gold bar";
    // One of each kind from the stand and the crown's two lasers and a
    // timer, into the level scene's stock.
    const std::tuple<const char*, const char*, int> kinds[] = {
        {"laser", "laser off s", 3}, {"c4", "c4 s", 1}, {"timer", "timer s", 2}};
    for (const auto& [kind, tag, paid] : kinds)
        EXPECT_EQ(store->GetInt(std::string("booster_") + kind, -1), paid - Uses(tag)) << kind;
    // The level's loot, 260 at x1, at the den's x2.
    EXPECT_NE(out_.find("won           520"), std::string::npos) << out_;
}

}  // namespace
