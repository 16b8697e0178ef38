// The bot's visit through the whole program, headless, on the real assets:
// the last idol found in level 29 completes its set, and the bot's visit
// from the end screen claims the golden idol through the shelf's taps.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/App.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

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
    // The golden idol pays two timers and a charge; with no booster keeper
    // in the scene they wait for its next load.
    EXPECT_EQ(store->GetInt("booster_won_timer", 0), 2);
    EXPECT_EQ(store->GetInt("booster_won_c4", 0), 1);
    fs::remove_all(dir);
}

}  // namespace
