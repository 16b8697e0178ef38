#pragma once
// Field tables: every component (and every plain record it holds) declares its
// scene-set fields once, by name and member. The tables drive loading from
// JSON, deep copies (with references remapped) and the inspector, so no class
// writes its own copy or parse code.
//
//   struct Grinder : Component {
//       float power = 1;
//       Ref<GameObject> disc;
//       static void Fields(FieldTable<Grinder>& t) { t.Add("power", &Grinder::power);
//                                                     t.Add("disc", &Grinder::disc); }
//   };
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class GameObject;
class Component;

enum class FieldKind {
    Bool,
    Int,
    Int64,
    Float,
    String,
    Vec2,
    Vec3,
    Vec4,
    Color,
    Quat,
    Bounds,
    Rect,
    GridPos,
    Enum,
    Ref,
    List,
    Record,
    Asset,
    Callback
};

struct TypeDesc;

// Resolves "@path" and "@path#Component" references while loading.
struct LoadContext {
    std::function<Object*(const std::string& ref, std::string& error)> resolve;
    std::string file;
};

// The values a file may give a field: numbers, and each part of a vector or
// grid position, in [lo, hi] (besides the range of the field's own type);
// lists and strings at most `most` entries (docs/SCENES.md). A field table
// narrows them with Limit and Most.
struct FieldLimit {
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    size_t most = 4096;
};

struct FieldDesc {
    std::string name;
    const TypeDesc* type = nullptr;
    std::function<void*(void*)> address;  // owner -> field storage
    FieldLimit limit;
};

struct TypeDesc {
    FieldKind kind{};
    std::string name;
    void (*copy)(void* dst, const void* src) = nullptr;
    // JSON; false with a message on a value of the wrong shape.
    bool (*fromJson)(const TypeDesc&, void* value, const nlohmann::json&, LoadContext&,
                     std::string& error) = nullptr;
    void (*toJson)(const TypeDesc&, const void* value, nlohmann::json&) = nullptr;

    // Lists: element type and element access.
    const TypeDesc* element = nullptr;
    size_t (*listSize)(const void*) = nullptr;
    void* (*listAt)(void*, size_t) = nullptr;
    void (*listResize)(void*, size_t) = nullptr;

    // Records: their own fields.
    std::function<const std::vector<FieldDesc>&()> fields;

    // References: the id inside, and whether an object fits the target type.
    ObjectId* (*refId)(void*) = nullptr;
    bool (*refAccepts)(Object*) = nullptr;

    // Enums: value names.
    std::vector<std::pair<std::string, int>> enumValues;
    int (*enumGet)(const void*) = nullptr;
    void (*enumSet)(void*, int) = nullptr;

    // Assets (shared resources by name).
    std::function<bool(void*, const std::string&)> assetByName;
    std::function<std::string(const void*)> assetName;
};

// Calls f(id) for every reference inside a value of the given type.
void VisitRefs(const TypeDesc& type, void* value, const std::function<void(ObjectId&)>& f);
void VisitRefs(const std::vector<FieldDesc>& fields, void* owner,
               const std::function<void(ObjectId&)>& f);
// Copies every field of src into dst (both of the described type).
void CopyFields(const std::vector<FieldDesc>& fields, void* dst, const void* src);
// Loads the fields present in json; unknown names and wrong types fail with a
// message naming the field.
bool LoadFields(const std::vector<FieldDesc>& fields, void* owner, const nlohmann::json& obj,
                LoadContext& ctx, std::string& error, const std::string& ownerName);
// Loads one field's value and checks it against the field's limits; false
// with a message (without the field's name) when it does not fit.
bool LoadField(const FieldDesc& field, void* owner, const nlohmann::json& value, LoadContext& ctx,
               std::string& error);
void SaveFields(const std::vector<FieldDesc>& fields, const void* owner, nlohmann::json& out);
const FieldDesc* FindField(const std::vector<FieldDesc>& fields, const std::string& name);

// ---- describing types ------------------------------------------------------

template <class V, class = void>
struct TypeDescriber;  // specialised per value type below and in other modules

template <class V>
const TypeDesc& DescribeType() {
    static const TypeDesc desc = TypeDescriber<V>::Make();
    return desc;
}

// Names for enum values: specialise EnumNames<E>::Get() returning
// {{"Grinder", 0}, {"Laser", 1}, ...}. Without names, enums load from ints.
template <class E>
struct EnumNames {
    static std::vector<std::pair<std::string, int>> Get() { return {}; }
};

template <class T>
class FieldTable {
public:
    template <class M, class C>
    FieldTable& Add(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field of another class");
        fields_.push_back(
            FieldDesc{name,
                      &DescribeType<M>(),
                      [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); },
                      {}});
        return *this;
    }
    // Narrows the limits of the field added last: numbers (and the parts of
    // vectors and grid positions) to [lo, hi].
    FieldTable& Limit(double lo, double hi) {
        fields_.back().limit.lo = lo;
        fields_.back().limit.hi = hi;
        return *this;
    }
    // At most `most` entries in the list or string added last.
    FieldTable& Most(size_t most) {
        fields_.back().limit.most = most;
        return *this;
    }
    std::vector<FieldDesc>& Fields() { return fields_; }

private:
    std::vector<FieldDesc> fields_;
};

template <class T>
concept HasFieldTable = requires(FieldTable<T>& t) {
    T::Fields(t);
};

template <class T>
const std::vector<FieldDesc>& FieldsOf() {
    static const std::vector<FieldDesc> fields = [] {
        FieldTable<T> t;
        if constexpr (HasFieldTable<T>) T::Fields(t);
        return std::move(t.Fields());
    }();
    return fields;
}

namespace detail {
std::string Demangle(const std::type_info& info);
TypeDesc MakeScalar(FieldKind kind, const char* name);
template <class V>
TypeDesc Scalar(FieldKind kind, const char* name) {
    TypeDesc d = MakeScalar(kind, name);
    d.copy = [](void* dst, const void* src) {
        *static_cast<V*>(dst) = *static_cast<const V*>(src);
    };
    return d;
}
void FillRefJson(TypeDesc& d);
void FillListJson(TypeDesc& d);
void FillRecordJson(TypeDesc& d);
void FillEnumJson(TypeDesc& d);
void FillAssetJson(TypeDesc& d);
}  // namespace detail

#define BREAKIN_SCALAR_TYPE(V, KIND, NAME)                                          \
    template <>                                                                     \
    struct TypeDescriber<V> {                                                       \
        static TypeDesc Make() { return detail::Scalar<V>(FieldKind::KIND, NAME); } \
    };
BREAKIN_SCALAR_TYPE(bool, Bool, "bool")
BREAKIN_SCALAR_TYPE(int, Int, "int")
BREAKIN_SCALAR_TYPE(long long, Int64, "int64")
BREAKIN_SCALAR_TYPE(long, Int64, "int64")
BREAKIN_SCALAR_TYPE(float, Float, "float")
BREAKIN_SCALAR_TYPE(std::string, String, "string")
BREAKIN_SCALAR_TYPE(Vec2, Vec2, "Vec2")
BREAKIN_SCALAR_TYPE(Vec3, Vec3, "Vec3")
BREAKIN_SCALAR_TYPE(Vec4, Vec4, "Vec4")
BREAKIN_SCALAR_TYPE(Color, Color, "Color")
BREAKIN_SCALAR_TYPE(Quat, Quat, "Quat")
BREAKIN_SCALAR_TYPE(Bounds, Bounds, "Bounds")
BREAKIN_SCALAR_TYPE(Rect, Rect, "Rect")
BREAKIN_SCALAR_TYPE(GridPos, GridPos, "GridPos")
#undef BREAKIN_SCALAR_TYPE

template <class E>
struct TypeDescriber<E, std::enable_if_t<std::is_enum_v<E>>> {
    static TypeDesc Make() {
        TypeDesc d = detail::Scalar<E>(FieldKind::Enum, "enum");
        d.name = detail::Demangle(typeid(E));
        d.enumValues = EnumNames<E>::Get();
        d.enumGet = [](const void* v) { return static_cast<int>(*static_cast<const E*>(v)); };
        d.enumSet = [](void* v, int i) { *static_cast<E*>(v) = static_cast<E>(i); };
        detail::FillEnumJson(d);
        return d;
    }
};

template <class T>
struct TypeDescriber<Ref<T>> {
    static TypeDesc Make() {
        TypeDesc d;
        d.kind = FieldKind::Ref;
        d.name = "Ref<" + detail::Demangle(typeid(T)) + ">";
        d.copy = [](void* dst, const void* src) {
            *static_cast<Ref<T>*>(dst) = *static_cast<const Ref<T>*>(src);
        };
        d.refId = [](void* v) -> ObjectId* {
            return reinterpret_cast<ObjectId*>(static_cast<Ref<T>*>(v));
        };
        d.refAccepts = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
        static_assert(sizeof(Ref<T>) == sizeof(ObjectId));
        detail::FillRefJson(d);
        return d;
    }
};

template <class V>
struct TypeDescriber<std::vector<V>> {
    static TypeDesc Make() {
        TypeDesc d;
        d.kind = FieldKind::List;
        d.element = &DescribeType<V>();
        d.name = "List<" + d.element->name + ">";
        d.copy = [](void* dst, const void* src) {
            *static_cast<std::vector<V>*>(dst) = *static_cast<const std::vector<V>*>(src);
        };
        d.listSize = [](const void* v) { return static_cast<const std::vector<V>*>(v)->size(); };
        d.listAt = [](void* v, size_t i) -> void* {
            return &(*static_cast<std::vector<V>*>(v))[i];
        };
        d.listResize = [](void* v, size_t n) { static_cast<std::vector<V>*>(v)->resize(n); };
        detail::FillListJson(d);
        return d;
    }
};

// Plain records with their own field table (not components).
template <class R>
struct TypeDescriber<R, std::enable_if_t<HasFieldTable<R> && !std::is_base_of_v<Object, R>>> {
    static TypeDesc Make() {
        TypeDesc d;
        d.kind = FieldKind::Record;
        d.name = detail::Demangle(typeid(R));
        d.copy = [](void* dst, const void* src) {
            *static_cast<R*>(dst) = *static_cast<const R*>(src);
        };
        d.fields = [] { return std::cref(FieldsOf<R>()); };
        detail::FillRecordJson(d);
        return d;
    }
};

// Shared assets (meshes, materials, pictures): a type A with
//   static std::shared_ptr<A> FindAsset(const std::string& name);
//   const std::string& AssetName() const;
template <class A>
concept NamedAsset = requires(const A& a, const std::string& n) {
    { A::FindAsset(n) } -> std::convertible_to<std::shared_ptr<A>>;
    { a.AssetName() } -> std::convertible_to<std::string>;
};

template <NamedAsset A>
struct TypeDescriber<std::shared_ptr<A>> {
    static TypeDesc Make() {
        TypeDesc d;
        d.kind = FieldKind::Asset;
        d.name = "Asset<" + detail::Demangle(typeid(A)) + ">";
        d.copy = [](void* dst, const void* src) {
            *static_cast<std::shared_ptr<A>*>(dst) = *static_cast<const std::shared_ptr<A>*>(src);
        };
        d.assetByName = [](void* v, const std::string& n) {
            auto a = A::FindAsset(n);
            *static_cast<std::shared_ptr<A>*>(v) = a;
            return a != nullptr;
        };
        d.assetName = [](const void* v) -> std::string {
            auto& p = *static_cast<const std::shared_ptr<A>*>(v);
            return p ? std::string(p->AssetName()) : std::string();
        };
        detail::FillAssetJson(d);
        return d;
    }
};

}  // namespace platform
