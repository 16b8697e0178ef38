#include "platform/core/Object.h"

#include <cassert>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BREAKIN_OBJECT_POOL 0  // the sanitizers watch every block on their own heap
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BREAKIN_OBJECT_POOL 0
#endif
#endif
#ifndef BREAKIN_OBJECT_POOL
#define BREAKIN_OBJECT_POOL 1
#endif

// Slots in classes of 16 bytes up to kLargest; bigger objects (rare) use the
// heap. Each thread keeps its own free lists, so taking and giving back a
// slot is a pointer swap without a lock; a slot freed on another thread
// than it came from simply joins that thread's list. Chunks are never given
// back: the pools hold as much as the most objects alive at once, and the
// process-wide list keeps them reachable.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeSlot {
    FreeSlot* next;
};

struct Chunks {
    std::mutex lock;
    std::vector<std::unique_ptr<std::byte[]>> all;
};

Chunks& AllChunks() {
    static Chunks* chunks = new Chunks;  // outlives every thread's pools
    return *chunks;
}

struct ThreadPools {
    FreeSlot* free[kClasses] = {};

    void* Take(std::size_t cls) {
        if (!free[cls]) Refill(cls);
        FreeSlot* s = free[cls];
        free[cls] = s->next;
        return s;
    }
    void Give(void* p, std::size_t cls) {
        auto* s = static_cast<FreeSlot*>(p);
        s->next = free[cls];
        free[cls] = s;
    }
    // A new chunk cut into slots, threaded in address order so a burst of
    // new objects sits side by side.
    void Refill(std::size_t cls) {
        const std::size_t size = (cls + 1) * kGrain;
        const std::size_t count = kChunkBytes / size;
        std::byte* mem;
        {
            Chunks& c = AllChunks();
            std::lock_guard guard(c.lock);
            c.all.emplace_back(new std::byte[count * size]);
            mem = c.all.back().get();
        }
        FreeSlot* head = free[cls];
        for (std::size_t i = count; i-- > 0;) {
            auto* s = reinterpret_cast<FreeSlot*>(mem + i * size);
            s->next = head;
            head = s;
        }
        free[cls] = head;
    }
};

ThreadPools& Pools() {
    thread_local ThreadPools pools;
    return pools;
}

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Main-thread only, like every scene operation.
struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<uint32_t> freeList;
    size_t live = 0;
};

Registry& R() {
    static Registry r;
    return r;
}

}  // namespace

Object::Object() {
    auto& r = R();
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[index].object = this;
    id_ = {index, r.slots[index].generation};
    ++r.live;
}

Object::~Object() {
    auto& r = R();
    Slot& s = r.slots[id_.index];
    assert(s.object == this);
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    r.freeList.push_back(id_.index);
    --r.live;
}

Object* Object::Resolve(ObjectId id) {
    if (id.generation == 0) return nullptr;
    auto& r = R();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() {
    return R().live;
}

void* Object::operator new(std::size_t size) {
#if BREAKIN_OBJECT_POOL
    if (size - 1 < kLargest) return Pools().Take((size - 1) / kGrain);
#endif
    return ::operator new(size);
}

void Object::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
#if BREAKIN_OBJECT_POOL
    if (size - 1 < kLargest) {
        Pools().Give(p, (size - 1) / kGrain);
        return;
    }
#endif
    ::operator delete(p);
}

}  // namespace platform
