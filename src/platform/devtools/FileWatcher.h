#pragma once
// Tells when a file on disk was written since it was last looked at: its
// modification time and size are compared, so an editor that saves by
// writing a new file and renaming it over the old one is seen too.
#include <cstdint>
#include <string>

namespace platform::devtools {

class FileWatcher {
public:
    // Starts watching path from its present state (a missing file counts
    // as a state too).
    void Watch(const std::string& path);
    const std::string& path() const { return path_; }
    // True once after every change seen since the last call.
    bool Changed();

private:
    struct Stamp {
        bool exists = false;
        int64_t mtimeNs = 0;
        uint64_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp Read(const std::string& path);

    std::string path_;
    Stamp stamp_;
};

}  // namespace platform::devtools
