/*
 * Builds object trees from scene and prefab files and keeps one detached template for each prefab
 * path. Load and LoadText go through BuildFile, where a Build first makes the objects and then
 * loads their values, so that references may point to objects further down; only a finished tree
 * is attached to the world. A prefab entry met on the way calls PrefabTemplate, which runs
 * BuildFile again for that file, with loading_ as the stack of files in progress. The Refs in
 * prefabs_ can go empty, so they are tested with Get() before use. The engine has to exist before
 * anything is built.
 */
#include "platform/scene/SceneLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "platform/log/Log.h"

namespace platform {
using nlohmann::json;

namespace {

// The message in Layer spells the range out as 0-31, so both change together.
constexpr int kLayerCount = 32;
// Limits well above any scene the game has (docs/SCENES.md): beyond them a
// file is a mistake or an attack, and would run the stack or the memory out.
constexpr int kMaxDepth = 200;
constexpr size_t kMaxObjects = 20000;  // per file, prefab copies included
constexpr size_t kMaxComponents = 64;  // per object
constexpr size_t kMaxNameBytes = 256;  // names and tags
constexpr size_t kMaxPrefabNesting = 16;

bool OneOf(const std::string& key, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (key == n) return true;
    return false;
}

// Three numbers a float can hold (a larger one would become infinite).
bool ReadVec3(const json& j, Vec3& out) {
    // On false, out may already hold the first one or two numbers, so callers must not use it.
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        const double d = j[i].get<double>();
        // The negated form also refuses NaN, for which the comparison is false. The test is made
        // on the double, before the cast: 1e39 is a fine double but beyond the float maximum of
        // about 3.4e38.
        if (!(std::abs(d) <= std::numeric_limits<float>::max())) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Counts go itself too, so the result is at least 1.
size_t CountObjects(const GameObject& go) {
    size_t n = 1;
    for (const Transform* ch : go.transform().children())
        n += CountObjects(ch->gameObject());
    return n;
}

std::string Child(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

}  // namespace

// One file being built: pass one makes the objects and components, pass two
// loads the field values and prefab overrides once everything exists.
class SceneLoader::Build {
public:
    Build(SceneLoader& loader, std::string display)
        : loader_(loader), engine_(Engine::Get()), display_(std::move(display)) {}

    GameObject* root = nullptr;  // set as soon as it exists, so a failure can free it
    std::string error;

    // The second pass runs only if the first built everything. Both read doc, and the pending
    // lists point into it, so doc must stay alive and unchanged until Run returns.
    bool Run(const json& doc) { return Node(doc, "", nullptr, "", 0) && Values(); }

private:
    struct PendingComponent {
        Component* component;
        // Points into the parsed document, which BuildFile holds for the whole run.
        const json* value;
        std::string pointer;
        std::string path;
    };
    // A prefab copy whose overrides wait for the second pass. Its own components are not in
    // components_, since the Build of the prefab's file handled them.
    struct PendingInstance {
        GameObject* object;
        const json* overrides;
        std::string pointer;
        std::string path;
    };

    // Gives, for example, "level.json: /children/0/tag (Stage1/Wall): expected a string". It
    // returns false so that a check can fail and return in one statement.
    bool Fail(const std::string& pointer, const std::string& path, const std::string& what) {
        error = display_ + ": " + (pointer.empty() ? "/" : pointer);
        if (!path.empty()) error += " (" + path + ")";
        error += ": " + what;
        return false;
    }

    // Keys are escaped because override keys may contain slashes: "A/B#C" becomes the single
    // segment "A~1B#C".
    std::string Key(const std::string& pointer, const std::string& key) {
        return pointer + "/" + SceneFile::PointerSegment(key);
    }

    GameObject* Made(GameObject* go, GameObject* parent) {
        // Only the top node has no parent. The other objects hang below it, so this one pointer is
        // enough for BuildFile to destroy a half-built tree.
        if (!parent) root = go;
        return go;
    }

    // Counts objects about to be made; false once the file has too many.
    bool Count(size_t n, const std::string& pointer, const std::string& path) {
        // Callers count before they create, so nothing over the limit is ever made: with 19600
        // objects so far, a prefab of 500 gives 20100 and fails before it is copied. Exactly 20000
        // is allowed.
        objects_ += n;
        if (objects_ <= kMaxObjects) return true;
        return Fail(pointer, path, fmt::format("more than {} objects in one file", kMaxObjects));
    }

    bool Layer(const json& j, const std::string& pointer, const std::string& path, int& out) {
        if (j.is_number_integer()) {
            // Compared wide: a huge number must not wrap into 0-31.
            const int64_t n = j.is_number_unsigned() && j.get<uint64_t>() > INT64_MAX
                                  ? INT64_MAX
                                  : j.get<int64_t>();
            // The message prints j and not n, because n may have been clamped and would show a
            // number the file does not contain.
            if (n < 0 || n >= kLayerCount)
                return Fail(pointer, path, fmt::format("layer {} is not in 0-31", j.dump()));
            out = static_cast<int>(n);
            return true;
        }
        if (!j.is_string()) return Fail(pointer, path, "expected a layer name or number");
        if (j.get_ref<const std::string&>().size() > kMaxNameBytes)
            return Fail(pointer, path, "layer name too long");
        const std::string name = j.get<std::string>();
        // Without a layerByName function the result is -1, so the range check below refuses every
        // name and only numbers work. The same check covers a function that returns something out
        // of range.
        out = loader_.config_.layerByName ? loader_.config_.layerByName(name) : -1;
        if (out < 0 || out >= kLayerCount)
            return Fail(pointer, path, "unknown layer \"" + name + "\"");
        return true;
    }

    // position, rotation (Euler degrees), scale and active, on an object or an override.
    bool Placement(GameObject& go, const std::string& key, const json& v,
                   const std::string& pointer, const std::string& path) {
        Transform& t = go.transform();
        if (key == "active") {
            if (!v.is_boolean()) return Fail(pointer, path, "expected true or false");
            go.SetActive(v.get<bool>());
            return true;
        }
        // Callers pass only the four keys named above. Any other key with a valid vector would get
        // through here and change nothing.
        Vec3 x;
        if (!ReadVec3(v, x)) return Fail(pointer, path, "expected [x, y, z] numbers");
        if (key == "position") t.SetLocalPosition(x);
        if (key == "rotation") t.SetLocalEulerAngles(x);
        if (key == "scale") t.SetLocalScale(x);
        return true;
    }

    // Checks the entry, makes the object, then sets its properties, adds its components and builds
    // its children, in that order. The parent is null only for the top node; components and fields
    // are described by pointer and path so that later errors can still say where they were.
    bool Node(const json& j, const std::string& pointer, GameObject* parent,
              const std::string& parentPath, int depth) {
        // Deeper trees are no scene anyone wrote, and would run the stack out.
        if (depth > kMaxDepth)
            return Fail(pointer, parentPath,
                        fmt::format("objects nested deeper than {}", kMaxDepth));
        if (!j.is_object()) return Fail(pointer, parentPath, "expected an object");
        // A prefab entry has its own set of keys and no child entries, so no depth is passed on.
        // How far prefabs nest is limited in PrefabTemplate.
        if (j.contains("prefab")) return Instance(j, pointer, parent, parentPath);
        auto name = j.find("name");
        if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
            return Fail(pointer, parentPath, "expected a \"name\"");
        if (name->get_ref<const std::string&>().size() > kMaxNameBytes)
            return Fail(Key(pointer, "name"), parentPath,
                        fmt::format("a name longer than {} bytes", kMaxNameBytes));
        if (!Count(1, pointer, parentPath)) return false;
        const std::string path = Child(parentPath, name->get<std::string>());
        // Unknown keys are refused before the object is made, which lets the loop below pass over
        // "name", "components" and "children" without an else branch.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!OneOf(it.key(), {"name", "active", "layer", "tag", "position", "rotation", "scale",
                                  "components", "children"}))
                return Fail(pointer, path, "unknown key \"" + it.key() + "\"");
        GameObject* go = Made(engine_.CreateDetached(name->get<std::string>(),
                                                     parent ? &parent->transform() : nullptr),
                              parent);

        // The json type iterates in sorted key order, so the order of keys in the file has no
        // effect, not even on which error is reported first.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            const std::string at = Key(pointer, key);
            if (OneOf(key, {"active", "position", "rotation", "scale"})) {
                if (!Placement(*go, key, v, at, path)) return false;
            } else if (key == "layer") {
                int layer = 0;
                if (!Layer(v, at, path, layer)) return false;
                go->SetLayer(layer);
            } else if (key == "tag") {
                if (!v.is_string()) return Fail(at, path, "expected a string");
                if (v.get_ref<const std::string&>().size() > kMaxNameBytes)
                    return Fail(at, path, fmt::format("a tag longer than {} bytes", kMaxNameBytes));
                go->SetTag(v.get<std::string>());
            }
        }
        if (auto comps = j.find("components"); comps != j.end()) {
            const std::string at = Key(pointer, "components");
            if (!comps->is_array()) return Fail(at, path, "expected a list of components");
            if (comps->size() > kMaxComponents)
                return Fail(at, path,
                            fmt::format("more than {} components on one object", kMaxComponents));
            for (size_t i = 0; i < comps->size(); ++i)
                if (!AddComponent((*comps)[i], fmt::format("{}/{}", at, i), *go, path))
                    return false;
        }
        if (auto kids = j.find("children"); kids != j.end()) {
            const std::string at = Key(pointer, "children");
            if (!kids->is_array()) return Fail(at, path, "expected a list of objects");
            // Siblings share the same depth; only a step down adds one. The top object has depth
            // 0, so depth 200 is still built and 201 fails.
            for (size_t i = 0; i < kids->size(); ++i)
                if (!Node((*kids)[i], fmt::format("{}/{}", at, i), go, path, depth + 1))
                    return false;
        }
        return true;
    }

    bool AddComponent(const json& j, const std::string& pointer, GameObject& go,
                      const std::string& path) {
        if (!j.is_object()) return Fail(pointer, path, "expected a component object");
        auto type = j.find("type");
        if (type == j.end() || !type->is_string())
            return Fail(pointer, path, "expected a component \"type\"");
        const std::string typeName = type->get<std::string>();
        const ComponentType* t = ComponentType::Find(typeName);
        if (!t) return Fail(pointer, path, "unknown component \"" + typeName + "\"");
        if (!t->create)
            return Fail(pointer, path, "component \"" + typeName + "\" cannot be created");
        Component* c = go.AddComponentOfType(*t);
        // Taken right after the component is added, so the path carries its index: the second
        // component of a type on this object is reported with "[1]". It needs root, which Made has
        // set by now.
        const std::string where = SceneFile::PathOf(*root, *c);
        // The flag is applied in this pass; Fields later skips the key as a header key.
        if (auto en = j.find("enabled"); en != j.end()) {
            if (!en->is_boolean())
                return Fail(Key(pointer, "enabled"), where, "expected true or false");
            c->SetEnabled(en->get<bool>());
        }
        // Values wait because a field may refer to an object or component that comes later in the
        // file. Unknown field names are therefore reported only after the whole tree has been
        // built.
        components_.push_back({c, &j, pointer, where});
        return true;
    }

    bool Instance(const json& j, const std::string& pointer, GameObject* parent,
                  const std::string& parentPath) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!OneOf(it.key(), {"prefab", "name", "overrides"}))
                return Fail(pointer, parentPath,
                            "unknown key \"" + it.key() + "\" in a prefab instance");
        const json& file = j["prefab"];
        if (!file.is_string())
            return Fail(Key(pointer, "prefab"), parentPath, "expected a file name");
        auto name = j.find("name");
        if (name != j.end() && (!name->is_string() || name->get<std::string>().empty()))
            return Fail(Key(pointer, "name"), parentPath, "expected a name");
        if (name != j.end() && name->get_ref<const std::string&>().size() > kMaxNameBytes)
            return Fail(Key(pointer, "name"), parentPath,
                        fmt::format("a name longer than {} bytes", kMaxNameBytes));

        std::string e;
        // This may build another file, with its own Build, root and object count. The template is
        // shared by all instances, so name, placement and overrides go on the copy and never on
        // tpl.
        GameObject* tpl = loader_.PrefabTemplate(file.get<std::string>(), e);
        if (!tpl) {
            // The instance has no object yet, so its path for the message is put together from the
            // entry's name, if it has one.
            std::string shown = name != j.end() ? name->get<std::string>() : std::string();
            return Fail(Key(pointer, "prefab"),
                        shown.empty() ? parentPath : Child(parentPath, shown), e);
        }
        if (!Count(CountObjects(*tpl), pointer, parentPath)) return false;
        GameObject* go = Made(
            engine_.InstantiateDetached(*tpl, parent ? &parent->transform() : nullptr), parent);
        // Set in both cases, so the name does not depend on what InstantiateDetached gives the
        // copy. Reference paths find objects by name and would miss it otherwise.
        go->SetName(name != j.end() ? name->get<std::string>() : tpl->name());
        const std::string path = Child(parentPath, go->name());
        if (auto ov = j.find("overrides"); ov != j.end()) {
            const std::string at = Key(pointer, "overrides");
            if (!ov->is_object()) return Fail(at, path, "expected an object of overrides");
            // Kept for the second pass because an override value may refer to objects that are not
            // built yet.
            instances_.push_back({go, &*ov, at, path});
        }
        return true;
    }

    // With skipHeader, values is a whole component entry, and its "type" and "enabled" are not
    // fields. Without it, each key is a field name, even "type". The nested call passes false, so
    // the recursion goes one level down and no further.
    bool Fields(Component& c, const json& values, const std::string& pointer,
                const std::string& where, bool skipHeader) {
        const std::vector<FieldDesc>& fields = *c.Type().fields;
        for (auto it = values.begin(); it != values.end(); ++it) {
            // Has to come before the header test below, which also matches "fields" and would skip
            // the nested values.
            if (skipHeader && it.key() == "fields") {
                const std::string at = Key(pointer, "fields");
                if (!it.value().is_object())
                    return Fail(at, where, "expected an object of field values");
                if (!Fields(c, it.value(), at, where, false)) return false;
                continue;
            }
            if (skipHeader && SceneFile::IsComponentHeaderKey(it.key())) continue;
            const FieldDesc* fd = FindField(fields, it.key());
            if (!fd) return Fail(pointer, where, "unknown field \"" + it.key() + "\"");
            std::string e;
            if (!LoadField(*fd, &c, it.value(), ctx_, e))
                return Fail(Key(pointer, it.key()), where, "field \"" + it.key() + "\": " + e);
        }
        return true;
    }

    // For "Wall/Door#Voxelizer[1]", the part before '#' is a path below the instance, without the
    // instance's own name, and the rest picks the component. "#Voxelizer" has an empty path and
    // means a component on the instance's top object.
    bool Override(PendingInstance& inst, const std::string& key, const json& v) {
        const std::string at = Key(inst.pointer, key);
        if (OneOf(key, {"active", "position", "rotation", "scale"}))
            return Placement(*inst.object, key, v, at, inst.path);
        auto hash = key.find('#');
        if (hash == std::string::npos)
            return Fail(at, inst.path,
                        "unknown override \"" + key +
                            "\" (expected position, rotation, scale, active or "
                            "\"Child/Path#Component\")");
        std::string e;
        GameObject* go = SceneFile::FindPath(*inst.object, key.substr(0, hash), e);
        // Whichever lookup failed has filled e, so one message serves both.
        Component* c = go ? SceneFile::FindComponent(*go, key.substr(hash + 1), e) : nullptr;
        if (!c) return Fail(at, inst.path, "override \"" + key + "\": " + e);
        if (!v.is_object()) return Fail(at, inst.path, "expected an object of field values");
        // No header keys here: "enabled" in an override means a field of that name, not the
        // component's flag.
        return Fields(*c, v, at, SceneFile::PathOf(*root, *c), false);
    }

    bool Values() {
        ctx_.file = display_;
        // References are looked up from this file's root, so a prefab's values can only name
        // objects inside the prefab. The lambda holds this, which works because ctx_ is a member
        // and is used only while the Build exists.
        ctx_.resolve = [this](const std::string& ref, std::string& e) -> Object* {
            return SceneFile::Resolve(*root, ref, e);
        };
        for (auto& p : components_)
            if (!Fields(*p.component, *p.value, p.pointer, p.path, true)) return false;
        for (auto& inst : instances_)
            for (auto it = inst.overrides->begin(); it != inst.overrides->end(); ++it)
                if (!Override(inst, it.key(), it.value())) return false;
        return true;
    }

    SceneLoader& loader_;
    Engine& engine_;
    std::string display_;
    LoadContext ctx_;
    std::vector<PendingComponent> components_;
    std::vector<PendingInstance> instances_;
    // Starts at zero for each file, because a prefab's file gets a Build of its own; its objects
    // are added here once for each copy.
    size_t objects_ = 0;
};

SceneLoader::SceneLoader(SceneLoaderConfig config) : config_(std::move(config)) {}

SceneLoader::~SceneLoader() {
    ClearPrefabs();
}

void SceneLoader::ClearPrefabs() {
    // The loader may outlive the engine. The templates are then no longer there to destroy, and
    // only the entries are dropped.
    if (Engine::Exists())
        for (auto& [path, tpl] : prefabs_)
            if (GameObject* go = tpl.Get()) Engine::Get().DestroyImmediate(go);
    prefabs_.clear();
}

std::string SceneLoader::DisplayName(const std::string& path) const {
    return config_.assetRoot.empty() ? path : config_.assetRoot + "/" + path;
}

SceneLoadResult SceneLoader::BuildFile(const std::string& text, const std::string& path,
                                       Transform* parent, bool intoWorld) {
    const std::string display = DisplayName(path);
    SceneFileResult parsed = SceneFile::Parse(text, display);
    if (!parsed) return {nullptr, parsed.error};
    Build build(*this, display);
    if (!build.Run(parsed.document)) {
        // The root is still null if the top entry failed before its object was made, for example
        // for want of a name.
        if (build.root) Engine::Get().DestroyImmediate(build.root);
        return {nullptr, build.error};
    }
    // Attached last, so the world never holds a scene with missing values. Templates skip this
    // step and stay detached.
    if (intoWorld) Engine::Get().Attach(build.root, parent);
    return {build.root, {}};
}

// Reads no file: path only names the text in messages and in the load context, so it is not
// checked as Load checks it.
SceneLoadResult SceneLoader::LoadText(const std::string& text, const std::string& path,
                                      Transform* parent) {
    return BuildFile(text, path, parent, true);
}

SceneLoadResult SceneLoader::Load(const std::string& path, Transform* parent) {
    if (!SceneFile::IsSafeAssetPath(path))
        return {nullptr, "bad scene path \"" + path +
                             "\" (expected a relative path inside the asset folder)"};
    std::string text;
    const std::string display = DisplayName(path);
    // A readFile function gets the name with the asset root in front, the same one that would be
    // opened on disk.
    bool read =
        config_.readFile ? config_.readFile(display, text) : SceneFile::ReadText(display, text);
    if (!read) return {nullptr, display + ": cannot read the file"};
    return BuildFile(text, path, parent, true);
}

// Returns the cached template or builds it from its file. On success error is left untouched, so
// callers start with an empty string.
GameObject* SceneLoader::PrefabTemplate(const std::string& path, std::string& error) {
    if (!SceneFile::IsSafeAssetPath(path)) {
        error =
            "bad prefab path \"" + path + "\" (expected a relative path inside the asset folder)";
        return nullptr;
    }
    if (auto it = prefabs_.find(path); it != prefabs_.end()) {
        if (GameObject* tpl = it->second.Get()) return tpl;
        prefabs_.erase(it);  // freed with an earlier engine
    }
    // Files in progress are not in prefabs_ yet, so a cycle gets past the cache and is caught
    // here. If a.json uses b.json and b.json uses a.json, loading_ holds both and the message
    // reads "cyclic prefab a.json -> b.json -> a.json".
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
        error = "cyclic prefab";
        for (auto& p : loading_)
            error += (p == loading_.front() ? " " : " -> ") + p;
        error += " -> " + path;
        return nullptr;
    }
    std::string text;
    const std::string display = DisplayName(path);
    bool read =
        config_.readFile ? config_.readFile(display, text) : SceneFile::ReadText(display, text);
    if (!read) {
        error = "bad prefab path \"" + path + "\": cannot read " + display;
        return nullptr;
    }
    // With 16 files already in progress, the seventeenth is refused.
    if (loading_.size() >= kMaxPrefabNesting) {
        error = fmt::format("prefabs nested deeper than {}", kMaxPrefabNesting);
        return nullptr;
    }
    // The path must be on the stack while BuildFile runs, because nested prefabs come back into
    // this method from there. It is taken off before the result is looked at, so a failure leaves
    // no stale entry.
    loading_.push_back(path);
    SceneLoadResult r = BuildFile(text, path, nullptr, false);
    loading_.pop_back();
    if (!r) {
        error = "prefab \"" + path + "\": " + r.error;
        return nullptr;
    }
    // Only a finished template is stored; after a failure the next request reads the file again.
    prefabs_[path] = Ref<GameObject>(r.root);
    return r.root;
}

// Hands out the shared template itself, not a copy, so a change made to it shows up in later
// instances.
SceneLoadResult SceneLoader::Prefab(const std::string& path) {
    std::string e;
    GameObject* tpl = PrefabTemplate(path, e);
    return {tpl, e};
}

SceneLoadResult SceneLoader::ReloadPrefab(
    const std::string& path, const std::function<std::string(GameObject& root)>& check) {
    // Taking the entry out makes PrefabTemplate read the file again, while the old template stays
    // alive to fall back on. Prefabs this one uses still come from the cache, and templates built
    // earlier with it keep their copies.
    Ref<GameObject> kept;
    if (auto it = prefabs_.find(path); it != prefabs_.end()) {
        kept = it->second;
        prefabs_.erase(it);
    }
    std::string e;
    GameObject* tpl = PrefabTemplate(path, e);
    if (tpl && check) {
        // An empty string accepts the new template; any other text rejects it and becomes the
        // error.
        e = check(*tpl);
        if (!e.empty()) {
            Engine::Get().DestroyImmediate(tpl);
            tpl = nullptr;
        }
    }
    if (!tpl) {
        // If the check rejected it, PrefabTemplate had already stored the new template, and that
        // entry has to go. The old one is put back only if it is still alive, so a failed reload
        // leaves the former prefab in use.
        prefabs_.erase(path);
        if (kept.Get()) prefabs_[path] = kept;
        return {nullptr, e};
    }
    // Destroyed only now that the new template has been accepted.
    if (GameObject* old = kept.Get()) Engine::Get().DestroyImmediate(old);
    return {tpl, {}};
}

SceneLoadResult SceneLoader::Instantiate(const std::string& prefabPath, Transform* parent) {
    std::string e;
    GameObject* tpl = PrefabTemplate(prefabPath, e);
    if (!tpl) return {nullptr, e};
    GameObject* go = Engine::Get().Instantiate(*tpl, parent);
    // Gives the copy the template's name, as a prefab entry without a name does in Instance.
    go->SetName(tpl->name());
    return {go, {}};
}

void SceneLoader::RegisterScene(Engine& engine, const std::string& sceneName,
                                const std::string& path) {
    // The callback keeps this and its own copy of path, so the loader must live for as long as the
    // engine may call it. The file is read when the callback runs, not on registration, and a
    // failure is logged because the callback returns nothing.
    engine.RegisterScene(sceneName, [this, path] {
        if (SceneLoadResult r = Load(path); !r) Log::Error(r.error);
    });
}

}  // namespace platform
