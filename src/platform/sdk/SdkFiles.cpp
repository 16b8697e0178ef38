/*
 * Resolves relative paths against one process-wide data folder, appending text lines and reading
 * JSON objects there. SetDataFolder has to come first: while the folder is empty, both operations
 * return false without logging or touching the disk.
 */
#include "platform/sdk/SdkFiles.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/core/Files.h"
#include "platform/log/Log.h"

namespace platform::sdk {
namespace fs = std::filesystem;

namespace {
std::string& Folder() {
    static std::string folder;
    return folder;
}
}  // namespace

void SdkFiles::SetDataFolder(const std::string& dir) {
    Folder() = dir;
}

const std::string& SdkFiles::DataFolder() {
    return Folder();
}

bool SdkFiles::AppendLine(const std::string& relativePath, const std::string& line) {
    if (Folder().empty()) return false;
    const fs::path path = fs::path(Folder()) / relativePath;
    std::error_code ec;
    // The error code is not checked: if the folder could not be made, the fopen below fails and
    // logs it.
    fs::create_directories(path.parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        Log::Error("Cannot append to " + path.string());
        return false;
    }
    // The flush is part of the test because a buffered write may fail only there.
    const bool ok =
        std::fputs(line.c_str(), f) >= 0 && std::fputc('\n', f) != EOF && std::fflush(f) == 0;
    std::fclose(f);
    if (!ok) Log::Error("Cannot append to " + path.string());
    return ok;
}

bool SdkFiles::ReadObject(const std::string& relativePath, nlohmann::json& out,
                          std::string& error) {
    error.clear();
    if (Folder().empty()) return false;
    const fs::path path = fs::path(Folder()) / relativePath;
    std::error_code ec;
    if (!fs::exists(path, ec)) return false;
    std::string text;
    if (!ReadTextFile(path.string(), text)) {
        error = path.string() + ": cannot be read";
        return false;
    }
    // With exceptions off, a syntax error gives a discarded value; valid JSON such as [1] is
    // turned down by the object test.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = path.string() + ": expected a JSON object";
        return false;
    }
    // Assigned only on success, so the caller's value survives a false return.
    out = std::move(doc);
    return true;
}

}  // namespace platform::sdk
