#pragma once
// Builds object trees from scene and prefab files (format: docs/SCENES.md).
//
// A file is built outside the world in two passes: first every object and
// component (prefab instances are copied from their templates), then every
// field value, so a reference may name anything in the file. Only then does
// the tree enter the world, so creation callbacks see every field set, as
// with Engine::Instantiate. A file that fails leaves nothing behind; the
// message names the file, the JSON pointer inside it, the object path and
// what is wrong:
//   assets/levels/level03.json: /children/2/components/0 (Stage1/Wall#Voxelizer):
//   unknown field "sizee"
//
// Prefab files are built once into templates that stay outside the world
// (never updated, never found) and are kept by the loader until it goes or
// ClearPrefabs; an instance is a copy of the template with overrides applied.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/scene/SceneFile.h"

namespace platform {

struct SceneLoaderConfig {
    // Folder that paths in files and calls are relative to; it starts every
    // message ("assets/levels/level03.json").
    std::string assetRoot = "assets";
    // Physics layer number for a layer name, -1 when there is none. Numbers
    // 0-31 are always accepted; without a lookup, names are an error.
    std::function<int(const std::string&)> layerByName;
    // Reads a file given by its full name (root + "/" + path); from disk when
    // unset.
    std::function<bool(const std::string& fullName, std::string& text)> readFile;
};

struct SceneLoadResult {
    GameObject* root = nullptr;
    std::string error;  // empty on success
    explicit operator bool() const { return root != nullptr; }
};

class SceneLoader {
public:
    explicit SceneLoader(SceneLoaderConfig config = {});
    ~SceneLoader();  // frees the prefab templates
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Builds a file's tree into the world under parent (a root when null).
    [[nodiscard]] SceneLoadResult Load(const std::string& path, Transform* parent = nullptr);
    // The same from text; `path` names it in messages and need not exist.
    [[nodiscard]] SceneLoadResult LoadText(const std::string& text, const std::string& path,
                                           Transform* parent = nullptr);
    // The template of a prefab file (outside the world), built on first use.
    [[nodiscard]] SceneLoadResult Prefab(const std::string& path);
    // A copy of a prefab in the world, named like its template.
    [[nodiscard]] SceneLoadResult Instantiate(const std::string& prefabPath,
                                              Transform* parent = nullptr);
    void ClearPrefabs();
    // Builds a prefab file again (it changed on disk). When it builds and
    // `check` (if given) returns no message, the new template replaces the
    // kept one, which is freed; otherwise the kept one stays as it was and
    // the message says why.
    [[nodiscard]] SceneLoadResult ReloadPrefab(
        const std::string& path,
        const std::function<std::string(GameObject& root)>& check = nullptr);

    // Registers an engine scene that loads this file; a failure is logged
    // as an error. The loader must outlive the registration.
    void RegisterScene(Engine& engine, const std::string& sceneName, const std::string& path);

    const SceneLoaderConfig& config() const { return config_; }
    std::string DisplayName(const std::string& path) const;

private:
    class Build;
    friend class Build;

    SceneLoadResult BuildFile(const std::string& text, const std::string& path, Transform* parent,
                              bool intoWorld);
    // The template for path, or null with a message (bad path, unreadable,
    // broken, or cyclic through `stack`).
    GameObject* PrefabTemplate(const std::string& path, std::string& error);

    SceneLoaderConfig config_;
    std::unordered_map<std::string, Ref<GameObject>> prefabs_;
    std::vector<std::string> loading_;  // prefab files being built, outermost first
};

}  // namespace platform
