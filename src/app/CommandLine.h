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
    std::string safeArea;  // "top,bottom,left,right" pixels or "notch"
    bool profile = false;
    bool dev = false;  // development shortcuts on
    platform::RenderQuality quality = platform::RenderQuality::Auto;
    bool autoplay = false;  // the bot plays
    // Levels to play, 1-based and inclusive; 0 when not given.
    int firstLevel = 0, lastLevel = 0;
    std::string record;  // write the run's input here
    std::string replay;  // play a recorded run back
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
