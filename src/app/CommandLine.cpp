/*
 * Turns the argument list into Options or a single error message. One pass over the arguments
 * matches each flag and checks its value on the spot; rules between flags are tested after it,
 * when all of them are known. The first failure returns at once with the options only partly
 * filled, so a caller must look at the error before using them. The program's own name must not be
 * in the list, since parsing starts at the first element and refuses whatever it does not know.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace app {
namespace {

// strtod stops at the first character it cannot use, so the end test demands that the whole text
// was a number: "2.5" passes, "2.5s" does not. errno is cleared first because strtod sets it on a
// range error but never resets it; an old value would refuse good input. The last test refuses
// negatives and NaN.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0' && out >= 0;
}

// A leading minus is refused by hand because strtoull accepts it and wraps the result, turning
// "-1" into the largest value. Base 10 is fixed, so "010" is ten and "0x10" fails at the x.
bool ParseUnsigned(const std::string& s, unsigned long long& out) {
    if (s.empty() || s[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// "A-B" or "A", 1 <= A <= B.
bool ParseLevels(const std::string& s, int& first, int& last) {
    // The split is at the first dash: "3-7" gives 3 and 7, "5" gives 5 and 5. "-5" and "3-" leave
    // an empty half, and "3-5-7" leaves "5-7", all of which ParseUnsigned refuses.
    const size_t dash = s.find('-');
    unsigned long long a = 0, b = 0;
    if (dash == std::string::npos) {
        if (!ParseUnsigned(s, a)) return false;
        b = a;
    } else if (!ParseUnsigned(s.substr(0, dash), a) || !ParseUnsigned(s.substr(dash + 1), b)) {
        return false;
    }
    // The upper bound also keeps both casts to int in range, as a is no larger than b. The outputs
    // are written only past this point, so a refused text leaves the caller's values alone.
    if (a < 1 || b < a || b > 100000) return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

}  // namespace

// The text is kept by hand: a flag added to ParseCommandLine needs its line here too.
std::string Usage() {
    return "usage: breakin [--headless] [--seconds S] [--seed N] [--data-dir DIR]\n"
           "               [--screenshot FILE] [--shots DIR] [--safe-area T,B,L,R|notch]\n"
           "               [--profile] [--autoplay] [--levels A-B]\n"
           "               [--record FILE | --replay FILE]\n"
           "               [--ads fill|nofill|fail-load|fail-display] [--take-rewarded]\n"
           "               [--visit-lair] [--press-x3 N]\n"
           "               [--report FILE] [--dev] [--quality auto|low|high]\n"
           "               [--demo captive|remote]\n"
           "               [--help]\n"
           "  --headless         run without a window (virtual time, no GPU)\n"
           "  --seconds S        stop after S seconds (game time when headless)\n"
           "  --seed N           seed the shared random generator\n"
           "  --data-dir DIR     keep the store and the log in DIR\n"
           "  --screenshot FILE  write the last frame to FILE (PNG) and exit\n"
           "  --shots DIR        write DIR/<screen>.png when each screen first shows\n"
           "  --safe-area ...    simulate a device safe area (pixels, or 'notch')\n"
           "  --profile          print frame-time percentiles at exit\n"
           "  --autoplay         the bot plays (levels 1 on, or --levels); one row per level,\n"
           "                     exit 0 only when every level was won without an alarm\n"
           "  --levels A-B       play levels A to B (without --autoplay: start at level A)\n"
           "  --record FILE      write the run's input to FILE for --replay\n"
           "  --replay FILE      play a recorded run back and print its rows\n"
           "  --dev              development mode: the W, D, L, Y, A, N, M shortcuts, and the\n"
           "                     inspector in a window\n"
           "  --ads MODE         advertisements: fill, nofill, fail-load (three failed loads\n"
           "                     a unit, then fill) or fail-display; default: sdk.json in the\n"
           "                     data folder, else fill\n"
           "  --take-rewarded    the bot takes the rewarded upgrade offers in the shop\n"
           "  --visit-lair       the bot visits the lair from each end screen that offers it:\n"
           "                     pays the safe and the gold stand, buys lair levels\n"
           "  --press-x3 N       the bot presses X3 on level N's won end screen and watches\n"
           "                     the advertisement to its reward\n"
           "  --report FILE      write the analytics funnel of the data folder to FILE (PNG)\n"
           "  --quality Q        drawing quality: low, high, or auto (low on a software\n"
           "                     renderer)\n"
           "  --demo NAME        play a demonstration level as the only level: captive\n"
           "                     (levels/demo.json) or remote (levels/demo-remote.json), on a\n"
           "                     fresh temporary data folder unless --data-dir is given\n"
           "  --help             show this text\n";
}

// ParseCommandLine uses the empty result as its test for an unknown name, so a name added here is
// accepted by --demo at once; the messages that list the names must follow.
std::string DemoLevelFile(const std::string& name) {
    if (name == "captive") return "levels/demo.json";
    if (name == "remote") return "levels/demo-remote.json";
    return {};
}

// A repeated flag overwrites the earlier value: "--seed 1 --seed 2" leaves 2. --help does not end
// the parsing, so a bad flag after it is still an error.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            // Moving i here makes the loop skip the value. The reference a was bound before the
            // move, so messages built later still name the flag.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--profile") {
            o.profile = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--quality") {
            if (!value(v)) return r;
            if (!platform::ParseRenderQuality(v, o.quality)) {
                r.error = "--quality needs auto, low or high, not '" + v + "'";
                return r;
            }
        } else if (a == "--seconds") {
            double d;
            if (!value(v)) return r;
            if (!ParseDouble(v, d)) {
                r.error = "--seconds needs a number of seconds, not '" + v + "'";
                return r;
            }
            // Being optional, a given 0 stays distinct from a flag that was left out; the seed
            // works the same way.
            o.seconds = d;
        } else if (a == "--seed") {
            unsigned long long n;
            if (!value(v)) return r;
            if (!ParseUnsigned(v, n)) {
                r.error = "--seed needs a whole number, not '" + v + "'";
                return r;
            }
            o.seed = n;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
            // Empty already means "not given" in Options, so an empty value would otherwise pass
            // unnoticed as the default folder. The file and folder flags below refuse it for the
            // same reason.
            if (o.dataDir.empty()) {
                r.error = "--data-dir needs a folder";
                return r;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
            if (o.screenshot.empty()) {
                r.error = "--screenshot needs a file";
                return r;
            }
        } else if (a == "--shots") {
            if (!value(o.shots)) return r;
            if (o.shots.empty()) {
                r.error = "--shots needs a folder";
                return r;
            }
        } else if (a == "--safe-area") {
            // Kept as typed; its format is not checked during parsing.
            if (!value(o.safeArea)) return r;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--levels") {
            if (!value(v)) return r;
            if (!ParseLevels(v, o.firstLevel, o.lastLevel)) {
                r.error = "--levels needs A-B with 1 <= A <= B (or one level A), not '" + v + "'";
                return r;
            }
        } else if (a == "--record" || a == "--replay") {
            // Both flags share this branch, and the reference picks the field to fill.
            std::string& file = a == "--record" ? o.record : o.replay;
            if (!value(file)) return r;
            if (file.empty()) {
                r.error = a + " needs a file";
                return r;
            }
        } else if (a == "--ads") {
            if (!value(o.ads)) return r;
            if (o.ads != "fill" && o.ads != "nofill" && o.ads != "fail-load" &&
                o.ads != "fail-display") {
                r.error =
                    "--ads needs fill, nofill, fail-load or fail-display, not '" + o.ads + "'";
                return r;
            }
        } else if (a == "--take-rewarded") {
            o.takeRewarded = true;
        } else if (a == "--visit-lair") {
            o.visitLair = true;
        } else if (a == "--press-x3") {
            unsigned long long n;
            if (!value(v)) return r;
            // Zero is refused because pressX3Level uses it for "never"; the upper limit matches
            // that of --levels and keeps the cast in range.
            if (!ParseUnsigned(v, n) || n < 1 || n > 100000) {
                r.error = "--press-x3 needs a level number from 1, not '" + v + "'";
                return r;
            }
            o.pressX3Level = static_cast<int>(n);
        } else if (a == "--demo") {
            if (!value(o.demo)) return r;
            if (DemoLevelFile(o.demo).empty()) {
                r.error = "--demo needs captive or remote, not '" + o.demo + "'";
                return r;
            }
        } else if (a == "--report") {
            if (!value(o.report)) return r;
            if (o.report.empty()) {
                r.error = "--report needs a file";
                return r;
            }
        } else {
            // There are no positional arguments, so a stray file name ends up here too.
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // Tested after the loop so that the order of the two flags does not matter.
    if (o.headless && !o.screenshot.empty()) {
        r.error = kScreenshotNeedsAWindow;
        return r;
    }
    if (!o.record.empty() && !o.replay.empty()) {
        r.error = "--record and --replay cannot be used together";
        return r;
    }
    // A recording names catalogue levels; a demonstration is outside it.
    if (!o.demo.empty() && (!o.record.empty() || !o.replay.empty())) {
        r.error = "--demo cannot be recorded or replayed";
        return r;
    }
    // firstLevel above 0 shows that --levels was given, since ParseLevels never stores less than
    // 1.
    if (!o.replay.empty() && (o.autoplay || o.firstLevel > 0)) {
        r.error = "--replay takes the bot and the levels from its file";
        return r;
    }
    return r;
}

}  // namespace app
