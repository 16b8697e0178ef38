#pragma once
// The two stored forms of a moment. The packed form (booster refills, the
// lair safe) is a signed 64-bit integer: 100 ns ticks since 0001-01-01 in
// bits 0-61 and the kind of the date in bits 62-63 (0 unspecified, 1
// universal, 2 local); a local date keeps its universal ticks, so it is
// written as a negative number. The text form (the wheel's last spin) is the
// local date and time with its zone offset, "2026-12-26 14:05:09 +01:00", so
// reading it back gives the same moment to the second whatever the zone does
// meanwhile. A value that cannot be read counts as long past: the caller
// logs it and the waiting it guarded is over, never an exception.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Clock;
}

namespace Common::Dates {

inline constexpr int64_t kTicksPerSecond = 10'000'000;
// 1970-01-01 00:00 in ticks since 0001-01-01.
inline constexpr int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;
// The earliest moment, as UTC seconds since 1970: what "0" reads as.
inline constexpr double kLongPast = -double(kTicksAtUnixEpoch) / double(kTicksPerSecond);

// A moment of the local clock in the packed form (local kind).
int64_t PackLocal(double utcSeconds);
// The moment a packed value stands for, as UTC seconds since 1970. An
// unspecified date's ticks are wall-clock ticks of the device's zone now.
double UnpackToUtc(int64_t packed, const platform::Clock& clock);
// Reads the stored decimal text of a packed value; nothing when the text is
// not a whole signed 64-bit number or names no kind the form has.
std::optional<double> ReadPacked(std::string_view text, const platform::Clock& clock);
// ReadPacked, or kLongPast with the error line "<what>: unreadable stored
// date '<text>', taken as long past".
double ReadPackedOrPast(std::string_view text, const platform::Clock& clock, std::string_view what);

// The text form of a moment in the device's zone at that moment.
std::string FormatDateTime(double utcSeconds, const platform::Clock& clock);
// The moment a text form names, as UTC seconds (whole seconds); nothing when
// the text is not of that form or names no real date.
std::optional<double> ParseDateTime(std::string_view text);

}  // namespace Common::Dates
