/*
 * Sorts events by name into progression or design events for GameStats and passes purchases on as
 * business events. Only the progression path uses ProgressionName and writes a log line.
 */
#include "services/Providers/StatsAnalyticsProvider.h"

#include "foundation/AppPaths.h"
#include "platform/log/Log.h"
#include "platform/sdk/GameStats.h"

namespace Common::Analytics::Providers {
using platform::sdk::GameStats;

StatsAnalyticsProvider::StatsAnalyticsProvider() {
    GameStats::Initialize();
}

// A text is appended as it is, because dump would keep its quotes; the number 12 and the text "12"
// both give "Level_12". FunnelReport accepts only digits after the prefix.
std::string StatsAnalyticsProvider::ProgressionName(const AnalyticsData& data) {
    std::string name = "Level_";
    if (data.is_object()) {
        auto it = data.find("level");
        if (it != data.end()) name += it->is_string() ? it->get<std::string>() : it->dump();
    }
    return name;
}

void StatsAnalyticsProvider::Send(const std::string& eventName, const AnalyticsData& data, int) {
    if (!isActive_) return;
    GameStats::ProgressionStatus status;
    if (eventName == "level_start")
        status = GameStats::ProgressionStatus::Start;
    else if (eventName == "level_complete")
        status = GameStats::ProgressionStatus::Complete;
    else if (eventName == "level_close")
        status = GameStats::ProgressionStatus::Fail;
    else {
        // Returning here also guarantees that status is set before the progression code below uses
        // it.
        GameStats::DesignEvent(eventName, data);
        return;
    }
    const std::string name = ProgressionName(data);
    GameStats::ProgressionEvent(status, platform::AppPaths::Version(), name);
    platform::Log::Info(std::string("Stats progression ") + GameStats::StatusName(status) + " " +
                        name);
}

void StatsAnalyticsProvider::SendPurchase(const std::string& tier,
                                          const std::string& isoCurrencyCode, float currencyValue,
                                          int32_t, const std::string& place) {
    if (!isActive_) return;
    // The amount is passed in hundredths: 2.5 becomes 250.
    GameStats::BusinessEvent(isoCurrencyCode, static_cast<int>(currencyValue * 100), "", tier,
                             place, AnalyticsData::object());
}

}  // namespace Common::Analytics::Providers
