#pragma once
// The key-value store the game reads and writes: the application's current
// store. Without one (a program that never opened it) the game would have
// nowhere to keep anything, so an in-memory store takes its place and one
// error line says so.
#include "platform/store/KeyValueStore.h"

namespace Common {

class Store {
public:
    static platform::KeyValueStore& Get();
};

}  // namespace Common
