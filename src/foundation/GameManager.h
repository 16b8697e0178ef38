#pragma once
// The process-wide manager that starts first: it configures the engine, runs
// the consent step, counts launches and install days for analytics, and
// offers a Unix-seconds clock with a few derived values and duration texts.
// Lives on the scene object "~GameManager", which survives scene loads.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/clock/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/sequence/Sequence.h"

namespace Common {

class GameManager : public platform::Component {
    BREAKIN_COMPONENT(GameManager)
public:
    static inline platform::Ref<GameManager> Instance;
    // Test-mode flag for other parts; nothing in the game sets it.
    static inline bool TestMode = false;
    // Unix seconds at which the application last lost focus.
    static inline int64_t unfocusTime = 0;

    bool GDPRInitAlreadyComplete = false;
    bool initialized = false;

    // The analytics dispatcher lives in the layer above (services) and plugs
    // itself in here, so the consent step can switch it on and the launch
    // counting can send user properties through it.
    struct AnalyticsLink {
        std::function<void()> activate;
        std::function<void(const std::string& name, const std::string& value)> setUserProperty;
    };
    static AnalyticsLink& Analytics();

    // The application's start-up step: makes "~GameManager" (surviving scene
    // loads) with its GameManager and stores it in Instance.
    static GameManager* CreateAtStartup();

    // Whole seconds since 1970-01-01 00:00 UTC from the engine's clock.
    static int64_t Timestamp();
    // "install_date"; the first read stores Timestamp there.
    static int64_t InstallDate();
    // Whole days from InstallDate to Timestamp.
    static int64_t DaysPassed();
    static int LaunchCount();
    static void SetLaunchCount(int v);
    // "launch_count_" + the application's version.
    static int LaunchCountThisVersion();
    static void SetLaunchCountThisVersion(int v);
    // Seconds until the next gift (negative once due); logs "NextGiftTime"
    // followed by that number. The setter stores Timestamp + v.
    static int64_t NextGiftTime();
    static void SetNextGiftTime(int64_t secondsFromNow);
    static bool IsGiftReady() { return NextGiftTime() <= 0; }
    static bool IsGDPRConsentGot();
    static void SetGDPRConsentGot(bool got);
    // True unless running inside an editor; this engine has none.
    static bool IsDevice() { return true; }

    // The local date-time of 1970-01-01 00:00 UTC plus `seconds`.
    static platform::LocalDateTime UnixTimeStampToDateTime(double seconds);
    // Duration texts: "1m:30sec" / "1m" up to an hour, "1h" / "1h 30m" up to
    // a day, "1d" / "1d 1h" above; the short forms drop a zero remainder
    // below the next unit. Full never shortens.
    static std::string LocalizeTimestamp(int64_t totalSeconds, bool showseconds);
    static std::string LocalizeTimestampFull(int64_t totalSeconds);
    // Date texts in the en-US forms: short date "M/d/yyyy", and date and
    // time "M/d/yyyy h:mm:ss AM".
    static std::string ShortDate(const platform::LocalDateTime& t);
    static std::string DateTimeText(const platform::LocalDateTime& t);

    // Loads the scene "Game" in place of the current one.
    static void ToGame();
    // The consent step, once per process: switches the analytics dispatcher
    // on and counts the launch 0.5 s later.
    void GDPRInitDone();
    // Counts this launch and sends the install and launch user properties.
    void CountDays();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

private:
    platform::Sequence CountDaysLater();
    static void SendUserProperty(const std::string& name, const std::string& value);

    int sceneUnloadedHook_ = 0;
};

}  // namespace Common
