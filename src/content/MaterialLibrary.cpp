/*
 * Reads a JSON list of materials, fills one MaterialDef per entry through its field table and
 * registers the material Make builds from it. Load only fetches the text and hands it to LoadText.
 * The document's overall shape is checked before the loop, so a failure there registers nothing,
 * while a bad entry stops the loop at that point.
 */
#include "content/MaterialLibrary.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/JsonText.h"
#include "platform/render/Assets.h"

namespace Content {

platform::MaterialPtr MaterialLibrary::Make(const MaterialDef& def) {
    platform::MaterialPtr m = platform::Material::Create(def.name, def.shader, def.color);
    m->SetFloat("_Glossiness", def.glossiness);
    // From here on a property is set only when it differs from the plain case, so a metallic of 0
    // sets nothing.
    if (def.pattern != SurfacePattern::none) m->SetInt("_Pattern", static_cast<int>(def.pattern));
    if (def.metallic > 0) m->SetFloat("_Metallic", def.metallic);
    // Alpha is not looked at: the default black with alpha 1 counts as no emission.
    if (def.emission.r > 0 || def.emission.g > 0 || def.emission.b > 0)
        m->SetColor("_EmissionColor", def.emission);
    if (def.transparent) {
        // With alpha 0.25 the result is a quarter of this colour and three quarters of what is
        // behind. Depth is not written, so the surface does not hide things drawn later behind it.
        m->SetFloat("_SrcBlend", static_cast<float>(platform::BlendFactor::SrcAlpha));
        m->SetFloat("_DstBlend", static_cast<float>(platform::BlendFactor::OneMinusSrcAlpha));
        m->SetFloat("_ZWrite", 0);
        m->SetRenderQueue(3000);
    }
    return m;
}

bool MaterialLibrary::LoadText(const std::string& text, const std::string& path,
                               std::string& error) {
    nlohmann::json doc;
    if (std::string why; !platform::ParseJson(text, doc, why)) {
        error = path + ": " + why;
        return false;
    }
    if (!doc.is_object() || !doc.contains("materials") || !doc["materials"].is_array()) {
        error = path + ": expected an object with a \"materials\" list";
        return false;
    }
    const auto& list = doc["materials"];
    platform::LoadContext ctx;
    ctx.file = path;
    for (size_t i = 0; i < list.size(); ++i) {
        // A new definition for each entry starts from the defaults, so nothing carries over from
        // the one before.
        MaterialDef def;
        std::string fieldError;
        // The index counts from zero: the third entry is reported as /materials/2.
        const std::string where = fmt::format("{}: /materials/{}", path, i);
        if (!list[i].is_object()) {
            error = where + ": expected an object";
            return false;
        }
        if (!platform::LoadFields(platform::FieldsOf<MaterialDef>(), &def, list[i], ctx, fieldError,
                                  "material")) {
            error = where + ": " + fieldError;
            return false;
        }
        // The name defaults to empty, so this catches both a missing and an empty one.
        if (def.name.empty()) {
            error = where + ": a material needs a \"name\"";
            return false;
        }
        platform::Assets::AddMaterial(Make(def));
    }
    return true;
}

bool MaterialLibrary::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!platform::ReadTextFile(path, text)) {
        error = path + ": cannot be read";
        return false;
    }
    return LoadText(text, path, error);
}

}  // namespace Content
