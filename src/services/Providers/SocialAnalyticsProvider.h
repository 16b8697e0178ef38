#pragma once
// The social network's app events: each event under its name, with its data
// as the parameters and no value to sum, once that SDK is up.
#include "services/IAnalyticProvider.h"

namespace Common::Analytics::Providers {

class SocialAnalyticsProvider : public IAnalyticProvider {
public:
    void Send(const std::string& eventName, const AnalyticsData& data, int importanceCode) override;
    void SendPurchase(const std::string&, const std::string&, float, int32_t,
                      const std::string&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void OnApplicationPause(bool) override {}
};

}  // namespace Common::Analytics::Providers
