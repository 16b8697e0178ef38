#pragma once
// What a designer looks at after play: the game-statistics event file of a
// data folder turned into a picture. Per level, how many runs started,
// completed and failed; then how often each booster, the wheel, the
// interstitial and the rewarded advertisements were used. Lines that are not
// events of the file's form are counted and left out.
#include <map>
#include <string>
#include <vector>

namespace Common::Analytics {

class FunnelReport {
public:
    struct LevelCounts {
        int starts = 0, completions = 0, failures = 0;
        bool operator==(const LevelCounts&) const = default;
    };
    struct Summary {
        std::map<int, LevelCounts> levels;    // by level number
        std::map<std::string, int> boosters;  // "c4", "laser", "timer"
        int wheelSpins = 0, wheelRewards = 0;
        int interstitials = 0, rewarded = 0;
        int x3Pressed = 0, x3Paid = 0, bribes = 0, toolAds = 0;
        int events = 0, badLines = 0;
    };

    // One line of stats.jsonl after another.
    static Summary Summarize(const std::vector<std::string>& lines);
    // Reads <dataDir>/analytics/stats.jsonl and writes the picture to `png`.
    // False with a one-line message when the file is missing or the picture
    // cannot be written.
    [[nodiscard]] static bool Write(const std::string& dataDir, const std::string& png,
                                    std::string& error);
    // The summary as text, the same figures as the picture.
    static std::string Text(const Summary& s);
};

}  // namespace Common::Analytics
