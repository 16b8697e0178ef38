#pragma once
// The game-statistics back end: the three level events become progression
// events (start, complete, fail) under the application's version and
// "Level_<n>"; every other event is a design event with its data as fields;
// purchases are business events. Making one initialises the service.
#include <string>

#include "services/IAnalyticProvider.h"

namespace Common::Analytics::Providers {

class StatsAnalyticsProvider : public IAnalyticProvider {
public:
    StatsAnalyticsProvider();

    bool isActive() const { return isActive_; }
    std::string ID() const { return "StatsAnalyticsProvider"; }

    void Send(const std::string& eventName, const AnalyticsData& data, int importanceCode) override;
    void SendPurchase(const std::string& tier, const std::string& isoCurrencyCode,
                      float currencyValue, int32_t coinsAdded, const std::string& place) override;
    void SetUserProperty(const std::string&, const std::string&) override {}
    void OnApplicationPause(bool) override {}

    // "Level_" and the data's "level" (empty without one).
    static std::string ProgressionName(const AnalyticsData& data);

private:
    bool isActive_ = true;
};

}  // namespace Common::Analytics::Providers
