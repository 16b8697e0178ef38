/*
 * Polls a single path by keeping the last stat result and comparing it with a fresh one on each
 * Changed call.
 */
#include "platform/devtools/FileWatcher.h"

#include <sys/stat.h>

namespace platform::devtools {

FileWatcher::Stamp FileWatcher::Read(const std::string& path) {
    struct stat st {};
    // A failed stat gives the default stamp, so a file's removal and its return both count as
    // changes.
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            uint64_t(st.st_size)};
}

void FileWatcher::Watch(const std::string& path) {
    path_ = path;
    stamp_ = Read(path);
}

bool FileWatcher::Changed() {
    if (path_.empty()) return false;
    const Stamp now = Read(path_);
    if (now == stamp_) return false;
    stamp_ = now;
    return true;
}

}  // namespace platform::devtools
