#pragma once
// An endless lazy sequence of random picks from a snapshot of a collection.
// The snapshot is taken and a clock-seeded generator made when iteration
// begins (begin()); every step then yields the snapshot element at a uniform
// index. It never ends unless the snapshot is empty, so a caller takes what
// it needs:
//   for (auto& key : Utility::RandomKeys(map)) { ...; if (++n == 3) break; }
// The collection must stay alive until iteration begins.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

namespace Common {

// A seed from the engine's clock when there is an engine (virtual in tests
// and headless runs, so they replay), else from the machine's clock.
uint64_t ClockSeed();

template <class V>
class RandomSequence {
    struct State {
        std::vector<V> items;
        std::mt19937_64 gen;
        V current{};
        void Step() {
            std::uniform_int_distribution<size_t> pick(0, items.size() - 1);
            current = items[pick(gen)];
        }
    };

public:
    explicit RandomSequence(std::function<std::vector<V>()> snapshot)
        : snapshot_(std::move(snapshot)) {}

    class iterator {
    public:
        using value_type = V;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        explicit iterator(std::shared_ptr<State> s) : s_(std::move(s)) {}
        const V& operator*() const { return s_->current; }
        const V* operator->() const { return &s_->current; }
        iterator& operator++() {
            s_->Step();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return !s_ || s_->items.empty(); }

    private:
        std::shared_ptr<State> s_;
    };

    iterator begin() const {
        auto s = std::make_shared<State>();
        s->items = snapshot_();
        s->gen.seed(ClockSeed());
        if (!s->items.empty()) s->Step();
        return iterator(std::move(s));
    }
    std::default_sentinel_t end() const { return {}; }

private:
    std::function<std::vector<V>()> snapshot_;
};

}  // namespace Common
