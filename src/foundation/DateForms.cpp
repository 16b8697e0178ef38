/*
 * Moments are handled as UTC seconds in a double and converted to and from the two stored forms.
 * Reading a packed value goes from ReadPackedOrPast through ReadPacked to UnpackToUtc, so text
 * errors are settled before any bits are interpreted. The text form is read by a cursor that
 * Digits and Char move along, and is then turned into seconds with DaysFromCivil. No state is
 * kept; the zone offset comes from the clock passed in.
 */
#include "foundation/DateForms.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/clock/Clock.h"
#include "platform/log/Log.h"

namespace Common::Dates {

namespace {

constexpr uint64_t kTickMask = (uint64_t{1} << 62) - 1;
constexpr int kKindShift = 62;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's method).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last, so January and February belong
    // to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: March 1 gives 0 and January 1 gives (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era is 4 and doe is 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `width` digits at `pos`.
bool Digits(std::string_view s, size_t& pos, size_t width, int& out) {
    // On failure neither pos nor out is changed.
    if (pos + width > s.size()) return false;
    int v = 0;
    for (size_t i = 0; i < width; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += width;
    out = v;
    return true;
}

bool Char(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

int64_t PackLocal(double utcSeconds) {
    const auto ticks =
        static_cast<int64_t>(std::floor(utcSeconds * double(kTicksPerSecond))) + kTicksAtUnixEpoch;
    // Moments before year 1 become tick 0, since a negative count would spill into the kind bits.
    const uint64_t clamped = static_cast<uint64_t>(ticks < 0 ? 0 : ticks) & kTickMask;
    return static_cast<int64_t>(clamped | (uint64_t{2} << kKindShift));
}

double UnpackToUtc(int64_t packed, const platform::Clock& clock) {
    const auto bits = static_cast<uint64_t>(packed);
    const auto ticks = static_cast<int64_t>(bits & kTickMask);
    const double seconds = double(ticks - kTicksAtUnixEpoch) / double(kTicksPerSecond);
    // Only kind 0 needs the zone.
    if ((bits >> kKindShift) == 0) {
        // Wall-clock ticks: the zone in force now says which moment they are.
        return seconds - double(clock.TimeZoneOffsetSeconds(clock.UtcSeconds()));
    }
    return seconds;
}

std::optional<double> ReadPacked(std::string_view text, const platform::Clock& clock) {
    int64_t packed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), packed);
    // The number must fill the whole text: "12x" parses as 12 but stops early, so it is refused.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return {};
    // Kind 3 does not exist; such a value was never written by the game.
    if ((static_cast<uint64_t>(packed) >> kKindShift) == 3) return {};
    return UnpackToUtc(packed, clock);
}

double ReadPackedOrPast(std::string_view text, const platform::Clock& clock,
                        std::string_view what) {
    if (auto t = ReadPacked(text, clock)) return *t;
    platform::Log::Error(std::string(what) + ": unreadable stored date '" + std::string(text) +
                         "', taken as long past");
    return kLongPast;
}

std::string FormatDateTime(double utcSeconds, const platform::Clock& clock) {
    const double whole = std::floor(utcSeconds);
    // The offset is the one in force at the moment itself, not now.
    const int64_t offset = clock.TimeZoneOffsetSeconds(whole);
    const platform::LocalDateTime t = platform::Clock::Breakdown(whole + double(offset));
    // The sign is printed apart, so hours and minutes come from the magnitude: -12600 gives
    // "-03:30".
    const int64_t off = offset < 0 ? -offset : offset;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d %c%02d:%02d", t.year, t.month,
                  t.day, t.hour, t.minute, t.second, offset < 0 ? '-' : '+',
                  static_cast<int>(off / 3600), static_cast<int>((off / 60) % 60));
    return buf;
}

std::optional<double> ParseDateTime(std::string_view s) {
    size_t p = 0;
    int y, mo, d, h, mi, se, oh, om;
    if (!Digits(s, p, 4, y) || !Char(s, p, '-') || !Digits(s, p, 2, mo) || !Char(s, p, '-') ||
        !Digits(s, p, 2, d) || !Char(s, p, ' ') || !Digits(s, p, 2, h) || !Char(s, p, ':') ||
        !Digits(s, p, 2, mi) || !Char(s, p, ':') || !Digits(s, p, 2, se) || !Char(s, p, ' '))
        return {};
    if (p >= s.size() || (s[p] != '+' && s[p] != '-')) return {};
    const int sign = s[p++] == '-' ? -1 : 1;
    if (!Digits(s, p, 2, oh) || !Char(s, p, ':') || !Digits(s, p, 2, om) || p != s.size())
        return {};
    // The month is checked before DaysInMonth uses it as an array index, so this order matters.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 ||
        se > 59 || oh > 14 || om > 59)
        return {};
    const int64_t local =
        DaysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + se;
    // Local time minus its offset is UTC: 01:00:00 +01:00 on 1970-01-01 gives 3600 - 3600 = 0.
    return double(local - sign * (oh * 3600 + om * 60));
}

}  // namespace Common::Dates
