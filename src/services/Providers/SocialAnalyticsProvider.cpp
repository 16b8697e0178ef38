/*
 * Passes events on only while analytics are enabled and the social SDK is initialised; an event
 * sent earlier is dropped here, not kept for later.
 */
#include "services/Providers/SocialAnalyticsProvider.h"

#include "platform/sdk/Social.h"
#include "services/AnalyticsController.h"

namespace Common::Analytics::Providers {

void SocialAnalyticsProvider::Send(const std::string& eventName, const AnalyticsData& data, int) {
    if (!AnalyticsController::IsEnable() || !platform::sdk::Social::IsInitialized()) return;
    platform::sdk::Social::LogAppEvent(eventName, std::nullopt, data);
}

}  // namespace Common::Analytics::Providers
