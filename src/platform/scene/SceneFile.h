#pragma once
// The scene and prefab file format (docs/SCENES.md): reading and parsing a
// file, the reference paths ("@Stage1/Wall#Voxelizer[1]") in both directions,
// and writing an object tree back out.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/JsonText.h"

namespace platform {

struct SceneFileResult {
    nlohmann::json document;
    std::string error;  // empty on success
    explicit operator bool() const { return error.empty(); }
};

struct SceneSaveResult {
    nlohmann::json document;
    std::string error;  // empty on success
    explicit operator bool() const { return error.empty(); }
};

class SceneFile {
public:
    // Larger files are refused before parsing (docs/SCENES.md lists the limits).
    static constexpr size_t kMaxFileBytes = 4u << 20;

    // Reads a file from disk.
    static bool ReadText(const std::string& path, std::string& text);
    // Parses one file's text; `displayName` starts every message.
    [[nodiscard]] static SceneFileResult Parse(const std::string& text,
                                               const std::string& displayName);

    // A path that names a file under the asset root: relative, no "..", no
    // empty or "." segments, no backslashes.
    static bool IsSafeAssetPath(std::string_view path);

    // Looks a reference up in the tree of `root`: "@." is the root, "@./A/B"
    // and "@RootName/A/B" go down by child names, "#Type" picks the first
    // component of that type on the object and "#Type[i]" the i-th. Null with
    // a message when it names nothing or more than one object.
    static Object* Resolve(GameObject& root, std::string_view ref, std::string& error);
    // The object at a '/'-separated path of child names below `base` ("" is
    // `base` itself); null with a message when none or several match.
    static GameObject* FindPath(GameObject& base, std::string_view path, std::string& error);
    // The component "Type" (the first of that type) or "Type[i]" on `go`.
    static Component* FindComponent(GameObject& go, std::string_view typeAndIndex,
                                    std::string& error);

    // "Stage1/Wall" from the root (inclusive) to `go`; "Stage1/Wall#Voxelizer"
    // (with "[i]" after the first) for a component.
    static std::string PathOf(const GameObject& root, const GameObject& go);
    static std::string PathOf(const GameObject& root, const Component& c);
    // "~" and "/" escaped for a JSON pointer segment.
    static std::string PointerSegment(std::string_view key);
    // The keys a component entry uses for itself ("type", "enabled" and the
    // nested "fields"). A field of the same name is written inside "fields",
    // where a field of any name may stand.
    static bool IsComponentHeaderKey(std::string_view key) {
        return key == "type" || key == "enabled" || key == "fields";
    }

    // Writes a tree in the file format, references as paths inside it. Fails
    // on a reference that leaves the tree or cannot be named uniquely, since
    // writing it would lose it. Layers are written as numbers; prefab
    // instances are written out in full.
    [[nodiscard]] static SceneSaveResult Save(const GameObject& root);
};

}  // namespace platform
