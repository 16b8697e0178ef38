// The replay file's text form: what it keeps reads back exactly, and a
// damaged file is refused with the line that is wrong.
#include <gtest/gtest.h>

#include "app/Replay.h"

namespace {

TEST(ReplayFile, ReadsBackWhatItWrote) {
    app::ReplayFile f;
    // The largest 64-bit unsigned value: reading it as a signed number or through a double would
    // not give it back.
    f.seed = 18446744073709551615ull;
    f.clockStart = 1767225600.1234567;  // needs every digit to come back the same
    f.zoneOffset = -18000;
    f.firstLevel = 3;
    f.lastLevel = 7;
    f.autoplay = true;
    f.frames = 4242;
    // Leading and doubled spaces must survive, so a row has to be read as a whole line and not
    // split into words.
    f.rows = {"    3     2/2  grinder   10.38   623  won   260", "    4  row with  spaces"};
    f.input.Add(0, platform::InputEvent::MouseDown(0, {270.25f, 480.5f}));
    // Thirds have no exact decimal form, so the text must carry enough digits to give back the
    // same floats.
    f.input.Add(12, platform::InputEvent::MouseUp(0, {1.f / 3.f, 2.f / 3.f}));

    app::ReplayFile back;
    std::string error;
    ASSERT_TRUE(back.FromText(f.ToText(), error)) << error;
    EXPECT_EQ(back.seed, f.seed);
    EXPECT_EQ(back.clockStart, f.clockStart);
    EXPECT_EQ(back.zoneOffset, f.zoneOffset);
    EXPECT_EQ(back.firstLevel, 3);
    EXPECT_EQ(back.lastLevel, 7);
    EXPECT_TRUE(back.autoplay);
    EXPECT_EQ(back.frames, 4242);
    EXPECT_EQ(back.rows, f.rows);
    EXPECT_EQ(back.input, f.input);
}

TEST(ReplayFile, RefusesDamagedText) {
    const std::string head = "breakin-replay 1\nseed 1\nclock 5 0\nframes 3\n";
    struct Case {
        std::string text;
        std::string error;
    };
    // Apart from the empty text, the short rows go wrong at the last line they contain, which is
    // the line the error must name. "seed 1 2" shows that a surplus value is as bad as an
    // unreadable one, and "levels 5 3" that the range may not run backwards.
    const Case cases[] = {
        {"", "line 1: expected \"breakin-replay 1\""},
        {"breakin-replay 2\n", "line 1: expected \"breakin-replay 1\""},
        {"breakin-replay 1\nseed -x\n", "line 2: bad value for \"seed\""},
        {"breakin-replay 1\nseed 1 2\n", "line 2: bad value for \"seed\""},
        {"breakin-replay 1\nlevels 5 3\n", "line 2: bad value for \"levels\""},
        {"breakin-replay 1\nautoplay 2\n", "line 2: bad value for \"autoplay\""},
        {"breakin-replay 1\nframes -4\n", "line 2: bad value for \"frames\""},
        {"breakin-replay 1\nspeed 3\n", "line 2: unknown entry \"speed\""},
        {"breakin-replay 1\nseed 1\ninput\n",
         "line 3: the seed, clock and frames lines must come before the input"},
        {head, "line 5: the file ends before its input"},
        {head + "input\nbreakin-input 1\n0 mouse_down\n", "input: line 2"},
    };
    for (const Case& c : cases) {
        app::ReplayFile f;
        std::string error;
        EXPECT_FALSE(f.FromText(c.text, error)) << c.text;
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text;
    }
}

}  // namespace
