#include <gtest/gtest.h>

#include "app/CommandLine.h"

using app::ParseCommandLine;

TEST(CommandLine, AcceptsTheFlagsAndRejectsTheRest) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: accepted
    };
    const Case cases[] = {
        {{}, ""},
        {{"--headless", "--seconds", "4", "--seed", "7", "--data-dir", "/tmp/x"}, ""},
        {{"--screenshot", "shot.png", "--seconds", "3"}, ""},
        {{"--safe-area", "notch", "--profile", "--help"}, ""},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "soon"}, "--seconds needs a number of seconds, not 'soon'"},
        {{"--seconds", "-1"}, "--seconds needs a number of seconds, not '-1'"},
        {{"--seed", "-3"}, "--seed needs a whole number, not '-3'"},
        {{"--seed", "12abc"}, "--seed needs a whole number, not '12abc'"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_EQ(r.error, c.error) << (c.args.empty() ? "(none)" : c.args[0]);
    }
    auto r = ParseCommandLine({"--headless", "--seconds", "2.5", "--seed", "42"});
    EXPECT_TRUE(r.options.headless);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(*r.options.seed, 42u);
}
