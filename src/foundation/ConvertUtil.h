#pragma once
// Whole numbers out of free text: the first run of digits, with a minus sign
// right before it making it negative ("ab 15cd" gives 15, "x-7" gives -7).
// Absent or empty text, or text without digits, gives 0. A number beyond the
// type's range throws std::overflow_error.
#include <cstdint>
#include <string_view>

namespace Common::Convert {

class ConvertUtil {
public:
    static int32_t ToInt(std::string_view s);
    static int64_t ToLong(std::string_view s);
    static int32_t ToInt(const char* s) {
        return ToInt(s ? std::string_view(s) : std::string_view());
    }
    static int64_t ToLong(const char* s) {
        return ToLong(s ? std::string_view(s) : std::string_view());
    }
};

}  // namespace Common::Convert
