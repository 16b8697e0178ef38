/*
 * Configures the engine once at start-up, then serves times, stored counters and date texts.
 * CreateAtStartup adds the component, and Awake sets up frame rate, logging, tweens and the quit
 * flag. GDPRInitDone later switches analytics on and starts CountDaysLater, which ends in
 * CountDays. The counters and dates live in Store under string keys, so the getters read them
 * afresh on each call.
 */
#include "foundation/GameManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "foundation/AppPaths.h"
#include "foundation/GameExit.h"
#include "foundation/Store.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/tween/Tween.h"

BREAKIN_REGISTER_COMPONENT(Common::GameManager)

namespace Common {

GameManager::AnalyticsLink& GameManager::Analytics() {
    // Built on the first call, so it exists however early another layer plugs in. Both functions
    // are empty until then, which is why callers test them first.
    static AnalyticsLink link;
    return link;
}

GameManager* GameManager::CreateAtStartup() {
    auto& engine = platform::Engine::Get();
    platform::GameObject* go = engine.CreateObject("~GameManager");
    engine.DontDestroyOnLoad(go);
    auto* gm = go->AddComponent<GameManager>();
    Instance = gm;
    return gm;
}

void GameManager::Awake() {
    Instance = this;
    platform::Time::SetTargetFrameRate(60);
    // Ordinary lines never carry a stack trace; errors carry the full one.
    platform::Log::SetErrorStackTraces(true);
    platform::Tween::Init(2000);
    platform::Log::Info("Application.persistentDataPath: " + platform::AppPaths::DataDir());
    platform::Log::Info("Application.temporaryCachePath: " + platform::AppPaths::CacheDir());
    // Tweens are cancelled whenever a scene unloads, so none goes on running against objects of
    // that scene. The id is kept for OnDestroy.
    sceneUnloadedHook_ = platform::Engine::Get().AddSceneUnloadedListener(
        [](const std::string&) { platform::Tween::CancelAll(); });
    GameExit::Install(platform::Engine::Get());
    initialized = true;
}

void GameManager::OnDestroy() {
    // 0 means no listener is registered, so a second call does nothing.
    if (sceneUnloadedHook_) platform::Engine::Get().RemoveSceneUnloadedListener(sceneUnloadedHook_);
    sceneUnloadedHook_ = 0;
}

void GameManager::OnApplicationFocus(bool focus) {
    // Regaining focus leaves unfocusTime alone, so it can still be used to work out how long the
    // player was away.
    if (focus) return;
    unfocusTime = Timestamp();
    platform::Log::Info("Application unfocused");
}

// ---- clock ------------------------------------------------------------------

int64_t GameManager::Timestamp() {
    return static_cast<int64_t>(platform::Engine::Get().clock().UtcSeconds());
}

int64_t GameManager::InstallDate() {
    auto& store = Store::Get();
    int64_t date = store.GetInt("install_date", 0);
    // 0 stands for "not stored yet", so even a plain read, or DaysPassed, may write the install
    // date.
    if (date == 0) {
        date = static_cast<int32_t>(Timestamp());
        store.SetInt("install_date", static_cast<int32_t>(date));
    }
    return date;
}

int64_t GameManager::DaysPassed() {
    int64_t now = Timestamp();
    // Full spans of 86400 seconds, not calendar days: installed at 23:00 and asked at 01:00 the
    // next night gives 7200 / 86400 = 0.
    return (now - InstallDate()) / 86400;
}

int GameManager::LaunchCount() {
    return Store::Get().GetInt("launch_count", 0);
}
void GameManager::SetLaunchCount(int v) {
    Store::Get().SetInt("launch_count", v);
}

int GameManager::LaunchCountThisVersion() {
    // The version is part of the key, so a new version starts from 0 and the older counts stay
    // stored.
    return Store::Get().GetInt("launch_count_" + platform::AppPaths::Version(), 0);
}
void GameManager::SetLaunchCountThisVersion(int v) {
    Store::Get().SetInt("launch_count_" + platform::AppPaths::Version(), v);
}

int64_t GameManager::NextGiftTime() {
    // With nothing stored this is 0 minus now, far below zero, so the first gift is ready at once.
    // IsGiftReady comes through here too and logs each time.
    int64_t left = Store::Get().GetInt("NextGiftTime", 0) - Timestamp();
    platform::Log::Info("NextGiftTime" + std::to_string(left));
    return left;
}

void GameManager::SetNextGiftTime(int64_t secondsFromNow) {
    // The due moment is stored, not the wait: 3600 asked for at 1000 stores 4600, so time with the
    // game closed counts as well.
    Store::Get().SetInt("NextGiftTime", static_cast<int32_t>(Timestamp() + secondsFromNow));
}

bool GameManager::IsGDPRConsentGot() {
    return Store::Get().GetInt("gdpr_consent_got", 0) > 0;
}
void GameManager::SetGDPRConsentGot(bool got) {
    Store::Get().SetInt("gdpr_consent_got", got ? 1 : 0);
}

platform::LocalDateTime GameManager::UnixTimeStampToDateTime(double seconds) {
    int64_t zone = platform::Engine::Get().clock().TimeZoneOffsetSeconds(seconds);
    // Breakdown is given seconds already shifted by the zone, using the offset in force at that
    // moment rather than today's.
    return platform::Clock::Breakdown(seconds + static_cast<double>(zone));
}

// ---- texts ------------------------------------------------------------------

std::string GameManager::LocalizeTimestamp(int64_t t, bool showseconds) {
    // The upper bounds are inclusive: 3600 gives "60m" and 86400 gives "24h".
    if (t <= 3600) {
        int64_t m = t / 60;
        if (showseconds) return fmt::format("{0}m:{1}sec", m, t - 60 * m);
        return fmt::format("{0}m", m);
    }
    if (t <= 86400) {
        int64_t h = t / 3600, r = t % 3600;
        // Leftover seconds are dropped: 3659 gives "1h" and 3660 gives "1h 1m".
        if (r < 60) return fmt::format("{0}h", h);
        return fmt::format("{0}{2} {1}{3}", h, r / 60, "h", "m");
    }
    int64_t d = t / 86400, r = t - 86400 * d;
    if (r < 3600) return fmt::format("{0}d", d);
    return fmt::format("{0}{2} {1}{3}", d, r / 3600, "d", "h");
}

std::string GameManager::LocalizeTimestampFull(int64_t t) {
    if (t <= 3600) {
        int64_t m = t / 60;
        return fmt::format("{0}m:{1}sec", m, t - 60 * m);
    }
    // Zero parts stay: 7200 gives "2h 0m".
    if (t <= 86400) return fmt::format("{0}{2} {1}{3}", t / 3600, (t % 3600) / 60, "h", "m");
    int64_t d = t / 86400;
    return fmt::format("{0}{2} {1}{3}", d, (t - 86400 * d) / 3600, "d", "h");
}

std::string GameManager::ShortDate(const platform::LocalDateTime& t) {
    // CountDays also stores this text in "launch_dates", so with another format the dates already
    // saved would no longer match.
    return fmt::format("{}/{}/{:04}", t.month, t.day, t.year);
}

std::string GameManager::DateTimeText(const platform::LocalDateTime& t) {
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return fmt::format("{} {}:{:02}:{:02} {}", ShortDate(t), h12, t.minute, t.second,
                       t.hour < 12 ? "AM" : "PM");
}

// ---- start-up ---------------------------------------------------------------

void GameManager::ToGame() {
    platform::Engine::Get().LoadScene("Game");
}

void GameManager::GDPRInitDone() {
    if (GDPRInitAlreadyComplete) return;
    // Set before any work, so a repeated call cannot count the launch twice.
    GDPRInitAlreadyComplete = true;
    if (Analytics().activate)
        Analytics().activate();
    else
        platform::Log::Warning("No analytics dispatcher is linked in; events go nowhere");
    platform::Sequences::Start(this, CountDaysLater());
}

platform::Sequence GameManager::CountDaysLater() {
    co_await platform::Seconds{0.5f};
    CountDays();
}

void GameManager::SendUserProperty(const std::string& name, const std::string& value) {
    // Without a link the property is dropped, but CountDays still stores its counters.
    if (Analytics().setUserProperty) Analytics().setUserProperty(name, value);
}

void GameManager::CountDays() {
    platform::Log::Info("Count install days and params");
    SendUserProperty("Days Since Install", std::to_string(DaysPassed()));
    SendUserProperty("Install date",
                     DateTimeText(UnixTimeStampToDateTime(static_cast<double>(InstallDate()))));

    auto& store = Store::Get();
    int launches = store.GetInt("launch_count", 0) + 1;
    store.SetInt("launch_count", launches);
    SendUserProperty("LaunchCount", std::to_string(launches));
    SetLaunchCountThisVersion(LaunchCountThisVersion() + 1);

    // Textual containment, as the dates are kept: a date inside an earlier
    // one ("1/2/2025" in "11/2/2025;") counts as already there.
    std::string today = ShortDate(platform::Engine::Get().clock().LocalNow());
    std::string dates = store.GetString("launch_dates", "");
    if (dates.find(today) == std::string::npos) {
        dates += today + ";";
        store.SetString("launch_dates", dates);
    }
    // Each stored date ends in ";", so "1/2/2025;1/3/2025;" counts as 2 days.
    auto days = std::count(dates.begin(), dates.end(), ';');
    SendUserProperty("Days Active to Date", std::to_string(days));
    platform::Log::Info("Launch days count: " + std::to_string(days));
}

}  // namespace Common
