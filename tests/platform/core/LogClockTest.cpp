/*
 * Checks that an error reaches stderr as one line but is followed by a stack trace in the log
 * file, and that one advance of a virtual clock shows up alike in its running time, UTC and local
 * time.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/clock/Clock.h"
#include "platform/log/Log.h"

using namespace platform;

TEST(LogTest, ErrorsCarryAStackTraceInTheFileOrdinaryLinesDoNot) {
    std::string path = ::testing::TempDir() + "/breakin-log-test.log";
    // Removed first, so that text from an earlier run cannot stand before the lines matched at
    // position 0 below.
    std::remove(path.c_str());
    LogCapture cap;
    ASSERT_TRUE(Log::OpenFile(path));
    Log::SetEcho(true);
    ::testing::internal::CaptureStderr();
    Log::Info("[Zal]: hello");
    Log::Error("it broke");
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    Log::SetEcho(false);
    Log::CloseFile();
    // The terminal shows the error as one line; the file keeps the trace.
    EXPECT_EQ(terminal, "[Zal]: hello\nERROR: it broke\n");
    FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    std::fclose(f);
    EXPECT_EQ(text.rfind("[Zal]: hello\nERROR: it broke\n  at ", 0), 0u) << text;
    EXPECT_TRUE(cap.Contains("it broke"));
}

TEST(ClockTest, VirtualClockMovesAllClocksTogether) {
    VirtualClock c(1767225600.0, 3600);  // 2026-01-01 00:00 UTC, zone +1 h
    c.Advance(90.5);
    EXPECT_DOUBLE_EQ(c.RealSeconds(), 90.5);
    EXPECT_DOUBLE_EQ(c.UtcSeconds(), 1767225690.5);
    // Midnight plus 3600 s of zone plus 90.5 s gives 01:01:30, with the half second cut off.
    LocalDateTime l = c.LocalNow();
    EXPECT_EQ(l.year, 2026);
    EXPECT_EQ(l.hour, 1);
    EXPECT_EQ(l.minute, 1);
    EXPECT_EQ(l.second, 30);
    EXPECT_EQ(c.UtcNow().hour, 0);
}
