#pragma once
// Pictures to and from image files (stb_image / stb_image_write).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Picture.h"

namespace platform {

// Writes RGBA rows given bottom row first (as GL reads them) as a PNG, top
// row first; creates the folder. False, with one error line, on failure.
[[nodiscard]] bool SavePng(const std::string& path, const uint8_t* rgbaBottomUp, int width,
                           int height);
[[nodiscard]] bool SavePng(const std::string& path, const Picture& picture);

// Reads a PNG, JPEG or other stb_image format into a picture (rows bottom-up,
// named after the file); null, with one error line, when it cannot.
[[nodiscard]] PicturePtr LoadPicture(const std::string& path);

}  // namespace platform
