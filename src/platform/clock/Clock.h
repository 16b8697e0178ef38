#pragma once
// The one source of time. Real time since start-up, UTC Unix seconds and the
// local wall clock all come from here so that tests and headless runs can move
// time by hand (virtual time) while a window follows the wall clock.
#include <cstdint>
#include <memory>

namespace platform {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;  // month and day 1-based
    int hour = 0, minute = 0, second = 0;
    int millisecond = 0;
    int dayOfWeek = 4;  // 0 = Sunday
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock started (never goes back).
    virtual double RealSeconds() const = 0;
    // Seconds since 1970-01-01 00:00 UTC, with fractions.
    virtual double UtcSeconds() const = 0;
    // Offset of the local time zone from UTC at the given UTC moment, seconds.
    virtual int64_t TimeZoneOffsetSeconds(double utcSeconds) const = 0;

    double LocalSeconds() const;  // UTC seconds + time-zone offset
    LocalDateTime LocalNow() const;
    LocalDateTime UtcNow() const;
    static LocalDateTime Breakdown(double secondsSinceEpoch);  // no zone applied
};

// Follows the machine's clocks and time zone.
class SystemClock final : public Clock {
public:
    SystemClock();
    double RealSeconds() const override;
    double UtcSeconds() const override;
    int64_t TimeZoneOffsetSeconds(double utcSeconds) const override;

private:
    double start_;
};

// Moves only when told to. Starts at a given UTC moment with a fixed zone.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double startUtcSeconds = 1767225600.0,  // 2026-01-01 00:00 UTC
                          int64_t zoneOffsetSeconds = 0);
    double RealSeconds() const override { return real_; }
    double UtcSeconds() const override { return startUtc_ + real_; }
    int64_t TimeZoneOffsetSeconds(double) const override { return zone_; }

    void Advance(double seconds) { real_ += seconds; }
    void SetUtc(double utc) { startUtc_ = utc - real_; }
    void SetZoneOffset(int64_t seconds) { zone_ = seconds; }

private:
    double startUtc_;
    double real_ = 0;
    int64_t zone_;
};

// Seconds since 1970 of the machine's clock now, and its zone offset now.
double SystemUtcNow();
int64_t SystemZoneOffset(double utcSeconds);

}  // namespace platform
