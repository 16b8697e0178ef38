/*
 * Turns a recorded run into line-based text and back, and moves that text to and from a file.
 * ToText and FromText must agree on the keys and on the input script coming last, since everything
 * after its "input" line goes to the script's own parser. Errors gain context on the way up:
 * FromText names the line, Load puts the path in front.
 */
#include "app/Replay.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "platform/core/Files.h"

namespace app {

namespace {
constexpr const char* kHeader = "breakin-replay 1";
}  // namespace

std::string ReplayFile::ToText() const {
    std::string out = std::string(kHeader) + "\n";
    out += fmt::format("seed {}\n", seed);
    // Enough digits for the start to read back bit for bit.
    out += fmt::format("clock {:.17g} {}\n", clockStart, zoneOffset);
    out += fmt::format("levels {} {}\n", firstLevel, lastLevel);
    out += fmt::format("autoplay {}\n", autoplay ? 1 : 0);
    out += fmt::format("frames {}\n", frames);
    // Rows are written raw, so one must not contain a line break: the part after it would be read
    // back as an entry of its own.
    for (const std::string& r : rows)
        out += "row " + r + "\n";
    out += "input\n";
    out += input.ToText();
    return out;
}

bool ReplayFile::FromText(const std::string& text, std::string& error) {
    *this = ReplayFile{};
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = fmt::format("line {}: {}", lineNo, what);
        return false;
    };
    ++lineNo;
    if (!std::getline(in, line) || line != kHeader)
        return fail(fmt::format("expected \"{}\"", kHeader));
    bool seenSeed = false, seenClock = false, seenFrames = false;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string key;
        ls >> key;
        if (key == "input") {
            // Levels and autoplay may be absent and then keep their defaults; these three have no
            // usable default.
            if (!seenSeed || !seenClock || !seenFrames)
                return fail("the seed, clock and frames lines must come before the input");
            std::stringstream rest;
            rest << in.rdbuf();
            std::string inputError;
            if (!input.FromText(rest.str(), inputError)) {
                // The script counts its own lines from the one after "input".
                error = "input: " + inputError;
                return false;
            }
            return true;
        }
        if (key == "row") {
            // Takes the text after "row " untouched, spaces included, where reading by words would
            // lose them. A bare "row" gives an empty row.
            rows.push_back(line.size() > 4 ? line.substr(4) : "");
            continue;
        }
        bool ok = false;
        if (key == "seed") {
            ok = static_cast<bool>(ls >> seed);
            seenSeed = ok;
        } else if (key == "clock") {
            ok = static_cast<bool>(ls >> clockStart >> zoneOffset);
            seenClock = ok;
        } else if (key == "levels") {
            // "0 0" passes as no range, while "3 1" is refused.
            ok = static_cast<bool>(ls >> firstLevel >> lastLevel) && firstLevel >= 0 &&
                 lastLevel >= firstLevel;
        } else if (key == "autoplay") {
            int v = 0;
            ok = static_cast<bool>(ls >> v) && (v == 0 || v == 1);
            autoplay = v == 1;
        } else if (key == "frames") {
            ok = static_cast<bool>(ls >> frames) && frames >= 0;
            seenFrames = ok;
        } else {
            return fail("unknown entry \"" + key + "\"");
        }
        std::string extra;
        // Leftover text is an error too: "frames 12.5" reads 12 and then finds ".5".
        if (!ok || (ls >> extra)) return fail("bad value for \"" + key + "\"");
    }
    ++lineNo;
    return fail("the file ends before its input");
}

bool ReplayFile::Save(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    out << ToText();
    // Closing flushes the buffer, so a write that fails late, as on a full disk, still shows in
    // the test below.
    out.close();
    if (!out) {
        error = path + ": writing failed";
        return false;
    }
    return true;
}

bool ReplayFile::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!platform::ReadTextFile(path, text)) {
        error = path + ": cannot be read";
        return false;
    }
    if (!FromText(text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace app
