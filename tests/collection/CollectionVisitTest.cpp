// The bot's visit through the whole program, headless, on the real assets:
// the last idol found in level 29 completes its set, and the bot's visit
// from the end screen claims the golden idol through the shelf's taps.
#include <gtest/gtest.h>

#include <cstdio>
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

TEST(CollectionVisit, TheBotClaimsASetCompletedInItsLevel) {
    const fs::path dir = fs::path(::testing::TempDir()) / "breakin-collection-visit";
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        auto store = platform::KeyValueStore::Open((dir / "store.sqlite").string());
        ASSERT_TRUE(store);
        for (const char* id : {"idol_01", "idol_02", "idol_03"}) {
            store->SetInt(std::string("col_c_") + id, 1);
            store->SetInt(std::string("col_s_") + id, 1);
        }
        store->SetInt("collection_tutor", 1);
        store->SetInt("FirstRun", 0);  // no free wheel spin paying a booster pack
        // Nor a bonus level as level 30 loads: the puzzle box pays C4 charges.
        store->SetString("BonusLevelsProgress", "1111");
        // No boosters and no refill due during the run, so the stock after
        // it is what the set paid less what the bot pressed.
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
    o.firstLevel = 29;
    o.lastLevel = 30;
    o.seed = 1;
    o.dataDir = dir.string();
    platform::Log::SetEcho(false);
    ::testing::internal::CaptureStdout();
    const int code = app::Run(o);
    const std::string out = ::testing::internal::GetCapturedStdout();
    platform::Log::SetEcho(true);
    ASSERT_EQ(code, 0) << out;
    EXPECT_NE(out.find("total: 2 levels, 2 won"), std::string::npos) << out;

    auto store = platform::KeyValueStore::Open((dir / "store.sqlite").string());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("col_c_idol_04", 0), 1);
    EXPECT_EQ(store->GetInt("col_gf_idol_golden", 0), 1) << "claimed by the visit";
    EXPECT_EQ(store->GetInt("col_gf_gem_crown", 0), 0) << "an incomplete set stays";
    // The golden idol pays two timers and a charge into the stock.
    EXPECT_EQ(store->GetInt("booster_timer", -1), 2 - Uses(out, "timer s"));
    EXPECT_EQ(store->GetInt("booster_c4", -1), 1 - Uses(out, "c4 s"));
    fs::remove_all(dir);
}

}  // namespace
