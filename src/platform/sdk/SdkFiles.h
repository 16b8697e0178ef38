#pragma once
// Where the local back ends of the outside services keep their files: the
// event logs of the statistics and social layers, the remote settings and
// the ads settings, all in the game's data folder. Without a folder (a test
// that sets none) events go to the debug log only.
#include <nlohmann/json.hpp>
#include <string>

namespace platform::sdk {

class SdkFiles {
public:
    static void SetDataFolder(const std::string& dir);
    static const std::string& DataFolder();

    // Appends one line (a newline is added) to `relativePath` under the data
    // folder and flushes it, so a killed game keeps every event sent. Folders
    // on the way are made. False (with one error line) when it cannot write.
    static bool AppendLine(const std::string& relativePath, const std::string& line);

    // Reads a JSON object from `relativePath`. Absent file: false with an
    // empty `error`; unreadable or not an object: false with a one-line error.
    static bool ReadObject(const std::string& relativePath, nlohmann::json& out,
                           std::string& error);
};

}  // namespace platform::sdk
