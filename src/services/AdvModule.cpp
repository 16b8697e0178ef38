/*
 * Runs advertisements as a cycle of SDK callbacks. Start waits for the SDK's initialised event,
 * which installs the interstitial and rewarded handlers and asks for the first loads; a failed
 * load starts a delayed retry, and a closed or undisplayable advertisement asks for the next. A
 * rewarded request fills showing_, the reward event marks it paid and runs the registered benefit,
 * and closing empties it. Benefits and hooks are static, so they do not depend on a module
 * existing.
 */
#include "services/AdvModule.h"

#include <algorithm>
#include <map>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/sdk/AdMediation.h"
#include "services/PauseStack.h"
#include "services/ProxyAnalytics.h"

BREAKIN_REGISTER_COMPONENT(AdvModule)

namespace {
using platform::sdk::AdMediation;

struct Placement {
    AdvModule::Benefit benefit;
    bool needsRequester = false;
};

// A local static is built on first use, so a registration made during static initialisation still
// finds a constructed table.
std::map<std::string, Placement>& Placements() {
    static std::map<std::string, Placement> table;
    return table;
}

}  // namespace

// Registering a placement again replaces its benefit; removing one that was never registered
// changes nothing.
void AdvModule::SetBenefit(const std::string& placement, Benefit benefit, bool needsRequester) {
    if (!benefit) {
        Placements().erase(placement);
        return;
    }
    Placements()[placement] = {std::move(benefit), needsRequester};
}

bool AdvModule::HasBenefit(const std::string& placement) {
    return Placements().count(placement) > 0;
}

AdvModule::Hooks& AdvModule::hooks() {
    static Hooks h;
    return h;
}

// The clamp keeps the shift within an int and caps the wait: n = 3 gives 1 << 3 = 8 s, while n = 6
// and n = 40 both give 64 s.
float AdvModule::RetryDelaySeconds(int n) {
    return static_cast<float>(1 << std::clamp(n, 0, 6));
}

void AdvModule::Awake() {
    // Start and OnDestroy test Instance as well, so a second copy neither initialises the SDK nor
    // clears the handlers of the first.
    if (AdvModule* first = Instance.Get(); first && first != this) {
        platform::Destroy(&gameObject());
        return;
    }
    Instance = this;
    platform::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void AdvModule::OnDestroy() {
    if (Instance.Get() != this) return;
    Instance.Reset();
    // A module gone mid-ad must not leave the game frozen.
    Common::PauseStack::Release(Common::PauseStack::kAd);
    // The handlers live in the SDK's tables, not in this object, so they have to be taken out
    // here. Registered benefits and hooks stay as they are.
    AdMediation::SetOnInitialized(nullptr);
    AdMediation::Interstitial() = {};
    AdMediation::Rewarded() = {};
}

void AdvModule::Start() {
    if (Instance.Get() != this) return;
    // Set before Initialize, so the event cannot be missed even if it comes during that call.
    AdMediation::SetOnInitialized([self = platform::Ref<AdvModule>(this)] {
        if (AdvModule* m = self.Get()) m->OnSdkInitialized();
    });
    AdMediation::SetSdkKey(MediationSdkKey);
    AdMediation::Initialize();
}

void AdvModule::OnSdkInitialized() {
    platform::Log::Info("AdvModule: the ad mediation SDK is initialised");
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
}

// ---- interstitial ----------------------------------------------------------

void AdvModule::InitializeInterstitialAds() {
    // The handlers capture a Ref instead of a bare pointer, because an SDK event may arrive after
    // the module is gone.
    auto self = platform::Ref<AdvModule>(this);
    auto& ev = AdMediation::Interstitial();
    ev.onLoaded = [self](const std::string&) {
        if (AdvModule* m = self.Get()) m->interstitialRetryAttempt = 0;
    };
    ev.onLoadFailed = [self](const std::string&, int code) {
        AdvModule* m = self.Get();
        if (!m) return;
        // Counted before the delay is worked out, so the first failure waits 2 s, not 1 s. A
        // successful load sets the count back to 0.
        ++m->interstitialRetryAttempt;
        platform::Log::Info("Interstitial failed to load with error code: " + std::to_string(code));
        platform::Sequences::Start(
            m, m->RetryLater(true, RetryDelaySeconds(m->interstitialRetryAttempt)));
    };
    ev.onDisplayFailed = [self](const std::string&, int code) {
        // Released before the module is looked up, so the game resumes even when there is no
        // module left to load the next one.
        Common::PauseStack::Release(Common::PauseStack::kAd);
        platform::Log::Info("Interstitial failed to display with error code: " +
                            std::to_string(code));
        if (AdvModule* m = self.Get()) m->LoadInterstitial();
    };
    ev.onHidden = [self](const std::string&) {
        Common::PauseStack::Release(Common::PauseStack::kAd);
        platform::Log::Info("Interstitial dismissed");
        if (AdvModule* m = self.Get()) m->LoadInterstitial();
    };
    ev.onDisplayed = [](const std::string&) {};
    LoadInterstitial();
}

void AdvModule::LoadInterstitial() {
    AdMediation::LoadInterstitial(InterstitialAdUnitId);
}

platform::Sequence AdvModule::RetryLater(bool interstitial, float seconds) {
    // Real time: a paused game must not hold back the next advertisement.
    co_await platform::RealSeconds{seconds};
    if (interstitial)
        LoadInterstitial();
    else
        LoadRewardedAd();
}

bool AdvModule::isInterLoaded() const {
    return AdMediation::IsInterstitialReady(InterstitialAdUnitId);
}

// The showWin hook is called straight after the show request, without waiting for onHidden, and
// also when nothing was ready.
void AdvModule::ShowInterstitial() {
    if (isInterLoaded()) {
        Common::PauseStack::Hold(Common::PauseStack::kAd, kAdTimeScale);
        AdMediation::ShowInterstitial(InterstitialAdUnitId);
        Common::Analytics::ProxyAnalytics::InterstitialWatched();
    }
    if (hooks().showWin) hooks().showWin();
}

// ---- rewarded ---------------------------------------------------------------

void AdvModule::InitializeRewardedAds() {
    auto self = platform::Ref<AdvModule>(this);
    auto& ev = AdMediation::Rewarded();
    ev.onLoaded = [self](const std::string&) {
        if (AdvModule* m = self.Get()) m->rewardedRetryAttempt = 0;
        platform::Log::Info("Rewarded ad loaded");
    };
    ev.onLoadFailed = [self](const std::string&, int code) {
        AdvModule* m = self.Get();
        if (!m) return;
        ++m->rewardedRetryAttempt;
        platform::Log::Info("Rewarded ad failed to load with error code: " + std::to_string(code));
        platform::Sequences::Start(
            m, m->RetryLater(false, RetryDelaySeconds(m->rewardedRetryAttempt)));
    };
    ev.onDisplayFailed = [self](const std::string&, int code) {
        if (AdvModule* m = self.Get()) m->OnRewardedClosed(true, code);
    };
    ev.onDisplayed = [](const std::string&) { platform::Log::Info("Rewarded ad displayed"); };
    ev.onClicked = [](const std::string&) { platform::Log::Info("Rewarded ad clicked"); };
    ev.onHidden = [self](const std::string&) {
        if (AdvModule* m = self.Get()) m->OnRewardedClosed(false, 0);
    };
    ev.onRewardReceived = [self](const std::string&, const std::string&, int) {
        if (AdvModule* m = self.Get()) m->OnRewardReceived();
    };
    LoadRewardedAd();
}

void AdvModule::LoadRewardedAd() {
    AdMediation::LoadRewardedAd(RewardedAdUnitId);
}

bool AdvModule::IsRewardedReady() const {
    return AdMediation::IsRewardedAdReady(RewardedAdUnitId);
}

void AdvModule::ShowRewardedAd(const std::string& type) {
    // Recorded even if the request is refused below; showing_ changes only when an advertisement
    // is really shown.
    rewardedType = type;
    // One advertisement at a time: a request while one is up would take
    // over the benefit of the one on screen.
    if (!IsRewardedReady() || showing_.active) return;
    showing_ = {true, false, type, rewardedClassRef, {}};
    // Only "Tool" may use the button remembered from an earlier two-argument request. For "Wheel",
    // say, that button would be handed to a benefit it never asked for.
    if (type != "Tool") showing_.requester.Reset();
    Common::PauseStack::Hold(Common::PauseStack::kAd, kAdTimeScale);
    AdMediation::ShowRewardedAd(RewardedAdUnitId);
}

void AdvModule::ShowRewardedAd(const std::string& type, platform::Component* upgradeRef) {
    // Remembered even when the request is refused, so a later one-argument "Tool" request can
    // still find the button.
    rewardedClassRef = upgradeRef;
    rewardedType = type;
    // One advertisement at a time: a request while one is up would take
    // over the benefit of the one on screen.
    if (!IsRewardedReady() || showing_.active) return;
    showing_ = {true, false, type, rewardedClassRef, {}};
    Common::PauseStack::Hold(Common::PauseStack::kAd, kAdTimeScale);
    AdMediation::ShowRewardedAd(RewardedAdUnitId);
}

bool AdvModule::ShowRewardedAd(const std::string& type, std::function<void(bool paid)> onClosed) {
    rewardedType = type;
    if (!IsRewardedReady() || showing_.active) {
        if (onClosed) onClosed(false);
        return false;
    }
    // The requester stays empty here: a benefit registered with needsRequester is skipped for this
    // request, though onClosed still reports true once the reward has come.
    showing_ = {true, false, type, {}, std::move(onClosed)};
    Common::PauseStack::Hold(Common::PauseStack::kAd, kAdTimeScale);
    AdMediation::ShowRewardedAd(RewardedAdUnitId);
    return true;
}

void AdvModule::OnRewardReceived() {
    platform::Log::Info("Rewarded ad received reward: " +
                        (showing_.active ? showing_.placement : rewardedType));
    if (!showing_.active || showing_.paid) {
        platform::Log::Warning("Rewarded ad reward ignored: this advertisement has paid already");
        return;
    }
    // Set before the hook and the benefit run, so a second reward event is turned away whatever
    // they do. It also stands when no benefit is registered or the requester is gone, because it
    // records the reward, not the benefit's outcome.
    showing_.paid = true;
    Common::Analytics::ProxyAnalytics::RewardedWatched();
    if (hooks().startInterstitialCD) hooks().startInterstitialCD();
    auto it = Placements().find(showing_.placement);
    if (it == Placements().end()) return;
    platform::Component* requester = showing_.requester.Get();
    if (it->second.needsRequester && !requester) {
        platform::Log::Warning("Rewarded ad benefit \"" + showing_.placement +
                               "\" skipped: the button that asked for it is gone");
        return;
    }
    // A copy: the benefit may register placements itself.
    Benefit benefit = it->second.benefit;
    benefit(requester);
}

void AdvModule::OnRewardedClosed(bool failed, int code) {
    Common::PauseStack::Release(Common::PauseStack::kAd);
    const std::string placement = showing_.active ? showing_.placement : rewardedType;
    const bool paid = showing_.paid;
    // What is needed later is taken out before showing_ is emptied. A hook or onClosed that asks
    // for another advertisement then finds none active, and its new state is not wiped afterwards.
    std::function<void(bool)> onClosed = std::move(showing_.onClosed);
    showing_ = {};
    if (failed) {
        platform::Log::Info("Rewarded ad failed to display with error code: " +
                            std::to_string(code));
    } else {
        // Only a dismissed advertisement reaches this hook; one that failed to display skips it,
        // but onClosed below runs in both cases.
        if (hooks().rewardedHidden) hooks().rewardedHidden(placement);
        platform::Log::Info("Rewarded ad dismissed");
    }
    LoadRewardedAd();
    if (onClosed) onClosed(paid);
}

// ---- banner -----------------------------------------------------------------

void AdvModule::InitializeBannerAds() {
    AdMediation::CreateBanner(BannerAdUnitId);
    AdMediation::SetBannerBackgroundColor(BannerAdUnitId, platform::Color(1, 1, 1, 1));
    // isBannerShowing starts false, so this first toggle shows the banner.
    ToggleBannerVisibility();
}

// Goes by the module's own flag and does not ask the SDK, so showing or hiding the banner
// elsewhere would put the two out of step.
void AdvModule::ToggleBannerVisibility() {
    if (isBannerShowing)
        AdMediation::HideBanner(BannerAdUnitId);
    else
        AdMediation::ShowBanner(BannerAdUnitId);
    isBannerShowing = !isBannerShowing;
}
