#pragma once
// Reading a whole file, for the text formats the game keeps on disk (scenes,
// materials, the level catalogue, input scripts, replays).
#include <string>

namespace platform {

// The file's bytes as they are; false when it cannot be opened or read
// (`text` is then left as it was).
bool ReadTextFile(const std::string& path, std::string& text);

}  // namespace platform
