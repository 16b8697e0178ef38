/*
 * Fans analytics calls out to a static provider list, which is filled once the social SDK reports
 * successful initialisation. Named events, including the purchase steps, go through Send, while
 * user properties, purchases and pause notices walk the list themselves. The list and the
 * activation flag belong to no instance, so the static calls work without a controller and simply
 * reach nobody while the list is empty.
 */
#include "services/AnalyticsController.h"

#include <cctype>
#include <stdexcept>
#include <string>

#include "foundation/ConvertUtil.h"
#include "foundation/GameManager.h"
#include "foundation/Settings.h"
#include "platform/log/Log.h"
#include "platform/sdk/GameStats.h"
#include "platform/sdk/Social.h"
#include "services/PauseStack.h"
#include "services/Providers/LogAnalyticsProvider.h"
#include "services/Providers/SocialAnalyticsProvider.h"
#include "services/Providers/StatsAnalyticsProvider.h"
#include "services/PurchaseEventNames.h"

BREAKIN_REGISTER_COMPONENT(Common::Analytics::AnalyticsController)

namespace Common::Analytics {
namespace {

// The start-up code below this layer reaches the dispatcher through its link.
[[maybe_unused]] const bool linked = [] {
    // Filled during static initialisation. The lambdas are only stored here, so nothing is
    // activated until the link is called.
    auto& link = Common::GameManager::Analytics();
    link.activate = [] { AnalyticsController::Activate(); };
    link.setUserProperty = [](const std::string& name, const std::string& value) {
        AnalyticsController::SetUserProperty(name, value);
    };
    return true;
}();

bool activated = false;

std::string DataText(const AnalyticsData& data) {
    return data.is_null() ? "null" : data.dump();
}

}  // namespace

bool AnalyticsController::IsEnable() {
    return Common::GameManager::IsDevice();
}

bool AnalyticsController::IsActivated() {
    return activated;
}

// List and flag are cleared together: with the flag left set, a later activation would return
// early and leave the list empty.
void AnalyticsController::Shutdown() {
    providers.clear();
    activated = false;
}

void AnalyticsController::RawEvent(const std::string& id, const AnalyticsData& data,
                                   int importanceCode) {
    Send(id, data, importanceCode);
}

void AnalyticsController::Send(const std::string& eventName, const AnalyticsData& data,
                               int importanceCode) {
    DLog("Send event:" + eventName + " dictionary is " + DataText(data));
    for (auto& p : providers)
        p->Send(eventName, data, importanceCode);
}

void AnalyticsController::SetUserProperty(std::string_view property, std::string_view n) {
    std::string line = "SetUserProperty:";
    line.append(property);
    line += " to: ";
    line.append(n);
    DLog(line);
    for (auto& p : providers)
        p->SetUserProperty(std::string(property), std::string(n));
}

void AnalyticsController::SetUserProperty(std::string_view property, int64_t n) {
    SetUserProperty(property, std::to_string(n));
}

// Goes straight to SendPurchase instead of Send, so no debug line is written here.
void AnalyticsController::Purchase(const std::string& product_name, const std::string& isoCurrency,
                                   float price) {
    for (auto& p : providers)
        p->SendPurchase(product_name, isoCurrency, price, 0, "");
}

void AnalyticsController::PurchaseClicked(const std::string& store_id) {
    Send(PurchaseEventNames::PurchaseClicked, {{"product", store_id}}, 0);
}

// The event carries only the tier, as "product", and cartType, as "place"; currency, value and
// coins are left out.
void AnalyticsController::PurchaseComplete(const std::string& tier, const std::string&, float,
                                           int32_t, const std::string& cartType) {
    Send(PurchaseEventNames::ShopIAPSuccess, {{"product", tier}, {"place", cartType}}, 0);
}

void AnalyticsController::PurchaseFailed(const std::string& tier, const std::string& reason) {
    Send(PurchaseEventNames::ShopIAPFailed, {{"tier", tier}, {"reason", reason}}, 0);
}

int32_t AnalyticsController::InterstitialCooldownFrom(const std::string& value) {
    // Only a plain whole number counts: "45s" or "4.5" would otherwise give a
    // cooldown nobody set.
    size_t b = 0, e = value.size();
    // The cast matters: std::isspace and std::isdigit are undefined for negative char values,
    // which non-ASCII bytes can give.
    while (b < e && std::isspace(static_cast<unsigned char>(value[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(value[e - 1])))
        --e;
    const std::string_view core(value.data() + b, e - b);
    bool plain = !core.empty();
    // A minus sign passes in first place only. "-5" is therefore plain and ends as max(0, -5) = 0
    // without a warning, while "4-5" is refused.
    for (size_t i = 0; i < core.size() && plain; ++i)
        plain = std::isdigit(static_cast<unsigned char>(core[i])) || (i == 0 && core[i] == '-');
    // A lone "-" gets through the loop above, so it is tested separately; blank text fails because
    // core is empty.
    if (!plain || core == "-") {
        platform::Log::Warning("Remote value \"interstitial\" is not a whole number: \"" + value +
                               "\"; the cooldown stays");
        return 0;
    }
    // The digit check does not limit length: "99999999999" passes it but does not fit in 32 bits.
    try {
        return std::max(0, Common::Convert::ConvertUtil::ToInt(core));
    } catch (const std::overflow_error&) {
        platform::Log::Warning("Remote value \"interstitial\" is out of range: \"" + value +
                               "\"; the cooldown stays");
        return 0;
    }
}

void AnalyticsController::Awake() {
    // An extra copy stops here, before it could touch the social SDK.
    if (!EnsureOneCopy(true)) return;
    InitSocial();
}

void AnalyticsController::InitSocial() {
    using platform::sdk::Social;
    if (Social::IsInitialized()) {
        DLog("Social SDK already initialised: activating the app");
        Social::ActivateApp();
        return;
    }
    DLog("Initialising the social SDK");
    // The completion callback needs this object and so holds a Ref; the visibility callback calls
    // a static method and works without one.
    Social::Init(
        [self = platform::Ref<AnalyticsController>(this)] {
            if (AnalyticsController* c = self.Get()) c->OnInitComplete();
        },
        [](bool shown) { OnHideGame(shown); });
}

void AnalyticsController::OnInitComplete() {
    using platform::sdk::Social;
    DLog("Social SDK initialisation complete");
    // Completion does not mean success, so the state is asked again before anything is activated.
    if (!Social::IsInitialized()) {
        platform::Log::Error("Failed to initialise the social SDK; analytics stay off this run");
        return;
    }
    DLog("Social SDK up: activating the app and analytics");
    Social::ActivateApp();
    ActivateAnalytics();
}

void AnalyticsController::ActivateAnalytics() {
    // A second pass would enlist each provider again and send every event twice.
    if (activated) return;
    activated = true;
    const bool device = Common::GameManager::IsDevice();
    // Off a device there is no polling and no social provider, so the cooldown keeps its default.
    if (device) platform::Sequences::Start(this, PollRemoteConfig());
    providers.push_back(std::make_unique<Providers::LogAnalyticsProvider>());
    providers.push_back(std::make_unique<Providers::StatsAnalyticsProvider>());
    if (device) providers.push_back(std::make_unique<Providers::SocialAnalyticsProvider>());
}

platform::Sequence AnalyticsController::PollRemoteConfig() {
    using platform::sdk::GameStats;
    co_await platform::Seconds{1.f};
    // First asked after 1 s, then every 0.5 s with no limit; until the configuration is ready the
    // cooldown is untouched.
    while (!GameStats::IsRemoteConfigsReady())
        co_await platform::Seconds{0.5f};
    DLog("Remote config ready");
    const int32_t cd =
        InterstitialCooldownFrom(GameStats::GetRemoteConfigsValueAsString("interstitial", "0"));
    // 0 stands for a missing, damaged or negative value alike, and none of them may overwrite the
    // default.
    if (cd > 0) {
        Gameplay::Settings::InterstitialDefaultCD = static_cast<float>(cd);
        DLog("new interstitialCooldown: " + std::to_string(cd));
    }
}

// The social hold has its own key, apart from the advertisement's, so coming back into view does
// not release a pause that an advertisement still holds.
void AnalyticsController::OnHideGame(bool isGameShown) {
    if (isGameShown) {
        PauseStack::Release(PauseStack::kSocial);
        Send("Application: Focus", AnalyticsData::object(), 0);
    } else {
        PauseStack::Hold(PauseStack::kSocial, 0);
        Send("Application: Focus Lost", AnalyticsData::object(), 0);
    }
}

void AnalyticsController::OnApplicationPause(bool pause) {
    for (auto& p : providers)
        p->OnApplicationPause(pause);
}

}  // namespace Common::Analytics
