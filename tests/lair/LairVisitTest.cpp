// The bot's lair visit through the whole program, headless, on the real
// assets: from the shop before level 16 it empties the full safe and the full
// gold stand through their buttons and advertisements, then buys the first
// lair level, whose factor the level's loot then pays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/App.h"
#include "foundation/DateForms.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// How often the bot's rows show it pressed a booster of this kind.
int Uses(const std::string& out, const std::string& tag) {
    int n = 0;
    for (size_t at = out.find(tag); at != std::string::npos; at = out.find(tag, at + 1))
        ++n;
    return n;
}

TEST(LairVisit, TheBotPaysTheSafeAndTheStandAndBuysALairLevel) {
    const fs::path dir = fs::path(::testing::TempDir()) / "breakin-lair-visit";
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        auto store = platform::KeyValueStore::Open((dir / "store.sqlite").string());
        ASSERT_TRUE(store);
        store->SetInt("level_index", 15);  // level 16 next: safe and stand unlocked
        store->SetInt("stand_count_gold", 6);
        store->SetInt("Money", 2500);
        store->SetInt("collection_tutor", 1);
        store->SetInt("FirstRun", 0);  // no free wheel spin paying a booster pack
        // No boosters and no refill due during the run, so the stock after
        // it is what the stand paid less what the bot pressed.
        for (const char* kind : {"laser", "c4", "timer"}) {
            store->SetInt(std::string("booster_") + kind, 0);
            store->SetString(std::string("booster_time_") + kind,
                             std::to_string(Common::Dates::PackLocal(4102444800.0)));  // 2100
        }
        store->Flush();
    }
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.visitLair = true;
    o.firstLevel = 16;
    o.lastLevel = 16;
    o.seed = 1;
    o.dataDir = dir.string();
    platform::Log::SetEcho(false);
    ::testing::internal::CaptureStdout();
    const int code = app::Run(o);
    const std::string out = ::testing::internal::GetCapturedStdout();
    platform::Log::SetEcho(true);
    ASSERT_EQ(code, 0) << out;
    EXPECT_NE(out.find("total: 1 levels, 1 won"), std::string::npos) << out;

    auto store = platform::KeyValueStore::Open((dir / "store.sqlite").string());
    ASSERT_TRUE(store);
    // 2500 + the safe's 15 x 10 x 1, then 2000 for the den.
    EXPECT_EQ(store->GetInt("Money", 0), 650);
    EXPECT_EQ(store->GetInt("lair_level", 0), 1);
    EXPECT_EQ(store->GetInt("lair_save_active", 1), 0) << "emptied, counting down";
    EXPECT_EQ(store->GetInt("stand_count_gold", -1), 1) << "emptied, then level 16's gold bar";
    // One of each kind from the stand, into the level scene's stock.
    const std::pair<const char*, const char*> kinds[] = {
        {"laser", "laser off s"}, {"c4", "c4 s"}, {"timer", "timer s"}};
    for (const auto& [kind, tag] : kinds)
        EXPECT_EQ(store->GetInt(std::string("booster_") + kind, -1), 1 - Uses(out, tag)) << kind;
    // The level's loot, 260 at x1, at the den's x2.
    EXPECT_NE(out.find("won           520"), std::string::npos) << out;
    fs::remove_all(dir);
}

}  // namespace
