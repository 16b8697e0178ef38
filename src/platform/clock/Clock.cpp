/*
 * Derives local time and calendar fields from the UTC seconds a subclass supplies. The zone offset
 * is added to the seconds first and Breakdown then treats the sum as UTC, so the zone is applied
 * once. SystemClock takes elapsed time from the steady clock and the date from the system clock,
 * so setting the machine's time does not disturb RealSeconds.
 */
#include "platform/clock/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace platform {

double Clock::LocalSeconds() const {
    double utc = UtcSeconds();
    return utc + static_cast<double>(TimeZoneOffsetSeconds(utc));
}

LocalDateTime Clock::LocalNow() const {
    return Breakdown(LocalSeconds());
}
LocalDateTime Clock::UtcNow() const {
    return Breakdown(UtcSeconds());
}

LocalDateTime Clock::Breakdown(double s) {
    // Floor keeps the milliseconds from going negative before 1970: -0.25 becomes second -1 plus
    // 750 ms.
    double whole = std::floor(s);
    auto t = static_cast<time_t>(whole);
    std::tm tm{};
    gmtime_r(&t, &tm);
    LocalDateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.dayOfWeek = tm.tm_wday;
    d.millisecond = static_cast<int>((s - whole) * 1000.0);
    return d;
}

double SystemUtcNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemZoneOffset(double utcSeconds) {
    auto t = static_cast<time_t>(utcSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_gmtoff;
}

static double SteadyNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

SystemClock::SystemClock() : start_(SteadyNow()) {}
double SystemClock::RealSeconds() const {
    return SteadyNow() - start_;
}
double SystemClock::UtcSeconds() const {
    return SystemUtcNow();
}
int64_t SystemClock::TimeZoneOffsetSeconds(double utc) const {
    return SystemZoneOffset(utc);
}

VirtualClock::VirtualClock(double startUtc, int64_t zone) : startUtc_(startUtc), zone_(zone) {}

}  // namespace platform
