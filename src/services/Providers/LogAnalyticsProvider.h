#pragma once
// Writes every event, purchase and user property to the debug log.
#include "services/IAnalyticProvider.h"

namespace Common::Analytics::Providers {

class LogAnalyticsProvider : public IAnalyticProvider {
public:
    void Send(const std::string& eventName, const AnalyticsData& data, int importanceCode) override;
    void SendPurchase(const std::string& tier, const std::string& isoCurrencyCode,
                      float currencyValue, int32_t coinsAdded, const std::string& place) override;
    void SetUserProperty(const std::string& name, const std::string& property) override;
    void OnApplicationPause(bool) override {}
};

}  // namespace Common::Analytics::Providers
