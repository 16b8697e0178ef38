/*
 * Moves values between memory and JSON, guided by type descriptors instead of code per class. The
 * Fill functions and MakeScalar put a pair of JSON callbacks into a TypeDesc, and LoadFields and
 * SaveFields run them over the field list of an owner. Lists and records call back into the same
 * machinery for their parts, so nesting needs no special case. Loading returns false with a
 * message that grows a prefix at each level on the way out, while range limits are applied by
 * LoadField after a value has been read. VisitRefs and CopyFields walk the same descriptors
 * without JSON.
 */
#include "platform/core/Reflection.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {
using nlohmann::json;

namespace {

// A number from a file as a float: false when it is not one or lies beyond
// what a float holds (it would become infinite).
bool FloatOf(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Written as a negated <= so that a NaN, which fails every comparison, is refused too.
    if (!(std::abs(d) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

// A whole number from a file in the range of T; false when it is not one or
// lies outside (it would wrap).
template <class T>
bool WholeOf(const json& j, T& out) {
    // The parser stores non-negative literals as unsigned, so they are compared as uint64_t first;
    // read as int64_t, a huge one would turn negative. For an int, 4294967296 exceeds 2147483647
    // and is refused here, while -1 takes the signed path below.
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(u);
        return true;
    }
    if (!j.is_number_integer()) return false;
    const auto i = j.get<int64_t>();
    if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max()) return false;
    out = static_cast<T>(i);
    return true;
}

std::string WholeError(const json& j, const char* type) {
    if (!j.is_number_integer()) return "expected an integer";
    return fmt::format("{} is out of the range of {}", j.dump(), type);
}

// Reads exactly n numbers into out, which must have room for them. Elements are stored as they are
// read, so with [1, "a", 3] out[0] is already 1 when it returns false.
bool Floats(const json& j, float* out, size_t n, std::string& error, const char* what) {
    if (j.is_array() && j.size() == n) {
        for (size_t i = 0; i < n; ++i) {
            // FloatOf would refuse a non-number as well; testing first keeps the wrong kind and
            // the wrong size as separate messages.
            if (!j[i].is_number()) {
                error = fmt::format("expected {} numbers for {}", n, what);
                return false;
            }
            if (!FloatOf(j[i], out[i])) {
                error = fmt::format("[{}]: {} is out of the range of a float", i, j[i].dump());
                return false;
            }
        }
        return true;
    }
    error = fmt::format("expected an array of {} numbers for {}", n, what);
    return false;
}

json Arr(const float* v, size_t n) {
    json a = json::array();
    for (size_t i = 0; i < n; ++i)
        a.push_back(v[i]);
    return a;
}

// One reader for all the built-in kinds. It casts v by t.kind alone, so v must point to exactly
// the C++ type that the kind stands for. The comma in the returns sets the message and yields
// false in one statement.
bool ScalarFrom(const TypeDesc& t, void* v, const json& j, LoadContext&, std::string& error) {
    switch (t.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) return error = "expected true or false", false;
            *static_cast<bool*>(v) = j.get<bool>();
            return true;
        case FieldKind::Int:
            if (!WholeOf(j, *static_cast<int*>(v))) return error = WholeError(j, "int"), false;
            return true;
        case FieldKind::Int64:
            if (!WholeOf(j, *static_cast<long long*>(v)))
                return error = WholeError(j, "int64"), false;
            return true;
        case FieldKind::Float:
            if (!j.is_number()) return error = "expected a number", false;
            if (!FloatOf(j, *static_cast<float*>(v)))
                return error = j.dump() + " is out of the range of a float", false;
            return true;
        case FieldKind::String:
            if (!j.is_string()) return error = "expected a string", false;
            *static_cast<std::string*>(v) = j.get<std::string>();
            return true;
        case FieldKind::Vec2:
            return Floats(j, &(*static_cast<Vec2*>(v))[0], 2, error, "Vec2");
        case FieldKind::Vec3:
            return Floats(j, &(*static_cast<Vec3*>(v))[0], 3, error, "Vec3");
        case FieldKind::Vec4:
            return Floats(j, &(*static_cast<Vec4*>(v))[0], 4, error, "Vec4");
        case FieldKind::Quat: {
            // Quaternions are written as Euler angles in degrees.
            Vec3 e;
            // Goes through a local vector, so the rotation keeps its old value when the angles are
            // refused.
            if (!Floats(j, &e[0], 3, error, "rotation (Euler degrees)")) return false;
            *static_cast<Quat*>(v) = EulerToQuat(e);
            return true;
        }
        case FieldKind::Color: {
            auto* c = static_cast<Color*>(v);
            if (j.is_string()) {
                // "#rrggbb" or "#rrggbbaa"
                std::string s = j.get<std::string>();
                // Alpha starts opaque because the seven-character form has no digits for it:
                // "#ff8000" reads 255, 128, 0 and becomes (1, 0.502, 0, 1).
                unsigned int r = 0, g = 0, b = 0, a = 255;
                // Stays 0 for a string of another length, as neither scan runs, and the count test
                // below then refuses it.
                int n = 0;
                if (s.size() == 7) n = sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b);
                if (s.size() == 9) n = sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a);
                if (n < 3) return error = "expected a colour \"#rrggbb[aa]\"", false;
                *c = Color(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
                return true;
            }
            float f[4] = {1, 1, 1, 1};
            // Three numbers leave alpha at the 1 set above. Other lengths go to the four-number
            // read, whose message therefore asks for four.
            if (j.is_array() && j.size() == 3) {
                if (!Floats(j, f, 3, error, "Color")) return false;
            } else if (!Floats(j, f, 4, error, "Color")) {
                return false;
            }
            *c = Color(f[0], f[1], f[2], f[3]);
            return true;
        }
        case FieldKind::Bounds: {
            auto* b = static_cast<Bounds*>(v);
            // Both keys must be known to exist before the lookups below, since operator[] on a
            // const json must not be given a missing key. Further keys in the object are ignored.
            if (!j.is_object() || !j.contains("center") || !j.contains("extents"))
                return error = "expected {\"center\": [x,y,z], \"extents\": [x,y,z]}", false;
            return Floats(j["center"], &b->center[0], 3, error, "center") &&
                   Floats(j["extents"], &b->extents[0], 3, error, "extents");
        }
        case FieldKind::Rect: {
            float f[4];
            if (!Floats(j, f, 4, error, "Rect [x, y, width, height]")) return false;
            *static_cast<Rect*>(v) = Rect{f[0], f[1], f[2], f[3]};
            return true;
        }
        case FieldKind::GridPos: {
            // Checks the kinds before the ranges, so [1.5, 2] is reported as not being integers
            // and not as out of range.
            if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() ||
                !j[1].is_number_integer())
                return error = "expected [x, y] integers", false;
            // Filled aside and assigned whole, so a bad y does not leave a new x beside an old y.
            GridPos p;
            if (!WholeOf(j[0], p.x) || !WholeOf(j[1], p.y))
                return error = "[x, y]: " + j.dump() + " is out of the range of int", false;
            *static_cast<GridPos*>(v) = p;
            return true;
        }
        // Lists, records, references, enumerations and assets have readers of their own, filled in
        // below.
        default:
            error = "unsupported field type " + t.name;
            return false;
    }
}

// The counterpart of ScalarFrom, with the same casts by kind. It writes one form per kind even
// where the reader takes several: a colour read from "#rrggbb" is saved as four floats.
void ScalarTo(const TypeDesc& t, const void* v, json& j) {
    switch (t.kind) {
        case FieldKind::Bool:
            j = *static_cast<const bool*>(v);
            break;
        case FieldKind::Int:
            j = *static_cast<const int*>(v);
            break;
        case FieldKind::Int64:
            j = *static_cast<const long long*>(v);
            break;
        case FieldKind::Float:
            j = *static_cast<const float*>(v);
            break;
        case FieldKind::String:
            j = *static_cast<const std::string*>(v);
            break;
        case FieldKind::Vec2:
            j = Arr(&(*static_cast<const Vec2*>(v))[0], 2);
            break;
        case FieldKind::Vec3:
            j = Arr(&(*static_cast<const Vec3*>(v))[0], 3);
            break;
        case FieldKind::Vec4:
            j = Arr(&(*static_cast<const Vec4*>(v))[0], 4);
            break;
        case FieldKind::Quat: {
            // QuatToEuler wraps its angles into [0, 360), so a turn of -90 about y is saved as
            // about 270. The rotation is the same though the numbers differ from those loaded.
            Vec3 e = QuatToEuler(*static_cast<const Quat*>(v));
            j = Arr(&e[0], 3);
            break;
        }
        case FieldKind::Color: {
            auto* c = static_cast<const Color*>(v);
            float f[4] = {c->r, c->g, c->b, c->a};
            j = Arr(f, 4);
            break;
        }
        case FieldKind::Bounds: {
            auto* b = static_cast<const Bounds*>(v);
            j = json{{"center", Arr(&b->center[0], 3)}, {"extents", Arr(&b->extents[0], 3)}};
            break;
        }
        case FieldKind::Rect: {
            auto* r = static_cast<const Rect*>(v);
            float f[4] = {r->x, r->y, r->width, r->height};
            j = Arr(f, 4);
            break;
        }
        case FieldKind::GridPos: {
            auto* p = static_cast<const GridPos*>(v);
            j = json::array({p->x, p->y});
            break;
        }
        default:
            j = nullptr;
    }
}

}  // namespace

namespace detail {

// Fills only the kind, the name and the JSON callbacks. The copy callback that CopyFields uses is
// not set here and has to come from the caller.
TypeDesc MakeScalar(FieldKind kind, const char* name) {
    TypeDesc d;
    d.kind = kind;
    d.name = name;
    d.fromJson = &ScalarFrom;
    d.toJson = &ScalarTo;
    return d;
}

// Accepts a listed name or an integer and saves the name where there is one. The callbacks capture
// nothing and take the value table from the descriptor passed at the call, so the table may be
// filled in after this runs.
void FillEnumJson(TypeDesc& d) {
    d.fromJson = [](const TypeDesc& t, void* v, const json& j, LoadContext&, std::string& error) {
        if (j.is_number_integer()) {
            int i = 0;
            // With an empty table, a number that fits an int is accepted; otherwise it must equal
            // a listed value. With values 0, 1 and 2, the number 5 matches nothing and is refused.
            bool known = WholeOf(j, i) && t.enumValues.empty();
            // When the number does not fit, i is still 0, and without this guard it would pass as
            // an entry whose value is 0.
            if (WholeOf(j, i))
                for (auto& [n, k] : t.enumValues)
                    known = known || k == i;
            if (!known) return error = j.dump() + " is not a value of " + t.name, false;
            t.enumSet(v, i);
            return true;
        }
        if (j.is_string()) {
            for (auto& [n, i] : t.enumValues)
                if (n == j.get<std::string>()) {
                    t.enumSet(v, i);
                    return true;
                }
            error = "unknown value \"" + j.get<std::string>() + "\"";
            return false;
        }
        error = "expected an enumeration name or number";
        return false;
    };
    d.toJson = [](const TypeDesc& t, const void* v, json& j) {
        int i = t.enumGet(v);
        // The first match wins, so when two names share a value the earlier one is saved.
        for (auto& [n, k] : t.enumValues)
            if (k == i) {
                j = n;
                return;
            }
        j = i;
    };
}

// Loads a handle by turning a string into a live object through ctx.resolve and keeping only its
// id. Null empties the handle.
void FillRefJson(TypeDesc& d) {
    d.fromJson = [](const TypeDesc& t, void* v, const json& j, LoadContext& ctx,
                    std::string& error) {
        ObjectId* id = t.refId(v);
        if (j.is_null()) {
            *id = {};
            return true;
        }
        if (!j.is_string()) return error = "expected a reference \"@path\" or null", false;
        // The context may come without a resolver; null references still load then, since they
        // returned above.
        if (!ctx.resolve) return error = "references cannot be resolved here", false;
        std::string e;
        Object* o = ctx.resolve(j.get<std::string>(), e);
        if (!o) {
            error = e.empty() ? "dangling reference " + j.get<std::string>() : e;
            return false;
        }
        // Has to come before the id is stored: Ref::Get uses an unchecked static_cast, so an id of
        // the wrong type would later be used as a T.
        if (!t.refAccepts(o)) {
            error = "reference " + j.get<std::string>() + " has the wrong type";
            return false;
        }
        *id = o->Id();
        return true;
    };
    d.toJson = [](const TypeDesc& t, const void* v, json& j) {
        // The accessor takes a non-const pointer; the id is only read here. Index 7 with
        // generation 2 is written as "#7:2", and generation 0 as null.
        ObjectId* id = t.refId(const_cast<void*>(v));
        j = *id ? json(fmt::format("#{}:{}", id->index, id->generation)) : json(nullptr);
    };
}

// Handles a list of whatever t.element describes by calling that descriptor's own callbacks, so
// lists of lists or of records work by recursion.
void FillListJson(TypeDesc& d) {
    d.fromJson = [](const TypeDesc& t, void* v, const json& j, LoadContext& ctx,
                    std::string& error) {
        if (!j.is_array()) return error = "expected a list", false;
        // The list takes the length of the JSON array first, so that listAt has a place for each
        // element below. If an element then fails, the list keeps this length and the elements
        // already read.
        t.listResize(v, j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string e;
            if (!t.element->fromJson(*t.element, t.listAt(v, i), j[i], ctx, e)) {
                // Nested lists put their indices in front one by one: a bad number at the start of
                // the third inner list reads "[2]: [0]: expected a number".
                error = fmt::format("[{}]: {}", i, e);
                return false;
            }
        }
        return true;
    };
    d.toJson = [](const TypeDesc& t, const void* v, json& j) {
        j = json::array();
        size_t n = t.listSize(v);
        for (size_t i = 0; i < n; ++i) {
            json e;
            t.element->toJson(*t.element, t.listAt(const_cast<void*>(v), i), e);
            j.push_back(std::move(e));
        }
    };
}

// A record is an object whose fields go through LoadFields and SaveFields, the same path as the
// top-level owner. The field list is fetched with t.fields() at each use and not when the
// descriptor is filled.
void FillRecordJson(TypeDesc& d) {
    d.fromJson = [](const TypeDesc& t, void* v, const json& j, LoadContext& ctx,
                    std::string& error) {
        // LoadFields relies on this check, because it.key() is valid only when iterating an
        // object.
        if (!j.is_object()) return error = "expected an object", false;
        return LoadFields(t.fields(), v, j, ctx, error, t.name);
    };
    d.toJson = [](const TypeDesc& t, const void* v, json& j) { SaveFields(t.fields(), v, j); };
}

// Assets are stored in JSON by name. The lookup itself writes the result into v and reports
// whether the name was known; null loads successfully whatever the lookup returns, and an asset
// without a name is saved as null.
void FillAssetJson(TypeDesc& d) {
    d.fromJson = [](const TypeDesc& t, void* v, const json& j, LoadContext&, std::string& error) {
        if (j.is_null()) {
            t.assetByName(v, "");
            return true;
        }
        if (!j.is_string()) return error = "expected an asset name", false;
        if (!t.assetByName(v, j.get<std::string>())) {
            error = "unknown asset \"" + j.get<std::string>() + "\"";
            return false;
        }
        return true;
    };
    d.toJson = [](const TypeDesc& t, const void* v, json& j) {
        std::string n = t.assetName(v);
        j = n.empty() ? json(nullptr) : json(n);
    };
}

}  // namespace detail

// Calls f on every handle inside a value, however deeply lists and records nest. The id is passed
// by mutable reference, so f can redirect handles in place.
void VisitRefs(const TypeDesc& type, void* value, const std::function<void(ObjectId&)>& f) {
    switch (type.kind) {
        case FieldKind::Ref:
            f(*type.refId(value));
            break;
        case FieldKind::List:
            // Decides once per list whether its elements can hold handles, so a long list of
            // numbers is not walked. A new kind that can contain references must be added here as
            // well as to the switch.
            if (type.element->kind == FieldKind::Ref || type.element->kind == FieldKind::List ||
                type.element->kind == FieldKind::Record) {
                size_t n = type.listSize(value);
                for (size_t i = 0; i < n; ++i)
                    VisitRefs(*type.element, type.listAt(value, i), f);
            }
            break;
        case FieldKind::Record:
            VisitRefs(type.fields(), value, f);
            break;
        default:
            break;
    }
}

// Takes the fields of one owner and alternates with the overload above, which comes back here for
// nested records.
void VisitRefs(const std::vector<FieldDesc>& fields, void* owner,
               const std::function<void(ObjectId&)>& f) {
    for (auto& fd : fields)
        VisitRefs(*fd.type, fd.address(owner), f);
}

// Both pointers must be to objects of the type these fields describe, since address only finds the
// field within whatever it is given. The const_cast is there because address takes a non-const
// owner.
void CopyFields(const std::vector<FieldDesc>& fields, void* dst, const void* src) {
    for (auto& fd : fields)
        fd.type->copy(fd.address(dst), fd.address(const_cast<void*>(src)));
}

// Compares names exactly, one after another. The result points into the vector, so it lasts only
// as long as the vector is left unchanged; null means there is no such field.
const FieldDesc* FindField(const std::vector<FieldDesc>& fields, const std::string& name) {
    for (auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

// Driven by the keys of the JSON and not by the field list: a field that obj leaves out keeps the
// value it already has, while a key without a field is an error. Loading stops at the first
// failure, and the fields read before it keep their new values.
bool LoadFields(const std::vector<FieldDesc>& fields, void* owner, const json& obj,
                LoadContext& ctx, std::string& error, const std::string& ownerName) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const FieldDesc* fd = FindField(fields, it.key());
        if (!fd) {
            error = fmt::format("unknown field \"{}\" of {}", it.key(), ownerName);
            return false;
        }
        // The inner message is collected separately and then wrapped with the field and its owner,
        // giving for instance: field "speed" of Mover: expected a number.
        std::string e;
        if (!LoadField(*fd, owner, it.value(), ctx, e)) {
            error = fmt::format("field \"{}\" of {}: {}", it.key(), ownerName, e);
            return false;
        }
    }
    return true;
}

namespace {

// Both ends are allowed, and a NaN is outside every range because its comparisons are false.
bool InRange(double x, const FieldLimit& limit) {
    return x >= limit.lo && x <= limit.hi;
}

std::string RangeError(const FieldLimit& limit) {
    return fmt::format("must lie in [{}, {}]", limit.lo, limit.hi);
}

// Numbers (and the parts of vectors and grid positions) in the field's range.
bool CheckRange(const TypeDesc& t, const void* v, const FieldLimit& limit, std::string& error) {
    // Checks n floats lying side by side and stops at the first one outside. With limits 0 and 1,
    // a 5 gives "5 must lie in [0, 1]".
    auto each = [&](const float* f, int n) {
        for (int i = 0; i < n; ++i)
            if (!InRange(f[i], limit))
                return error = fmt::format("{} {}", f[i], RangeError(limit)), false;
        return true;
    };
    switch (t.kind) {
        case FieldKind::Int: {
            const int x = *static_cast<const int*>(v);
            if (InRange(x, limit)) return true;
            return error = fmt::format("{} {}", x, RangeError(limit)), false;
        }
        case FieldKind::Int64: {
            const long long x = *static_cast<const long long*>(v);
            if (InRange(static_cast<double>(x), limit)) return true;
            return error = fmt::format("{} {}", x, RangeError(limit)), false;
        }
        case FieldKind::Float:
            return each(static_cast<const float*>(v), 1);
        case FieldKind::Vec2:
            return each(&(*static_cast<const Vec2*>(v))[0], 2);
        case FieldKind::Vec3:
            return each(&(*static_cast<const Vec3*>(v))[0], 3);
        case FieldKind::Vec4:
            return each(&(*static_cast<const Vec4*>(v))[0], 4);
        case FieldKind::GridPos: {
            const GridPos& p = *static_cast<const GridPos*>(v);
            if (InRange(p.x, limit) && InRange(p.y, limit)) return true;
            return error = fmt::format("[{}, {}]: each {}", p.x, p.y, RangeError(limit)), false;
        }
        // The remaining kinds pass unchecked, among them colours, rectangles, bounds, rotations
        // and a list inside a list.
        default:
            return true;
    }
}

}  // namespace

// Loads one field in three steps: size limits on the raw JSON, the type's own reader, then the
// range of what was read. The range is tested on the stored value, so after a false return the
// field may already hold the refused value, and the caller must not go on using the owner as
// loaded.
bool LoadField(const FieldDesc& field, void* owner, const json& value, LoadContext& ctx,
               std::string& error) {
    const FieldLimit& limit = field.limit;
    const TypeDesc& type = *field.type;
    // Sizes are checked before anything is made of them.
    if (type.kind == FieldKind::List && value.is_array() && value.size() > limit.most) {
        error = fmt::format("{} entries, at most {} allowed", value.size(), limit.most);
        return false;
    }
    // Looks at the JSON and not at the field's kind, so names of assets and enumerations and
    // reference paths are bounded too. The size is in bytes, so a non-ASCII character counts more
    // than once in UTF-8.
    if (value.is_string() && value.get_ref<const std::string&>().size() > limit.most) {
        error = fmt::format("a text of {} bytes, at most {} allowed",
                            value.get_ref<const std::string&>().size(), limit.most);
        return false;
    }
    void* v = field.address(owner);
    if (!type.fromJson(type, v, value, ctx, error)) return false;
    // For a list, limit.most bounds the number of entries above, while lo and hi apply to each
    // entry here.
    if (type.kind == FieldKind::List) {
        const size_t n = type.listSize(v);
        for (size_t i = 0; i < n; ++i)
            if (!CheckRange(*type.element, type.listAt(v, i), limit, error)) {
                // The new text is built completely before it is assigned, so error can be both an
                // argument and the target.
                error = fmt::format("[{}]: {}", i, error);
                return false;
            }
        return true;
    }
    return CheckRange(type, v, limit, error);
}

void SaveFields(const std::vector<FieldDesc>& fields, const void* owner, json& out) {
    // An object passed in keeps its other keys, so a caller can add its own entries before or
    // after; anything else, such as a fresh null, is replaced. This also makes an owner without
    // fields come out as {} and not null.
    if (!out.is_object()) out = json::object();
    for (auto& fd : fields) {
        json v;
        fd.type->toJson(*fd.type, fd.address(const_cast<void*>(owner)), v);
        out[fd.name] = std::move(v);
    }
}

}  // namespace platform
