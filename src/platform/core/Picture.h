#pragma once
// A picture in memory (RGBA, 8 bits a channel, rows bottom-up as OpenGL
// expects). The renderer uploads it on first use and again whenever its
// version changes, so UI code and the renderer share pictures without
// knowing about each other.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
    uint64_t version = 1;       // bump after changing pixels
    bool linearFilter = true;

    void Touch() { ++version; }
};

using PicturePtr = std::shared_ptr<Picture>;

}  // namespace platform
