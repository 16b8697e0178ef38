/*
 * Checks the two stored forms of a moment: a packed 64-bit number written as decimal text, with
 * its kind in the top two bits above a tick count, and a readable date with its zone offset.
 * Values are written and read back under virtual clocks in several zones, then malformed input is
 * tried, for which the readers give no value. The expected moment is fixed, so results do not
 * depend on the machine's own clock or zone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/DateForms.h"
#include "platform/clock/Clock.h"

namespace {

namespace D = Common::Dates;

// 2026-12-26 14:05:09 UTC.
constexpr double kMoment = 1798293909.0;

TEST(PackedDateTest, LocalMomentsComeBackInEveryZone) {
    for (int64_t zone : {0, 3600, -8 * 3600, 5 * 3600 + 1800, 14 * 3600}) {
        platform::VirtualClock clock(kMoment, zone);
        // The quarter second has to survive, as ticks are finer than seconds; the text form below
        // drops fractions.
        const int64_t packed = D::PackLocal(kMoment + 0.25);
        EXPECT_LT(packed, 0) << "local kind sets the top bit, zone " << zone;
        const auto back = D::ReadPacked(std::to_string(packed), clock);
        ASSERT_TRUE(back) << zone;
        EXPECT_NEAR(*back, kMoment + 0.25, 1e-6) << zone;
        // A zone change between writing and reading moves nothing: the ticks
        // are universal.
        clock.SetZoneOffset(zone + 7200);
        EXPECT_NEAR(*D::ReadPacked(std::to_string(packed), clock), kMoment + 0.25, 1e-6);
    }
}

TEST(PackedDateTest, KindsAndTheAbsentValue) {
    platform::VirtualClock clock(kMoment, 3600);
    const int64_t ticks = static_cast<int64_t>(kMoment) * D::kTicksPerSecond + D::kTicksAtUnixEpoch;
    // Universal kind: the ticks are the moment.
    EXPECT_DOUBLE_EQ(*D::ReadPacked(std::to_string(ticks | (int64_t{1} << 62)), clock), kMoment);
    // Unspecified kind: wall ticks of the zone now, one hour ahead of UTC.
    EXPECT_DOUBLE_EQ(*D::ReadPacked(std::to_string(ticks), clock), kMoment - 3600);
    // "0" is the earliest date, always past.
    EXPECT_LT(*D::ReadPacked("0", clock), -6.2e10);
}

TEST(PackedDateTest, DamagedValuesCountAsLongPast) {
    platform::VirtualClock clock(kMoment, 0);
    // Both kind bits set over 5 ticks: the digits parse, but the kind is not accepted. The twenty
    // nines below fail earlier, as they do not fit in 64 bits.
    const std::string kindThree = std::to_string(static_cast<int64_t>(uint64_t{3} << 62 | 5));
    for (const std::string& bad : std::vector<std::string>{
             "", "abc", "12x", " 12", "99999999999999999999", "-", kindThree}) {
        EXPECT_FALSE(D::ReadPacked(bad, clock)) << "'" << bad << "'";
        EXPECT_EQ(D::ReadPackedOrPast(bad, clock, "booster_time_c4"), D::kLongPast) << bad;
    }
}

TEST(DateTimeTextTest, RoundTripsToTheSecondInEveryZone) {
    struct Case {
        int64_t zone;
        const char* text;
    };
    for (const Case c :
         {Case{0, "2026-12-26 14:05:09 +00:00"}, Case{3600, "2026-12-26 15:05:09 +01:00"},
          Case{-8 * 3600, "2026-12-26 06:05:09 -08:00"},
          Case{5 * 3600 + 1800, "2026-12-26 19:35:09 +05:30"},
          Case{14 * 3600, "2026-12-27 04:05:09 +14:00"}}) {
        platform::VirtualClock clock(kMoment, c.zone);
        // The 0.9 is cut off, not rounded up, so the text still ends in second 09 and reads back
        // as kMoment.
        const std::string text = D::FormatDateTime(kMoment + 0.9, clock);
        EXPECT_EQ(text, c.text);
        const auto back = D::ParseDateTime(text);
        ASSERT_TRUE(back) << text;
        EXPECT_DOUBLE_EQ(*back, kMoment) << text;
    }
}

TEST(DateTimeTextTest, TextsThatNameNoMomentAreRefused) {
    // Offsets are limited too: +14:00 is accepted in the round trip above, while +15:00 is refused
    // here.
    for (const char* bad :
         {"", "12/26/2026 2:05:09 PM", "2026-12-26 14:05:09", "2026-02-30 10:00:00 +00:00",
          "2026-13-01 10:00:00 +00:00", "2026-12-26 24:00:00 +00:00", "2026-12-26 14:05:09 +00:00x",
          "2026-12-26T14:05:09 +00:00", "2026-12-26 14:05:09 +15:00"}) {
        EXPECT_FALSE(D::ParseDateTime(bad)) << bad;
    }
    EXPECT_TRUE(D::ParseDateTime("2028-02-29 00:00:00 +00:00")) << "a leap day";
}

}  // namespace
