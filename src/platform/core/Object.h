#pragma once
// Base of everything that lives in a scene (scene objects and components) and
// the handles that refer to them. A handle is an index plus a generation into
// one process-wide slot table: once its target is destroyed the slot's
// generation moves on and every handle to it reads as empty, never dangling.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = none
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return generation != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // True from Destroy() until the object is removed at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    // Looks an id up: null once the object is gone.
    static Object* Resolve(ObjectId id);
    static size_t LiveCount();

    // Scene objects and components come from pools of equal-sized slots: a
    // grid builds and drops thousands of cubes of a few classes at once, and
    // the general heap then spends its time sorting freed blocks and the
    // next build lands scattered wherever they were (Object.cpp).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    // The unsized global forms: clang before 19 declares the sized ones
    // only with -fsized-deallocation.
    static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(p, align);
    }

protected:
    friend class Engine;
    bool destroying_ = false;
    // Set by GameObject: destruction asks on every call, and a flag is far
    // cheaper than a dynamic_cast on thousands of cubes.
    bool isGameObject_ = false;

private:
    ObjectId id_;
};

// A handle to an Object of type T (a scene object or a component).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* p) : id_(p ? static_cast<const Object*>(p)->Id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : id_(o.Id()) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    ObjectId Id() const { return id_; }
    void SetId(ObjectId id) { id_ = id; }  // used by loading and copying only
    void Reset() { id_ = {}; }

private:
    ObjectId id_;
};

}  // namespace platform
