#include "platform/core/JsonText.h"

#include <fmt/format.h>

#include <algorithm>

namespace platform {
using nlohmann::json;

namespace {

// The library's DOM builder, keeping where a failure happened: a number
// beyond a double ("1e400") reports only its byte offset.
class PlacedDom : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    explicit PlacedDom(json& out) : json_sax_dom_parser(out, false) {}
    size_t position = 0;
    std::string token, what;

    template <class Exception>
    bool parse_error(std::size_t pos, const std::string& last, const Exception& ex) {
        position = pos;
        token = last;
        what = ex.what();
        return false;
    }
};

}  // namespace

bool ParseJson(const std::string& text, json& out, std::string& error) {
    PlacedDom dom(out);
    bool ok = false;
    try {
        ok = json::sax_parse(text, &dom);
    } catch (const json::exception& e) {
        dom.what = e.what();
    }
    if (ok) return true;
    out = nullptr;
    // Line and column of the last character read, both from 1.
    const size_t upTo = std::min(dom.position, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i + 1 < upTo; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    std::string what = dom.what;
    // "[json.exception.parse_error.101] parse error at line 2, column 4: syntax error ..."
    if (auto tag = what.find("] "); tag != std::string::npos) what = what.substr(tag + 2);
    // The column of the last character read, as the library counts it.
    size_t column = upTo > lineStart ? upTo - lineStart : 1;
    if (what.rfind("parse error", 0) == 0) {
        if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    } else {
        // A number out of range: the column where it starts (the reader
        // may have looked one character past it).
        const std::string& token = dom.token;
        for (size_t past = 0; past <= 1 && !token.empty(); ++past)
            if (upTo >= token.size() + past && upTo - token.size() - past >= lineStart &&
                text.compare(upTo - token.size() - past, token.size(), token) == 0) {
                column = upTo - token.size() - past - lineStart + 1;
                break;
            }
    }
    error = fmt::format("not valid JSON at line {}, column {}: {}", line, column, what);
    return false;
}

}  // namespace platform
