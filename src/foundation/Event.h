#pragma once
// A class-wide event: listeners added and removed by id, raised in the order
// they were added. Raising works on a copy of the list, so a listener may add
// or remove listeners (itself included) while the event is being raised.
#include <functional>
#include <utility>
#include <vector>

namespace Common {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener f) {
        int id = nextId_++;
        listeners_.emplace_back(id, std::move(f));
        return id;
    }
    void Remove(int id) {
        std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
    }
    void Clear() { listeners_.clear(); }
    bool empty() const { return listeners_.empty(); }

    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& [id, f] : copy)
            f(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace Common
