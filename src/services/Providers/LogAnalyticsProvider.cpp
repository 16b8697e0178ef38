/*
 * Turns each call into one info line starting with "CHK:", with no state and no check of whether
 * analytics are enabled.
 */
#include "services/Providers/LogAnalyticsProvider.h"

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace Common::Analytics::Providers {

// Only the name is logged; the event's data is left out.
void LogAnalyticsProvider::Send(const std::string& eventName, const AnalyticsData&, int) {
    platform::Log::Info("CHK: analytic event " + eventName);
}

// The coins added and the place are not logged.
void LogAnalyticsProvider::SendPurchase(const std::string& tier, const std::string& isoCurrencyCode,
                                        float currencyValue, int32_t, const std::string&) {
    platform::Log::Info(fmt::format("CHK: purchase analytic event {0} {1} {2}", tier,
                                    isoCurrencyCode, currencyValue));
}

void LogAnalyticsProvider::SetUserProperty(const std::string& name, const std::string& property) {
    platform::Log::Info(fmt::format("CHK: property set {0} to {1} ", name, property));
}

}  // namespace Common::Analytics::Providers
