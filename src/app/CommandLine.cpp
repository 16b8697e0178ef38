#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace app {
namespace {

bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0' && out >= 0;
}

bool ParseUnsigned(const std::string& s, unsigned long long& out) {
    if (s.empty() || s[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

}  // namespace

std::string Usage() {
    return "usage: breakin [--headless] [--seconds S] [--seed N] [--data-dir DIR]\n"
           "               [--screenshot FILE] [--safe-area T,B,L,R|notch] [--profile] [--help]\n"
           "  --headless         run without a window (virtual time, no GPU)\n"
           "  --seconds S        stop after S seconds (game time when headless)\n"
           "  --seed N           seed the shared random generator\n"
           "  --data-dir DIR     keep the store and the log in DIR\n"
           "  --screenshot FILE  write the last frame to FILE (PNG) and exit\n"
           "  --safe-area ...    simulate a device safe area (pixels, or 'notch')\n"
           "  --profile          print frame-time percentiles at exit\n"
           "  --help             show this text\n";
}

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
        } else if (a == "--seconds") {
            double d;
            if (!value(v)) return r;
            if (!ParseDouble(v, d)) {
                r.error = "--seconds needs a number of seconds, not '" + v + "'";
                return r;
            }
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
            if (o.dataDir.empty()) {
                r.error = "--data-dir needs a folder";
                return r;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--safe-area") {
            if (!value(o.safeArea)) return r;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    return r;
}

}  // namespace app
