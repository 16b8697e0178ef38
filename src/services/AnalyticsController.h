#pragma once
// The analytics dispatcher: one per process, made on first use and kept
// across scene loads. Made, it starts the social network's SDK; once that is
// up it enlists the providers (log, game statistics, social) and polls the
// game-statistics service's remote configuration for the interstitial
// cooldown. Every event, user property and purchase passes through it on its
// way to every provider, in that order; before the providers are enlisted
// they are dropped after the debug line.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Singleton.h"
#include "platform/sequence/Sequence.h"
#include "services/IAnalyticProvider.h"

namespace Common::Analytics {

class AnalyticsController : public Common::Singleton::Singleton<AnalyticsController> {
    BREAKIN_COMPONENT(AnalyticsController)
public:
    // Filled once at activation; providers live for the whole run.
    static inline std::vector<std::unique_ptr<IAnalyticProvider>> providers;

    // Analytics only count outside an editor.
    static bool IsEnable();

    static void RawEvent(const std::string& id, const AnalyticsData& data, int importanceCode);

    // Writes "SetUserProperty:<property> to: <value>", then tells every provider.
    static void SetUserProperty(std::string_view property, std::string_view n);
    static void SetUserProperty(std::string_view property, int64_t n);

    static void Purchase(const std::string& product_name, const std::string& isoCurrency,
                         float price);
    static void PurchaseClicked(const std::string& store_id);
    static void PurchaseComplete(const std::string& tier, const std::string& isoCurrencyCode,
                                 float currencyValue, int32_t coinsAdded,
                                 const std::string& cartType);
    static void PurchaseFailed(const std::string& tier, const std::string& reason);

    // A value of the remote setting "interstitial" as the cooldown it gives:
    // a whole number above 0, else 0 (the default stays). Damaged text is
    // logged, never taken in part.
    static int32_t InterstitialCooldownFrom(const std::string& value);

    // Empties the provider list and forgets the activation (a test, the end
    // of the process).
    static void Shutdown();
    static bool IsActivated();

    void Awake() override;
    void OnApplicationPause(bool pause) override;

private:
    static void Send(const std::string& eventName, const AnalyticsData& data, int importanceCode);
    void InitSocial();
    void OnInitComplete();
    void ActivateAnalytics();
    static void OnHideGame(bool isGameShown);
    platform::Sequence PollRemoteConfig();
};

}  // namespace Common::Analytics
