#pragma once
// A type-keyed message bus: handlers register for a message type and Send
// calls every handler of that type in registration order.
//
// A handler is a free function, a member function of an object, or any
// callable registered under a key; registering the same handler twice keeps
// one. A handler may add or remove handlers while a message is being sent:
// one removed during the send is not called any more, one added during it is
// first called by the next send.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Common {

class Messenger {
public:
    template <class T>
    static void AddListener(void (*handler)(const T&)) {
        Add<T>(KeyOf(nullptr, handler), [handler](const T& m) { handler(m); });
    }
    template <class T, class C>
    static void AddListener(C* object, void (C::*handler)(const T&)) {
        Add<T>(KeyOf(object, handler), [object, handler](const T& m) { (object->*handler)(m); });
    }
    // Any callable, known by `key` (typically its owner): one per key and type.
    template <class T>
    static void AddListener(const void* key, std::function<void(const T&)> handler) {
        Add<T>(KeyOf(key, static_cast<const void*>(nullptr)), std::move(handler));
    }

    template <class T>
    static void RemoveListener(void (*handler)(const T&)) {
        Remove<T>(KeyOf(nullptr, handler));
    }
    template <class T, class C>
    static void RemoveListener(C* object, void (C::*handler)(const T&)) {
        Remove<T>(KeyOf(object, handler));
    }
    template <class T>
    static void RemoveListener(const void* key) {
        Remove<T>(KeyOf(key, static_cast<const void*>(nullptr)));
    }

    template <class T>
    static void Send(const T& msg) {
        auto it = Handlers().find(std::type_index(typeid(T)));
        if (it == Handlers().end()) return;
        auto snapshot = it->second;  // shared entries: removal marks them
        for (auto& e : snapshot)
            if (e->alive) e->call(&msg);
    }

    // Handlers registered for T (0 when T has no list).
    template <class T>
    static size_t ListenerCount() {
        auto it = Handlers().find(std::type_index(typeid(T)));
        return it == Handlers().end() ? 0 : it->second.size();
    }
    static void Clear() { Handlers().clear(); }

private:
    // Who registered: an object (or key) and the bytes of the function pointer.
    struct Key {
        const void* object = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> fn{};
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        std::function<void(const void*)> call;
        bool alive = true;
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    template <class F>
    static Key KeyOf(const void* object, F fn) {
        static_assert(sizeof(F) <= sizeof(Key::fn));
        Key k;
        k.object = object;
        std::memcpy(k.fn.data(), &fn, sizeof(F));
        return k;
    }

    template <class T>
    static void Add(const Key& key, std::function<void(const T&)> f) {
        List& list = Handlers()[std::type_index(typeid(T))];
        for (auto& e : list)
            if (e->key == key) return;
        auto e = std::make_shared<Entry>();
        e->key = key;
        e->call = [f = std::move(f)](const void* m) { f(*static_cast<const T*>(m)); };
        list.push_back(std::move(e));
    }

    template <class T>
    static void Remove(const Key& key) {
        auto it = Handlers().find(std::type_index(typeid(T)));
        if (it == Handlers().end()) return;
        std::erase_if(it->second, [&](const std::shared_ptr<Entry>& e) {
            if (e->key != key) return false;
            e->alive = false;
            return true;
        });
    }

    static std::unordered_map<std::type_index, List>& Handlers();
};

}  // namespace Common
