#pragma once
// Random helpers, the fraction-of-a-duration sequence, and lookups of
// component types and of components by interface.
#include <functional>
#include <iterator>
#include <ranges>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/sequence/Sequence.h"

namespace Common::RTHelper {

class Helper {
public:
    // Lists: for i = 0 .. n-1 swap i with a uniform j in [i, n).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i)
            std::swap(list[i], list[platform::Random::Range(i, n)]);
    }
    // Any other random-access range: for i = 0 .. n-2 swap i with a uniform
    // j in [i, n).
    template <std::ranges::random_access_range L>
    static void Shuffle(L&& list) {
        auto first = std::ranges::begin(list);
        int n = static_cast<int>(std::ranges::size(list));
        for (int i = 0; i <= n - 2; ++i)
            std::ranges::iter_swap(first + i, first + platform::Random::Range(i, n));
    }

    // The element at a uniform index of any sequence; a value-initialised
    // one when it is empty.
    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> Random(R&& sequence) {
        int n = static_cast<int>(
            std::distance(std::ranges::begin(sequence), std::ranges::end(sequence)));
        if (n == 0) return {};
        auto it = std::ranges::begin(sequence);
        std::ranges::advance(it, platform::Random::Range(0, n));
        return *it;
    }

    // An index drawn with the given weights: r uniform in [0, sum], then the
    // first i with r < weights[i] after subtracting the ones before; 0 when
    // none is (r at the very top, or all weights 0).
    static int GetRandomIndexByWeight(std::span<const float> weights);

    // A sequence that calls func(elapsed / time) every frame while elapsed
    // (scaled game time) is below `time`, then func(1) once and ends. So func
    // sees 0 first and exactly 1 last; with time 0 only 1.
    //   platform::Sequences::Start(this, Helper::Crt(0.3f, [this](float f) { ... }));
    static platform::Sequence Crt(float time, std::function<void(float)> func);

    // Every registered component type that can be made and is a T.
    template <class T>
    static std::vector<const platform::ComponentType*> FindInheritorTypes() {
        return InheritorTypes(
            [](platform::Component& c) { return dynamic_cast<T*>(&c) != nullptr; });
    }

    // Every component of go that is a T (T may be an interface).
    template <class T>
    static std::vector<T*> GetInterfaces(const platform::GameObject* go) {
        return go ? go->GetComponents<T>() : std::vector<T*>{};
    }

private:
    static std::vector<const platform::ComponentType*> InheritorTypes(
        const std::function<bool(platform::Component&)>& isA);
};

}  // namespace Common::RTHelper
