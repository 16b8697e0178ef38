#include "platform/core/Object.h"

#include <cassert>

namespace platform {
namespace {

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

}  // namespace platform
