/*
 * Hands argument lists to the command-line parser and checks what comes back, without starting the
 * game. A table comes first: each row pairs a list with the error it must give, and only that
 * message is compared. The options an accepted list sets are therefore read separately afterwards,
 * from a few lines parsed one by one. Each parse returns a fresh result holding both an error and
 * the options, so nothing carries over from one list to the next.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using app::ParseCommandLine;

TEST(CommandLine, AcceptsTheFlagsAndRejectsTheRest) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: accepted
    };
    // Messages are compared whole, so rewording one in the parser means changing its rows here. A
    // missing value and an empty one are different errors: "--shots" alone "needs a value", while
    // "--shots" followed by "" "needs a folder".
    const Case cases[] = {
        {{}, ""},
        {{"--headless", "--seconds", "4", "--seed", "7", "--data-dir", "/tmp/x"}, ""},
        {{"--screenshot", "shot.png", "--seconds", "3"}, ""},
        // Said before the run, not found out after it.
        {{"--headless", "--screenshot", "shot.png"}, app::kScreenshotNeedsAWindow},
        {{"--screenshot", ""}, "--screenshot needs a file"},
        {{"--shots", "docs/screenshots", "--autoplay"}, ""},
        {{"--shots"}, "--shots needs a value"},
        {{"--shots", ""}, "--shots needs a folder"},
        {{"--safe-area", "notch", "--profile", "--help"}, ""},
        {{"--dev", "--seconds", "3"}, ""},
        {{"--quality", "low"}, ""},
        {{"--quality", "ultra"}, "--quality needs auto, low or high, not 'ultra'"},
        {{"--quality"}, "--quality needs a value"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "soon"}, "--seconds needs a number of seconds, not 'soon'"},
        {{"--seconds", "-1"}, "--seconds needs a number of seconds, not '-1'"},
        {{"--seed", "-3"}, "--seed needs a whole number, not '-3'"},
        {{"--seed", "12abc"}, "--seed needs a whole number, not '12abc'"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--autoplay", "--levels", "1-30", "--record", "run.replay"}, ""},
        {{"--levels", "4"}, ""},
        {{"--replay", "run.replay", "--headless"}, ""},
        {{"--levels", "5-3"}, "--levels needs A-B with 1 <= A <= B (or one level A), not '5-3'"},
        {{"--levels", "x"}, "--levels needs A-B with 1 <= A <= B (or one level A), not 'x'"},
        {{"--levels", "0-2"}, "--levels needs A-B with 1 <= A <= B (or one level A), not '0-2'"},
        {{"--levels", "1-"}, "--levels needs A-B with 1 <= A <= B (or one level A), not '1-'"},
        {{"--levels", "-3"}, "--levels needs A-B with 1 <= A <= B (or one level A), not '-3'"},
        {{"--levels"}, "--levels needs a value"},
        {{"--record"}, "--record needs a value"},
        {{"--replay", ""}, "--replay needs a file"},
        {{"--record", "a", "--replay", "b"}, "--record and --replay cannot be used together"},
        {{"--replay", "b", "--autoplay"}, "--replay takes the bot and the levels from its file"},
        {{"--replay", "b", "--levels", "2"}, "--replay takes the bot and the levels from its file"},
        {{"--ads", "fail-display", "--take-rewarded", "--report", "f.png"}, ""},
        {{"--ads", "always"}, "--ads needs fill, nofill, fail-load or fail-display, not 'always'"},
        {{"--ads"}, "--ads needs a value"},
        {{"--report", ""}, "--report needs a file"},
        {{"--press-x3", "3", "--autoplay"}, ""},
        {{"--press-x3", "0"}, "--press-x3 needs a level number from 1, not '0'"},
        {{"--press-x3", "three"}, "--press-x3 needs a level number from 1, not 'three'"},
        {{"--demo", "remote", "--autoplay", "--levels", "1-1"}, ""},
        {{"--demo", "captive"}, ""},
        {{"--demo", "demo-remote"}, "--demo needs captive or remote, not 'demo-remote'"},
        {{"--demo"}, "--demo needs a value"},
        {{"--demo", "remote", "--record", "a"}, "--demo cannot be recorded or replayed"},
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine(c.args);
        // EXPECT lets the remaining rows run after a mismatch. The failure names only the first
        // argument, and the check for an empty list is needed because args[0] does not exist
        // there.
        EXPECT_EQ(r.error, c.error) << (c.args.empty() ? "(none)" : c.args[0]);
    }
    auto r = ParseCommandLine({"--headless", "--seconds", "2.5", "--seed", "42"});
    EXPECT_TRUE(r.options.headless);
    // Seconds and seed are optional values, and reading them through * is valid only because the
    // list above sets both. 2.5 also shows that seconds may be a fraction, while a seed is a whole
    // number.
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(*r.options.seed, 42u);
    EXPECT_FALSE(r.options.dev);
    EXPECT_TRUE(ParseCommandLine({"--dev"}).options.dev);

    r = ParseCommandLine({"--autoplay", "--levels", "3-12", "--record", "out.replay"});
    EXPECT_TRUE(r.options.autoplay);
    // "3-12" is split at the dash into its two ends.
    EXPECT_EQ(r.options.firstLevel, 3);
    EXPECT_EQ(r.options.lastLevel, 12);
    EXPECT_EQ(r.options.record, "out.replay");
    r = ParseCommandLine({"--levels", "7"});
    // Naming levels does not switch the bot on, and a single level stands for a range of one: "7"
    // gives 7 as both first and last.
    EXPECT_FALSE(r.options.autoplay);
    EXPECT_EQ(r.options.firstLevel, 7);
    EXPECT_EQ(r.options.lastLevel, 7);
}
