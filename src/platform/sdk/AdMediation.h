#pragma once
// The ad-mediation service, with a local back end. Interstitial and rewarded
// units load (taking `loadSeconds` of real time), report ready, and show a
// full-screen advertisement screen of their own over everything: a title, a
// house-ad poster, a countdown on real time ("Close in N" for an
// interstitial, "Reward in N" for a rewarded one) and a close button. An
// interstitial can be closed once its countdown is over; a rewarded one can
// be closed at any time, and pays its reward only when its countdown ran
// out. The banner is a strip on the bottom edge of the screen's safe area.
//
// Fill and failures come from the "ads" object of sdk.json in the data folder
// or from the flag `--ads fill|nofill|fail-load|fail-display`, so every path
// can be run on this machine. Every event reaches its callback on the main
// thread, at the start of a frame, never inside the call that caused it.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform::sdk {

class AdMediation {
public:
    struct Config {
        double loadSeconds = 1;  // real time a load takes
        bool fill = true;        // false: every load ends in "no fill"
        int failLoads = 0;       // loads of each unit that fail before one fills
        bool failDisplay = false;
        double interstitialSeconds = 5;
        double rewardedSeconds = 5;
        // Units that never fill, whatever `fill` says (one unit's outage).
        std::vector<std::string> noFillUnits = {};
    };
    static constexpr int kNoFillCode = 204;
    static constexpr int kLoadErrorCode = 2;
    static constexpr int kDisplayErrorCode = 5;
    // Canvas units of the banner strip (on a 540x960 reference canvas).
    static constexpr float kBannerHeight = 60;

    struct InterstitialEvents {
        std::function<void(const std::string& unit)> onLoaded;
        std::function<void(const std::string& unit, int code)> onLoadFailed;
        std::function<void(const std::string& unit, int code)> onDisplayFailed;
        std::function<void(const std::string& unit)> onHidden;
        std::function<void(const std::string& unit)> onDisplayed;
    };
    struct RewardedEvents {
        std::function<void(const std::string& unit)> onLoaded;
        std::function<void(const std::string& unit, int code)> onLoadFailed;
        std::function<void(const std::string& unit, int code)> onDisplayFailed;
        std::function<void(const std::string& unit)> onDisplayed;
        std::function<void(const std::string& unit)> onClicked;
        std::function<void(const std::string& unit)> onHidden;
        std::function<void(const std::string& unit, const std::string& label, int amount)>
            onRewardReceived;
    };

    static void SetConfig(const Config& config);
    static const Config& config();
    // The "ads" object of sdk.json; an absent file keeps the current values,
    // a damaged one logs one line and keeps them too.
    static void LoadSettings();
    // `--ads fill|nofill|fail-load|fail-display`; false with a message when
    // the value is none of them (nothing changes).
    [[nodiscard]] static bool ApplyFlag(const std::string& value, std::string& error);

    static void SetSdkKey(const std::string& key);
    static void SetOnInitialized(std::function<void()> f);
    // Reports initialised on the next frame.
    static void Initialize();
    static bool IsInitialized();

    static InterstitialEvents& Interstitial();
    static RewardedEvents& Rewarded();

    static void LoadInterstitial(const std::string& unit);
    static bool IsInterstitialReady(const std::string& unit);
    static void ShowInterstitial(const std::string& unit);
    static void LoadRewardedAd(const std::string& unit);
    static bool IsRewardedAdReady(const std::string& unit);
    static void ShowRewardedAd(const std::string& unit);

    static void CreateBanner(const std::string& unit);  // at the bottom centre
    static void SetBannerBackgroundColor(const std::string& unit, Color color);
    static void ShowBanner(const std::string& unit);
    static void HideBanner(const std::string& unit);
    static bool IsBannerShown();
    // Canvas units the banner takes above the safe area's bottom edge: 0 when hidden.
    static float BannerHeight();
    // The same in window pixels at the current window size.
    static float BannerPixels();

    // The advertisement screen, for the screens that wait on it and the bot.
    static bool IsAdShowing();
    static bool IsRewardedShowing();
    static double SecondsLeft();    // of the countdown; 0 once it is over
    static bool CanClose();         // the close button is there
    static Rect CloseButtonRect();  // window pixels; empty when not there
    static Rect PosterRect();
    // What the close button does (a press on it ends up here).
    static void CloseAd();

    static int loadCount(const std::string& unit);
    // Forgets every unit, the screen and the callbacks (a test, a new run).
    static void Reset();
};

}  // namespace platform::sdk
