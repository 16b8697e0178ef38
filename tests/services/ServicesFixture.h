#pragma once
// The outside services on their local back ends in a fresh data folder, the
// ad module and the analytics dispatcher as the game makes them, on virtual
// time. Advertisements load at once unless a test says otherwise.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameServicesFixture.h"
#include "platform/core/Time.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/GameStats.h"
#include "platform/sdk/SdkEvents.h"
#include "platform/sdk/SdkFiles.h"
#include "platform/sdk/Social.h"
#include "services/AdvModule.h"
#include "services/AnalyticsController.h"
#include "services/PauseStack.h"

namespace services_test {

namespace fs = std::filesystem;
using platform::sdk::AdMediation;

class ServicesTest : public GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        dir_ = fs::temp_directory_path() /
               ("breakin-services-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        platform::sdk::SdkFiles::SetDataFolder(dir_.string());
        platform::sdk::SdkEvents::Attach(engine());
        AdMediation::Reset();
        AdMediation::SetConfig({.loadSeconds = 0});
        platform::sdk::GameStats::Reset();
        platform::sdk::Social::Reset();
        platform::sdk::Social::SetFailInit(false);
        Common::Analytics::AnalyticsController::Shutdown();
        Common::PauseStack::Reset();
        platform::Time::SetTimeScale(1);
    }
    void TearDown() override {
        AdMediation::Reset();
        Common::Analytics::AnalyticsController::Shutdown();
        Common::PauseStack::Reset();
        platform::sdk::SdkFiles::SetDataFolder("");
        std::error_code ec;
        fs::remove_all(dir_, ec);
        GameServicesTest::TearDown();
    }

    AdvModule* MakeAds() {
        AdvModule* ads = engine().CreateObject("AdvModule")->AddComponent<AdvModule>();
        Frames(3);  // started, initialised, first loads done
        return ads;
    }

    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    // Lets the advertisement on screen run out, then presses its close button.
    void WatchToTheEnd() {
        Seconds(AdMediation::SecondsLeft() + 0.1);
        AdMediation::CloseAd();
        Frames(2);
    }

    std::vector<nlohmann::json> Lines(const std::string& file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir_ / file);
        for (std::string l; std::getline(in, l);)
            out.push_back(nlohmann::json::parse(l));
        return out;
    }

    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
    }

    fs::path dir_;
};

}  // namespace services_test
