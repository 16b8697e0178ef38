#pragma once
// The game's named materials, read from one file (assets/materials.json) so
// level files can name "Brick" or "Steel" and artists can retune colours
// without a rebuild:
//   {"materials": [{"name": "Brick", "shader": "Lit", "color": "#b35c42",
//                   "glossiness": 0.15, "emission": "#000000"}, ...]}
// Every entry is registered as a shared asset under its name.
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"

namespace Content {

// The surface detail the lit shader draws over a material's colour (the
// renderer's "_Pattern"); the numbers are the shader's.
enum class SurfacePattern : int32_t {
    none = 0,
    brushed = 1,  // brushed metal
    painted = 2,  // painted, scratched metal
    wood = 3,
    concrete = 4,
    glass = 5,
    cash = 6,
    gold = 7,
    brick = 8,
    plaster = 9,
    scorched = 10,  // hot from the tool: still there, glowing
    tiles = 11      // floor tiles in grout
};

struct MaterialDef {
    std::string name;
    platform::ShaderKind shader = platform::ShaderKind::Lit;
    platform::Color color = platform::Color::White();
    float glossiness = 0.2f;
    platform::Color emission = platform::Color(0, 0, 0, 1);
    bool transparent = false;  // alpha blended, drawn after the opaque ones
    SurfacePattern pattern = SurfacePattern::none;
    float metallic = 0;  // 1: reflects in its own colour (steel, gold, brass)

    static void Fields(platform::FieldTable<MaterialDef>& t) {
        t.Add("name", &MaterialDef::name)
            .Add("shader", &MaterialDef::shader)
            .Add("color", &MaterialDef::color)
            .Add("glossiness", &MaterialDef::glossiness)
            .Add("emission", &MaterialDef::emission)
            .Add("transparent", &MaterialDef::transparent)
            .Add("pattern", &MaterialDef::pattern)
            .Add("metallic", &MaterialDef::metallic);
    }
};

class MaterialLibrary {
public:
    // Registers every material of the file; false with a one-line message
    // (file, entry, what is wrong) when the file is missing or broken. Entries
    // before the broken one stay registered.
    static bool Load(const std::string& path, std::string& error);
    static bool LoadText(const std::string& text, const std::string& path, std::string& error);
    static platform::MaterialPtr Make(const MaterialDef& def);
};

}  // namespace Content

template <>
struct platform::EnumNames<Content::SurfacePattern> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"none", 0},     {"brushed", 1}, {"painted", 2},   {"wood", 3},
                {"concrete", 4}, {"glass", 5},   {"cash", 6},      {"gold", 7},
                {"brick", 8},    {"plaster", 9}, {"scorched", 10}, {"tiles", 11}};
    }
};

template <>
struct platform::EnumNames<platform::ShaderKind> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Lit", 0}, {"Unlit", 1}, {"Particle", 2}, {"Sprite", 3}, {"Line", 4}, {"Text", 5}};
    }
};
