#include "foundation/ConvertUtil.h"

#include <charconv>
#include <stdexcept>
#include <string>

// GCC 12 reports a false "may be used uninitialized" inside <regex> when
// building with the sanitizers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop

namespace Common::Convert {
namespace {

// The first match of "-?\d+", or "0".
std::string FirstNumber(std::string_view s) {
    static const std::regex kNumber("-?\\d+");
    std::match_results<std::string_view::const_iterator> m;
    if (s.empty() || !std::regex_search(s.begin(), s.end(), m, kNumber)) return "0";
    return m.str();
}

template <class N>
N Parse(std::string_view s, const char* typeName) {
    std::string text = FirstNumber(s);
    N value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range)
        throw std::overflow_error("Value " + text + " was either too large or too small for " +
                                  typeName);
    return value;
}

}  // namespace

int32_t ConvertUtil::ToInt(std::string_view s) {
    return Parse<int32_t>(s, "an Int32");
}
int64_t ConvertUtil::ToLong(std::string_view s) {
    return Parse<int64_t>(s, "an Int64");
}

}  // namespace Common::Convert
