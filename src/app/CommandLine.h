#pragma once
// The program's flags. Parsing never exits by itself: the caller prints the
// usage and picks the exit code, so the rules are testable.
#include <optional>
#include <string>
#include <vector>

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
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
