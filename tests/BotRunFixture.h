#pragma once
// The whole program, headless, played by the bot on a data folder the test
// prepares: a fresh folder per test, a store to seed before the run, the
// run's printed rows, and the store as the run left it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/App.h"
#include "foundation/DateForms.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

class BotRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::path(::testing::TempDir()) /
               (std::string("breakin-") + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::unique_ptr<platform::KeyValueStore> Store() const {
        return platform::KeyValueStore::Open((dir_ / "store.sqlite").string());
    }

    // No boosters in stock, none refilling during the run and no free wheel
    // spin paying a booster pack: the stock after the run is what the lair
    // and the collection paid less what the bot pressed (see Uses).
    static void QuietBoosterStock(platform::KeyValueStore& store) {
        store.SetInt("FirstRun", 0);
        // Nor a bonus level as level 30 loads: the puzzle box pays C4 charges.
        store.SetString("BonusLevelsProgress", "1111");
        for (const char* kind : {"laser", "c4", "timer"}) {
            store.SetInt(std::string("booster_") + kind, 0);
            store.SetString(std::string("booster_time_") + kind,
                            std::to_string(Common::Dates::PackLocal(4102444800.0)));  // 2100
        }
    }

    // The bot, headless, seed 1, visiting the lair, levels first..last.
    int Run(int first, int last, bool visitLair = true) {
        app::Options o;
        o.headless = true;
        o.autoplay = true;
        o.visitLair = visitLair;
        o.firstLevel = first;
        o.lastLevel = last;
        o.seed = 1;
        o.dataDir = dir_.string();
        o.demo = demo_;
        platform::Log::SetEcho(false);
        ::testing::internal::CaptureStdout();
        const int code = app::Run(o);
        out_ = ::testing::internal::GetCapturedStdout();
        platform::Log::SetEcho(true);
        return code;
    }

    // How often the run's rows show `tag` (a booster pressed: "timer s").
    int Uses(const std::string& tag) const {
        int n = 0;
        for (size_t at = out_.find(tag); at != std::string::npos; at = out_.find(tag, at + 1))
            ++n;
        return n;
    }

    std::filesystem::path dir_;
    std::string demo_;  // --demo for the next Run
    std::string out_;
};
