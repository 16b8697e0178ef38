#pragma once
// The program's flags. Parsing never exits by itself: the caller prints the
// usage and picks the exit code, so the rules are testable.
#include <optional>
#include <string>
#include <vector>

#include "platform/render/RenderQuality.h"

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    std::optional<double> seconds;  // stop after this much time
    std::optional<unsigned long long> seed;
    std::string dataDir;  // empty: the default data folder
    std::string screenshot;
    std::string shots;     // a PNG per screen, the first time it shows
    std::string safeArea;  // "top,bottom,left,right" pixels or "notch"
    bool profile = false;
    platform::RenderQuality quality = platform::RenderQuality::Auto;
    bool autoplay = false;  // the bot plays
    // Levels to play, 1-based and inclusive; 0 when not given.
    int firstLevel = 0, lastLevel = 0;
    std::string record;         // write the run's input here
    std::string replay;         // play a recorded run back
    std::string ads;            // fill, nofill, fail-load or fail-display; empty: the data folder's
    bool takeRewarded = false;  // the bot takes rewarded offers on the end screen
    bool visitLair = false;     // the bot visits the lair from the end screens
    int pressX3Level = 0;       // the bot presses X3 on this level's won end screen; 0: never
    std::string report;         // write the analytics funnel report (PNG) and exit
    bool dev = false;           // --dev: development mode (shortcuts, inspector)
    std::string demo;           // --demo: "captive" or "remote", the only level played
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
// The level file of a demonstration by its --demo name, or empty.
std::string DemoLevelFile(const std::string& name);

// Why a run without a window takes no screenshot (the null renderer draws
// nothing), said before the run rather than after it.
inline constexpr const char* kScreenshotNeedsAWindow =
    "--screenshot needs a window: a headless run draws nothing (leave out --headless; on a "
    "machine without a display run under Xvfb)";
std::string Usage();

}  // namespace app
