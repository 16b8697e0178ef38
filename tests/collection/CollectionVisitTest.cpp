// The bot's visits through the whole program, headless, on the real assets:
// a set completed in a level is claimed from that level's end screen, also
// when it is the run's last level, and a fresh run of every level completes
// every set, claims every final and fills the gold stand as the levels'
// gold predicts.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "BotRunFixture.h"
#include "app/GameScene.h"
#include "platform/core/Files.h"

namespace {

using CollectionVisit = BotRun;

// Found and seen, so the set waits only for the pieces the run drops.
void Found(platform::KeyValueStore& store, std::initializer_list<const char*> ids) {
    for (const char* id : ids) {
        store.SetInt(std::string("col_c_") + id, 1);
        store.SetInt(std::string("col_s_") + id, 1);
    }
}

TEST_F(CollectionVisit, TheBotClaimsASetCompletedInItsLevel) {
    {
        auto store = Store();
        ASSERT_TRUE(store);
        Found(*store, {"idol_01", "idol_02", "idol_03"});
        store->SetInt("collection_tutor", 1);
        QuietBoosterStock(*store);
        store->Flush();
    }
    ASSERT_EQ(Run(29, 30), 0) << out_;
    EXPECT_NE(out_.find("total: 2 levels, 2 won"), std::string::npos) << out_;
    EXPECT_NE(out_.find("set idol_golden complete"), std::string::npos) << out_;
    EXPECT_NE(out_.find("after level 29: idol_golden claimed"), std::string::npos) << out_;

    auto store = Store();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("col_c_idol_04", 0), 1);
    EXPECT_EQ(store->GetInt("col_gf_idol_golden", 0), 1) << "claimed by the visit";
    EXPECT_EQ(store->GetInt("col_gf_gem_crown", 0), 0) << "an incomplete set stays";
    // The golden idol pays two timers and a charge into the stock.
    EXPECT_EQ(store->GetInt("booster_timer", -1), 2 - Uses("timer s"));
    EXPECT_EQ(store->GetInt("booster_c4", -1), 1 - Uses("c4 s"));
}

TEST_F(CollectionVisit, ASetCompletedOnTheLastLevelIsClaimedBeforeTheTotals) {
    {
        auto store = Store();
        ASSERT_TRUE(store);
        Found(*store, {"coin_01", "coin_02", "coin_10", "coin_11"});
        store->SetInt("collection_tutor", 1);
        QuietBoosterStock(*store);
        store->Flush();
    }
    ASSERT_EQ(Run(32, 32), 0) << out_;
    const size_t totals = out_.find("total: 1 levels, 1 won");
    ASSERT_NE(totals, std::string::npos) << out_;
    EXPECT_NE(out_.find("set coin_chest complete"), std::string::npos) << out_;
    EXPECT_NE(out_.find("sets 1/3 complete, finals 1/3 claimed (after level 32: coin_chest "
                        "claimed)",
                        totals),
              std::string::npos)
        << out_;
    auto store = Store();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("col_gf_coin_chest", 0), 1);
}

// Gold bars each catalogue level drops, by level number.
std::vector<int> GoldByLevel() {
    std::vector<int> gold{0};
    const std::string assets = app::AssetDir();
    auto read = [](const std::string& path) {
        std::string text;
        EXPECT_TRUE(platform::ReadTextFile(path, text)) << path;
        return nlohmann::json::parse(text, nullptr, false);
    };
    auto count = [](auto& self, const nlohmann::json& j) -> int {
        int n = 0;
        if (j.is_object()) {
            if (j.value("type", "") == "Loot" && j.value("isGold", false)) ++n;
            for (const auto& [k, v] : j.items())
                n += self(self, v);
        } else if (j.is_array()) {
            for (const auto& v : j)
                n += self(self, v);
        }
        return n;
    };
    const nlohmann::json catalogue = read(assets + "/levels/catalogue.json");
    for (const auto& file : catalogue["levels"])
        gold.push_back(count(count, read(assets + "/" + file.get<std::string>())));
    return gold;
}

TEST_F(CollectionVisit, AFreshRunOfEveryLevelCompletesEverySetAndFillsTheStandAsTheGoldSays) {
    ASSERT_EQ(Run(1, 32), 0) << out_;
    EXPECT_NE(out_.find("total: 32 levels, 32 won"), std::string::npos) << out_;
    EXPECT_NE(out_.find("sets 3/3 complete, finals 3/3 claimed"), std::string::npos) << out_;
    EXPECT_NE(out_.find("safe paid"), std::string::npos) << out_;

    // The stand unlocks with the stored level index 15, so level 16's gold
    // is the first it keeps; six places; a visit after level L empties it.
    const std::vector<int> gold = GoldByLevel();
    ASSERT_EQ(gold.size(), 33u);
    int bars = 0, paid = 0;
    for (int level = 16; level <= 32; ++level) {
        bars = std::min(6, bars + gold[static_cast<size_t>(level)]);
        if (out_.find("after level " + std::to_string(level) + ": stand paid") !=
            std::string::npos) {
            EXPECT_EQ(bars, 6) << "paid after level " << level << " while not full";
            bars = 0;
            ++paid;
        }
    }
    EXPECT_GE(paid, 1) << out_;
    auto store = Store();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("stand_count_gold", -1), bars) << out_;
    for (const char* id : {"coin_chest", "gem_crown", "idol_golden"})
        EXPECT_EQ(store->GetInt(std::string("col_gf_") + id, 0), 1) << id;
}

}  // namespace
