#pragma once
// A recorded run: everything a later run needs to reach the same result
// frame for frame. The input is the latched frames' events as the recorder
// wrote them; the rest is the set-up that input alone does not fix: the seed
// of the shared random generator, the virtual clock's start (install dates
// and day counts read it), the level range, whether the bot played, the
// length of the run and the result rows it ended with.
//
// Text form:
//   breakin-replay 1
//   seed 7
//   clock 1767225600.25 3600        (start in UTC seconds, zone offset)
//   levels 1 3                      (0 0: no range was given)
//   autoplay 1
//   frames 5123
//   row <one result row, as printed>   (any number, in order)
//   input
//   breakin-input 1
//   ...the input script...
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/InputScript.h"

namespace app {

struct ReplayFile {
    uint64_t seed = 0;
    double clockStart = 0;
    int64_t zoneOffset = 0;
    int firstLevel = 0, lastLevel = 0;  // 1-based; 0 when no range was given
    bool autoplay = false;
    int frames = 0;  // frames the recorded run lasted
    std::vector<std::string> rows;
    platform::InputScript input;

    std::string ToText() const;
    // False, with a one-line reason, on a malformed text.
    [[nodiscard]] bool FromText(const std::string& text, std::string& error);
    [[nodiscard]] bool Save(const std::string& path, std::string& error) const;
    [[nodiscard]] bool Load(const std::string& path, std::string& error);
};

}  // namespace app
