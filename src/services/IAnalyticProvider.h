#pragma once
// What every analytics back end offers the dispatcher. Event data is a JSON
// object of whole numbers, texts and booleans, or null for an event without
// parameters (passed on as null, never as an empty object).
#include <nlohmann/json.hpp>
#include <string>

namespace Common::Analytics {

using AnalyticsData = nlohmann::json;

class IAnalyticProvider {
public:
    virtual ~IAnalyticProvider() = default;
    virtual void Send(const std::string& eventName, const AnalyticsData& data,
                      int importanceCode) = 0;
    virtual void SendPurchase(const std::string& tier, const std::string& isoCurrencyCode,
                              float currencyValue, int32_t coinsAdded,
                              const std::string& place) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& property) = 0;
    virtual void OnApplicationPause(bool pauseStatus) = 0;
};

}  // namespace Common::Analytics
