/*
 * Copies a whole file through a string stream in binary mode, so line endings reach the caller
 * untranslated.
 */
#include "platform/core/Files.h"

#include <fstream>
#include <sstream>

namespace platform {

bool ReadTextFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return false;
    text = s.str();
    return true;
}

}  // namespace platform
