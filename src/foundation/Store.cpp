/*
 * Keeps a single in-memory fallback in a function-local static, which owns it from then on, and
 * installs it as current whenever no current store is found.
 */
#include "foundation/Store.h"

#include <memory>

#include "platform/log/Log.h"

namespace Common {

platform::KeyValueStore& Store::Get() {
    if (auto* s = platform::KeyValueStore::Current()) return *s;
    static std::unique_ptr<platform::KeyValueStore> fallback;
    if (!fallback) {
        platform::Log::Error("No key-value store is open; keeping the game's data in memory only");
        fallback = platform::KeyValueStore::OpenInMemory();
    }
    platform::KeyValueStore::SetCurrent(fallback.get());
    return *fallback;
}

}  // namespace Common
