/*
 * Holds one process-wide queue of one-shot callbacks and one list of repeating ticks, both run by
 * a hook in the engine's input phase. Post and AddTick only store; the calls happen in Deliver,
 * queue first.
 */
#include "platform/sdk/SdkEvents.h"

#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace platform::sdk {

namespace {
struct State {
    std::vector<std::function<void()>> queue;
    std::vector<std::pair<int, std::function<void()>>> ticks;
    int nextTick = 1;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SdkEvents::Attach(Engine& engine) {
    S().queue.clear();
    engine.AddHook(Phase::Input, [] { Deliver(); });
}

void SdkEvents::Post(std::function<void()> f) {
    S().queue.push_back(std::move(f));
}

void SdkEvents::Deliver() {
    std::vector<std::function<void()>> now;
    // Swapping empties the shared queue before any callback runs, so a Post from inside one cannot
    // disturb this loop.
    now.swap(S().queue);
    for (auto& f : now)
        if (f) f();
    // A tick may add or remove ticks; walk a copy of the ids.
    std::vector<int> ids;
    for (auto& [id, f] : S().ticks)
        ids.push_back(id);
    for (int id : ids) {
        // Looked up afresh by id, so a tick removed by an earlier one is skipped.
        for (auto& [tid, f] : S().ticks) {
            if (tid != id) continue;
            // The copy keeps the callable alive if the tick removes itself; the break then leaves
            // the list without touching its iterators again.
            auto call = f;
            call();
            break;
        }
    }
}

int SdkEvents::AddTick(std::function<void()> f) {
    const int id = S().nextTick++;
    S().ticks.emplace_back(id, std::move(f));
    return id;
}

void SdkEvents::RemoveTick(int id) {
    auto& t = S().ticks;
    for (auto it = t.begin(); it != t.end(); ++it)
        if (it->first == id) {
            t.erase(it);
            return;
        }
}

size_t SdkEvents::pending() {
    return S().queue.size();
}

}  // namespace platform::sdk
