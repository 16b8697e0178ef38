/*
 * Parses scene text into JSON, writes object trees back out as JSON, and translates between live
 * objects and the reference strings that name them. Save walks the tree with a Writer, which turns
 * references into "@" paths through PathOf and checks each path by running it back through
 * Resolve. Resolve cuts a reference into an object path for FindPath and a component part for
 * FindComponent. The path grammar is therefore spread over PathOf and these three lookups, and a
 * change to it has to reach all of them.
 */
#include "platform/scene/SceneFile.h"

#include <fmt/format.h>

#include <vector>

#include "platform/core/Files.h"

namespace platform {
using nlohmann::json;

namespace {

// Keeps empty pieces so that callers can reject them: "a//b" gives "a", "" and "b", and an empty
// string gives one empty piece. The views point into the characters behind s and must not outlive
// them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        out.push_back(
            s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return out;
}

json Numbers(const float* v, int n) {
    json a = json::array();
    for (int i = 0; i < n; ++i)
        a.push_back(v[i]);
    return a;
}

bool InTree(const GameObject& root, const GameObject& go) {
    return go.transform().IsChildOf(&root.transform());
}

// Writes values of field types, references as paths inside the saved tree.
class Writer {
public:
    explicit Writer(const GameObject& root) : root_(root) {}
    // Set by Fail; it has a meaning only after Node has returned false.
    std::string error;

    // Fills out for go and, by recursion, for everything below it. The first field that cannot be
    // written ends the whole walk and leaves out half filled, which is why Save drops the document
    // on failure.
    bool Node(const GameObject& go, json& out) {
        const Transform& t = go.transform();
        Vec3 euler = t.localEulerAngles();
        out = json::object();
        out["name"] = go.name();
        out["active"] = go.activeSelf();
        out["layer"] = go.layer();
        if (!go.tag().empty()) out["tag"] = go.tag();
        out["position"] = Numbers(&t.localPosition()[0], 3);
        out["rotation"] = Numbers(&euler[0], 3);
        out["scale"] = Numbers(&t.localScale()[0], 3);
        json comps = json::array();
        for (auto& c : go.components()) {
            // PathOf and FindComponent skip dying components as well, so an index such as "[1]" in
            // a saved path counts the same components as the list written here.
            if (c->IsDestroying()) continue;
            const ComponentType& type = c->Type();
            // Has to be set before the fields are written, because Fail puts it in front of its
            // message.
            where_ = SceneFile::PathOf(root_, *c);
            json jc = json::object();
            // The short name is written only if looking it up leads back to this very type;
            // otherwise the full name is needed to tell the types apart.
            jc["type"] = ComponentType::Find(type.name) == &type ? type.name : type.fullName;
            jc["enabled"] = c->enabled();
            for (auto& fd : *type.fields) {
                json v;
                if (!Value(*fd.type, fd.address(c.get()), v, fd.name)) return false;
                // Written directly, a field called "enabled" would replace the component's own
                // flag stored a few lines above.
                if (SceneFile::IsComponentHeaderKey(fd.name))
                    jc["fields"][fd.name] = std::move(v);
                else
                    jc[fd.name] = std::move(v);
            }
            comps.push_back(std::move(jc));
        }
        if (!comps.empty()) out["components"] = std::move(comps);
        json kids = json::array();
        for (Transform* ch : t.children()) {
            if (ch->gameObject().IsDestroying()) continue;
            json k;
            if (!Node(ch->gameObject(), k)) return false;
            kids.push_back(std::move(k));
        }
        if (!kids.empty()) out["children"] = std::move(kids);
        return true;
    }

private:
    bool Fail(const std::string& field, const std::string& what) {
        error = fmt::format("{}: field \"{}\": {}", where_, field, what);
        return false;
    }

    // An id that no longer resolves is written as null and counts as success; only a live target
    // that cannot be named from inside the saved tree is a failure.
    bool Reference(ObjectId id, json& out, const std::string& field) {
        Object* o = Object::Resolve(id);
        if (!o) {
            out = nullptr;
            return true;
        }
        std::string path;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            if (!InTree(root_, *go))
                return Fail(field, "refers to \"" + go->name() + "\" outside the saved tree");
            path = "@" + SceneFile::PathOf(root_, *go);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            if (!InTree(root_, c->gameObject()))
                return Fail(field, "refers to a component of \"" + c->gameObject().name() +
                                       "\" outside the saved tree");
            path = "@" + SceneFile::PathOf(root_, *c);
        } else {
            return Fail(field, "refers to something that is not in a scene");
        }
        std::string e;
        // Looks the new path up as a reader would. Two siblings called "Wall" both get
        // "@Stage1/Wall", which Resolve refuses as ambiguous, so the save fails here and not at
        // the next load. The const_cast is there because Resolve takes and returns non-const
        // objects; the lookup itself only reads the tree.
        if (SceneFile::Resolve(const_cast<GameObject&>(root_), path, e) != o)
            return Fail(field, "the path " + path + " does not name its target uniquely");
        out = path;
        return true;
    }

    // Recurses through lists and records down to plain values. The field name is handed on
    // unchanged, so an error deep inside a record still names the component's own field.
    bool Value(const TypeDesc& type, void* v, json& out, const std::string& field) {
        switch (type.kind) {
            case FieldKind::Ref:
                return Reference(*type.refId(v), out, field);
            case FieldKind::List: {
                out = json::array();
                size_t n = type.listSize(v);
                for (size_t i = 0; i < n; ++i) {
                    json e;
                    if (!Value(*type.element, type.listAt(v, i), e, field)) return false;
                    out.push_back(std::move(e));
                }
                return true;
            }
            case FieldKind::Record: {
                // A hook is described as a record too, so this test has to come before the general
                // record loop. It compares addresses and thus needs DescribeType to return the
                // same descriptor object each time.
                if (&type == &DescribeType<EventHook>())
                    return Hook(*static_cast<EventHook*>(v), out, field);
                out = json::object();
                for (auto& fd : type.fields()) {
                    json e;
                    if (!Value(*fd.type, fd.address(v), e, field)) return false;
                    out[fd.name] = std::move(e);
                }
                return true;
            }
            default:
                type.toJson(type, v, out);
                return true;
        }
    }

    bool Hook(const EventHook& hook, json& out, const std::string& field) {
        out = json::array();
        for (auto& call : hook.calls) {
            json target;
            if (!Reference(call.target.Id(), target, field)) return false;
            if (target.is_null()) continue;  // its target is gone: the call does nothing
            // A list made only of pairs that start with a string becomes a JSON object here, not
            // an array.
            json c = {{"target", std::move(target)}, {"method", call.method}};
            std::visit(
                [&](auto& a) {
                    // A call that holds monostate has no argument, and its entry gets no "arg"
                    // key.
                    if constexpr (!std::is_same_v<std::decay_t<decltype(a)>, std::monostate>)
                        c["arg"] = a;
                },
                call.argument);
            out.push_back(std::move(c));
        }
        return true;
    }

    // Held by reference, so the tree has to outlive the Writer.
    const GameObject& root_;
    std::string where_;
};

}  // namespace

bool SceneFile::ReadText(const std::string& path, std::string& text) {
    return ReadTextFile(path, text);
}

SceneFileResult SceneFile::Parse(const std::string& text, const std::string& displayName) {
    SceneFileResult r;
    // Exactly 4194304 bytes still pass; one byte more is refused.
    if (text.size() > kMaxFileBytes) {
        r.error = fmt::format("{}: {} bytes, larger than the {} a scene file may have", displayName,
                              text.size(), kMaxFileBytes);
        return r;
    }
    if (std::string why; !ParseJson(text, r.document, why)) {
        r.error = displayName + ": " + why;
        return r;
    }
    // The parsed value stays in the document on this failure, so callers must go by the error.
    if (!r.document.is_object()) r.error = displayName + ": expected an object at the top";
    return r;
}

bool SceneFile::IsSafeAssetPath(std::string_view path) {
    // A zero byte is refused because a C string call would end the name there and open a different
    // file from the one checked.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    // Only whole segments are compared, so "..a" passes, while "a/" fails because it splits into
    // "a" and an empty segment.
    for (std::string_view seg : Split(path, '/'))
        if (seg.empty() || seg == "." || seg == "..") return false;
    return true;
}

GameObject* SceneFile::FindPath(GameObject& base, std::string_view path, std::string& error) {
    // Needed before the loop: Split would turn the empty path into one empty segment, which is an
    // error below.
    if (path.empty()) return &base;
    GameObject* cur = &base;
    std::string where = base.name();
    for (std::string_view seg : Split(path, '/')) {
        if (seg.empty()) {
            error = "empty name in the path";
            return nullptr;
        }
        GameObject* next = nullptr;
        for (Transform* ch : cur->transform().children()) {
            GameObject& g = ch->gameObject();
            if (g.IsDestroying() || g.name() != seg) continue;
            // The scan goes on after a match so that a second child of the same name is noticed
            // instead of the first one winning silently.
            if (next) {
                error = fmt::format("more than one \"{}\" under {}", seg, where);
                return nullptr;
            }
            next = &g;
        }
        if (!next) {
            error = fmt::format("no \"{}\" under {}", seg, where);
            return nullptr;
        }
        cur = next;
        where += "/";
        where += seg;
    }
    return cur;
}

Component* SceneFile::FindComponent(GameObject& go, std::string_view typeAndIndex,
                                    std::string& error) {
    std::string_view typeName = typeAndIndex;
    size_t index = 0;
    if (auto open = typeAndIndex.find('['); open != std::string_view::npos) {
        typeName = typeAndIndex.substr(0, open);
        // The closing bracket stays in num: "Voxelizer[12]" leaves "12]", size 3, whose first
        // non-digit is at position 2, the last one. "Voxelizer[]" leaves only "]" and fails on
        // size.
        std::string_view num = typeAndIndex.substr(open + 1);
        // At most six digits: no component list is that long, and no overflow.
        if (num.size() < 2 || num.size() > 7 || num.back() != ']' ||
            num.find_first_not_of("0123456789") != num.size() - 1) {
            error = fmt::format("bad component index in \"{}\"", typeAndIndex);
            return nullptr;
        }
        for (char ch : num.substr(0, num.size() - 1))
            index = index * 10 + (ch - '0');
    }
    const ComponentType* type = ComponentType::Find(std::string(typeName));
    if (!type) {
        error = fmt::format("unknown component \"{}\"", typeName);
        return nullptr;
    }
    size_t seen = 0;
    for (auto& c : go.components()) {
        // Types are compared by descriptor address, so only components of exactly this type count.
        // If the loop runs out, seen holds their total for the message.
        if (c->IsDestroying() || &c->Type() != type) continue;
        if (seen++ == index) return c.get();
    }
    error = seen == 0 ? fmt::format("{} has no {}", go.name(), typeName)
                      : fmt::format("{} has only {} {}", go.name(), seen, typeName);
    return nullptr;
}

// Traced for "@Stage1/Wall#Voxelizer[1]": comp is "Voxelizer[1]", body is "Stage1/Wall", first is
// "Stage1" and rest is "Wall". FindPath then starts below the root with rest, and an empty rest
// means the root itself.
Object* SceneFile::Resolve(GameObject& root, std::string_view ref, std::string& error) {
    auto fail = [&](const std::string& what) -> Object* {
        error = fmt::format("dangling reference \"{}\": {}", ref, what);
        return nullptr;
    };
    if (ref.size() < 2 || ref.front() != '@') {
        error = fmt::format("bad reference \"{}\": expected \"@path\" or \"@path#Component\"", ref);
        return nullptr;
    }
    std::string_view body = ref.substr(1);
    std::string_view comp;
    // Tells "@./Wall" from "@./Wall#": the second goes on to FindComponent with an empty name and
    // does not pass as the object.
    bool hasComp = false;
    if (auto hash = body.find('#'); hash != std::string_view::npos) {
        comp = body.substr(hash + 1);
        body = body.substr(0, hash);
        hasComp = true;
    }
    if (body.empty()) return fail("no object path before '#'");
    std::string_view first = body.substr(0, body.find('/'));
    std::string_view rest = body.find('/') == std::string_view::npos
                                ? std::string_view()
                                : body.substr(body.find('/') + 1);
    if (first != "." && first != root.name())
        return fail(fmt::format("paths start at the top object \"{}\" (or \".\")", root.name()));
    // "@Stage1/" also has an empty rest, which FindPath would take for the root, so the trailing
    // slash has to be caught here.
    if (body.find('/') != std::string_view::npos && rest.empty())
        return fail("empty name in the path");
    std::string e;
    GameObject* go = FindPath(root, rest, e);
    if (!go) return fail(e);
    if (!hasComp) return go;
    Component* c = FindComponent(*go, comp, e);
    if (!c) return fail(e);
    return c;
}

// Climbs from go to root and joins the names in reverse. If go is not below root, the climb ends
// at the top of its own hierarchy, so callers who need a path inside the tree check that first.
std::string SceneFile::PathOf(const GameObject& root, const GameObject& go) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        if (&t->gameObject() == &root) break;
    }
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name();
    }
    return out;
}

std::string SceneFile::PathOf(const GameObject& root, const Component& c) {
    const ComponentType& type = c.Type();
    // Counts the live components of the same type in front of c: the second Voxelizer gets "[1]",
    // the first gets no suffix.
    size_t index = 0;
    for (auto& other : c.gameObject().components()) {
        if (other.get() == &c) break;
        if (!other->IsDestroying() && &other->Type() == &type) ++index;
    }
    std::string name = ComponentType::Find(type.name) == &type ? type.name : type.fullName;
    std::string out = PathOf(root, c.gameObject()) + "#" + name;
    if (index > 0) out += fmt::format("[{}]", index);
    return out;
}

// Works character by character, so the "~" of an inserted escape is not escaped again: "a/b~c"
// becomes "a~1b~0c".
std::string SceneFile::PointerSegment(std::string_view key) {
    std::string out;
    for (char ch : key) {
        if (ch == '~')
            out += "~0";
        else if (ch == '/')
            out += "~1";
        else
            out += ch;
    }
    return out;
}

SceneSaveResult SceneFile::Save(const GameObject& root) {
    SceneSaveResult r;
    Writer w(root);
    if (!w.Node(root, r.document)) {
        r.error = w.error;
        r.document = nullptr;
    }
    return r;
}

}  // namespace platform
