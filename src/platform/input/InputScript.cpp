/*
 * Keeps a timeline of input events ordered by frame and converts it to and from a line-based text.
 * ToText and FromText share the kTypes name table and ArgsOf, so the written and the accepted
 * layout of a line agree. Save writes out what ToText returns, and Load reads a file and hands it
 * to FromText. Parsing fills a local list and replaces the script only when the whole text is
 * valid, so a failed read leaves the old events in place.
 */
#include "platform/input/InputScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Files.h"

namespace platform {

namespace {

struct TypeName {
    InputEventType type;
    const char* name;
};
// A new event type needs an entry here and a case in ArgsOf; without the entry it is written as
// "?", which NameToType refuses.
constexpr TypeName kTypes[] = {
    {InputEventType::MouseMove, "mouse_move"},   {InputEventType::MouseDown, "mouse_down"},
    {InputEventType::MouseUp, "mouse_up"},       {InputEventType::Scroll, "scroll"},
    {InputEventType::TouchDown, "touch_down"},   {InputEventType::TouchMove, "touch_move"},
    {InputEventType::TouchUp, "touch_up"},       {InputEventType::TouchCancel, "touch_cancel"},
    {InputEventType::KeyDown, "key_down"},       {InputEventType::KeyUp, "key_up"},
    {InputEventType::ReleaseAll, "release_all"},
};

const char* TypeToName(InputEventType t) {
    for (auto& n : kTypes)
        if (n.type == t) return n.name;
    return "?";
}

bool NameToType(const std::string& s, InputEventType& t) {
    for (auto& n : kTypes)
        if (s == n.name) {
            t = n.type;
            return true;
        }
    return false;
}

// What follows the type name on a line.
enum class Args { Pos, IndexPos, Index, KeyName, None };
Args ArgsOf(InputEventType t) {
    switch (t) {
        case InputEventType::MouseMove:
        case InputEventType::Scroll:
            return Args::Pos;
        case InputEventType::MouseDown:
        case InputEventType::MouseUp:
        case InputEventType::TouchDown:
        case InputEventType::TouchMove:
        case InputEventType::TouchUp:
            return Args::IndexPos;
        case InputEventType::TouchCancel:
            return Args::Index;
        case InputEventType::KeyDown:
        case InputEventType::KeyUp:
            return Args::KeyName;
        case InputEventType::ReleaseAll:
            return Args::None;
    }
    return Args::None;
}

// Accepts a whole word only: "12x" stops strtol at the x and fails. errno is cleared first because
// strtol sets it on overflow but does not reset it on success.
bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The explicit bounds matter where long is wider than int; the cast below would otherwise
    // change the value.
    if (*end != '\0' || errno != 0 || v < -2147483647L || v > 2147483647L) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // The isfinite test turns away "inf" and "nan", which strtof accepts.
    if (*end != '\0' || errno != 0 || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

void InputScript::Add(int frame, const InputEvent& e) {
    // upper_bound finds the place after the last event of the same frame: adding frame 3 to frames
    // 1, 3, 3, 7 inserts before the 7.
    auto it = std::upper_bound(events_.begin(), events_.end(), frame,
                               [](int f, const TimedInputEvent& t) { return f < t.frame; });
    events_.insert(it, TimedInputEvent{frame, e});
}

std::string InputScript::ToText() const {
    std::string out = "breakin-input 1\n";
    for (auto& t : events_) {
        const InputEvent& e = t.event;
        out += fmt::format("{} {}", t.frame, TypeToName(e.type));
        switch (ArgsOf(e.type)) {
            case Args::Pos:
                // fmt's default float format uses the fewest digits that still read back to the
                // same value.
                out += fmt::format(" {} {}", e.position.x, e.position.y);
                break;
            case Args::IndexPos:
                out += fmt::format(" {} {} {}", e.index, e.position.x, e.position.y);
                break;
            case Args::Index:
                out += fmt::format(" {}", e.index);
                break;
            case Args::KeyName:
                out += fmt::format(" {}", KeyName(e.key));
                break;
            case Args::None:
                break;
        }
        out += '\n';
    }
    return out;
}

bool InputScript::FromText(const std::string& text, std::string& error) {
    std::vector<TimedInputEvent> parsed;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool header = false;
    int lastFrame = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Cutting at the hash lets a comment follow an event; a line left without words is skipped
        // but still counted in lineNo.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        if (w.empty()) continue;
        auto fail = [&](const std::string& what) {
            error = fmt::format("line {}: {}", lineNo, what);
            return false;
        };
        if (!header) {
            if (w.size() != 2 || w[0] != "breakin-input") return fail("not an input script");
            if (w[1] != "1") return fail("unsupported version " + w[1]);
            header = true;
            continue;
        }
        TimedInputEvent t;
        if (!ParseInt(w[0], t.frame) || t.frame < 0) return fail("bad frame '" + w[0] + "'");
        // Equal frames are fine. Order is required because the parsed list is stored as it is, and
        // the binary search in Add relies on it.
        if (t.frame < lastFrame) return fail("frames out of order");
        if (w.size() < 2 || !NameToType(w[1], t.event.type))
            return fail("unknown event '" + (w.size() < 2 ? std::string() : w[1]) + "'");
        const Args args = ArgsOf(t.event.type);
        // Counts every word on the line, frame and type included: "0 mouse_down 0 270 480" needs
        // 5, which the error message reports as 3 values. Passing this check keeps the w[next]
        // reads below in range.
        const size_t want = args == Args::Pos        ? 4
                            : args == Args::IndexPos ? 5
                            : args == Args::None     ? 2
                                                     : 3;
        if (w.size() != want)
            return fail(fmt::format("{} takes {} values, got {}", w[1], want - 2, w.size() - 2));
        // Words 0 and 1 are the frame and the type; an index, if present, moves the position to
        // words 3 and 4.
        size_t next = 2;
        if (args == Args::IndexPos || args == Args::Index) {
            if (!ParseInt(w[next], t.event.index) || t.event.index < 0)
                return fail("bad index '" + w[next] + "'");
            ++next;
        }
        if (args == Args::Pos || args == Args::IndexPos) {
            if (!ParseFloat(w[next], t.event.position.x) ||
                !ParseFloat(w[next + 1], t.event.position.y))
                return fail("bad position");
        }
        if (args == Args::KeyName) {
            t.event.key = KeyFromName(w[2]);
            if (t.event.key == Key::None) return fail("unknown key '" + w[2] + "'");
        }
        lastFrame = t.frame;
        parsed.push_back(t);
    }
    // Reached when the text is empty or holds nothing but blanks and comments.
    if (!header) {
        error = "line 1: not an input script";
        return false;
    }
    events_ = std::move(parsed);
    return true;
}

bool InputScript::Save(const std::string& path, std::string& error) const {
    // Binary mode keeps the line ends as written on Windows too.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    f << ToText();
    // Flushed before the check, since a failed write may show only when the buffer goes out.
    f.flush();
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadTextFile(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    if (!FromText(text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace platform
