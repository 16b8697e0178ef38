/*
 * Moves pictures between memory, where the bottom row comes first, and image files, where the top
 * row does, so saving and loading both copy the rows in reverse order. The Picture overload of
 * SavePng checks the buffer length and passes on to the raw-pointer one, which writes the file.
 */
#include "platform/render/PictureIO.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <filesystem>

#include "platform/log/Log.h"

namespace platform {

bool SavePng(const std::string& path, const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) {
        Log::Error("PNG \"" + path + "\" not written: empty picture");
        return false;
    }
    // The error code keeps create_directories from throwing. It is not read: if the folder cannot
    // be made, the write below fails and reports it.
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + static_cast<size_t>(height - 1 - y) * row,
                    rgba + static_cast<size_t>(y) * row, row);
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        Log::Error("PNG \"" + path + "\" not written: cannot write the file");
        return false;
    }
    return true;
}

bool SavePng(const std::string& path, const Picture& p) {
    // A 2 x 2 picture needs 16 bytes. A zero size passes here and is turned down by the other
    // overload.
    if (p.rgba.size() < static_cast<size_t>(p.width) * p.height * 4) {
        Log::Error("PNG \"" + path + "\" not written: the picture has fewer pixels than its size");
        return false;
    }
    return SavePng(path, p.rgba.data(), p.width, p.height);
}

PicturePtr LoadPicture(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 forces RGBA output whatever channel count lands in n, which the row size below
    // relies on.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error("Picture \"" + path + "\" not read: " + stbi_failure_reason());
        return nullptr;
    }
    auto p = std::make_shared<Picture>();
    p->name = std::filesystem::path(path).stem().string();
    p->width = w;
    p->height = h;
    const size_t row = static_cast<size_t>(w) * 4;
    p->rgba.resize(row * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(p->rgba.data() + static_cast<size_t>(y) * row,
                    data + static_cast<size_t>(h - 1 - y) * row, row);
    stbi_image_free(data);
    return p;
}

}  // namespace platform
