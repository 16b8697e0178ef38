#pragma once
// The advertisement placements. Owns the ad-mediation SDK: initialises it,
// keeps one interstitial and one rewarded advertisement loaded (retrying a
// failed load after 2, 4, 8 ... 64 s, each unit on its own), shows them on
// request and, when a rewarded advertisement pays out, performs the benefit
// of the placement that asked for it. The parts that own a benefit register
// it here by its placement string ("Bribe", "Wheel", "Tool", "Safe", "X3",
// "GetGoldStand", "BonusLevel", "Vases"); an unknown string performs none.
//
// One shown advertisement pays at most one benefit, for the placement that
// was asked for when it was shown: a late or repeated reward event pays
// nothing more. While an advertisement covers the game, game time stands
// still (time scale 0.001) and comes back as it was when the ad goes.
//
// The first module made is Instance; it survives scene loads, and a second
// one destroys its own object.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/sequence/Sequence.h"

class AdvModule : public platform::Component {
    BREAKIN_COMPONENT(AdvModule)
public:
    static constexpr const char* MediationSdkKey =
        "gNSWPH8prVqsUeQCtDR3zzX6hqo35uwZqxZOOHjkJQQrkaPehMvbfrn2_yzL7C5Mg3PR4hLLOOxl3gV3FGRmrC";
    static constexpr const char* InterstitialAdUnitId = "6f9833288305d32d";
    static constexpr const char* RewardedAdUnitId = "f5ce9fedd38fc7ef";
    static constexpr const char* BannerAdUnitId = "24f8e0cd0bbf8b96";
    static_assert(std::string_view(MediationSdkKey).size() == 86);

    // Game time while an advertisement covers the game.
    static constexpr float kAdTimeScale = 0.001f;

    static inline platform::Ref<AdvModule> Instance;

    int32_t interstitialRetryAttempt = 0;
    bool isBannerShowing = false;
    int32_t rewardedRetryAttempt = 0;
    std::string rewardedType;                             // the last placement asked for
    platform::Ref<platform::Component> rewardedClassRef;  // the button of the last "Tool" request

    // What a placement pays. `requester` is the component that asked with
    // the two-argument request, null when there was none or it is gone.
    using Benefit = std::function<void(platform::Component* requester)>;
    // Registers (or, with an empty function, removes) a placement's benefit.
    // With `needsRequester` the benefit is skipped, with a log line, when the
    // component that asked is gone by the time the reward comes.
    static void SetBenefit(const std::string& placement, Benefit benefit,
                           bool needsRequester = false);
    static bool HasBenefit(const std::string& placement);

    // The calls into the level flow and the screens above this layer.
    struct Hooks {
        std::function<void()> startInterstitialCD;  // Gameplay::GameManager.StartInterstitialCD
        std::function<void()> showWin;              // the win screen after an interstitial
        // A rewarded advertisement closed (paid or not), with its placement.
        std::function<void(const std::string& placement)> rewardedHidden;
    };
    static Hooks& hooks();

    bool isInterLoaded() const;
    // Shows the interstitial if one is ready, then always the win screen.
    void ShowInterstitial();
    void ShowRewardedAd(const std::string& type);
    void ShowRewardedAd(const std::string& type, platform::Component* upgradeRef);
    // For a screen that pays its own part when the advertisement is gone:
    // true when it shows; onClosed(paid) runs once when it closes, at once
    // (with false) when none is ready or another one is up.
    bool ShowRewardedAd(const std::string& type, std::function<void(bool paid)> onClosed);
    bool IsRewardedReady() const;
    // The rewarded advertisement on screen has paid its benefit.
    bool IsRewardPaid() const { return showing_.paid; }

    // Seconds before the n-th consecutive failed load is retried.
    static float RetryDelaySeconds(int n);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Showing {
        bool active = false;
        bool paid = false;
        std::string placement;
        platform::Ref<platform::Component> requester;
        std::function<void(bool paid)> onClosed;
    };

    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void ToggleBannerVisibility();
    void LoadInterstitial();
    void LoadRewardedAd();
    platform::Sequence RetryLater(bool interstitial, float seconds);
    void OnRewardReceived();
    void OnRewardedClosed(bool failed, int code);

    Showing showing_;
};
