/*
 * Weighted random choice, a timed per-frame sequence and a search of the registered component
 * types.
 */
#include "foundation/Helper.h"

#include <memory>

#include "platform/core/Time.h"

namespace Common::RTHelper {

int Helper::GetRandomIndexByWeight(std::span<const float> weights) {
    float sum = 0;
    for (float w : weights)
        sum += w;
    float r = platform::Random::Range(0.f, sum);
    for (size_t i = 0; i < weights.size(); ++i) {
        // With weights 1 and 3 and r = 2.5, the first is passed, r becomes 1.5, and index 1 is
        // returned.
        if (r < weights[i]) return static_cast<int>(i);
        r -= weights[i];
    }
    return 0;
}

platform::Sequence Helper::Crt(float time, std::function<void(float)> func) {
    float f = 0;
    // A time of 0 skips the loop, so the division by time is never reached.
    while (f < time) {
        func(f / time);
        f += platform::Time::deltaTime();
        co_await platform::NextFrame{};
    }
    func(1.f);
}

std::vector<const platform::ComponentType*> Helper::InheritorTypes(
    const std::function<bool(platform::Component&)>& isA) {
    std::vector<const platform::ComponentType*> out;
    for (const platform::ComponentType* t : platform::ComponentType::All()) {
        if (!t->create) continue;  // abstract
        // A component made outside the world only to ask what it is.
        std::unique_ptr<platform::Component> probe(t->create());
        // The probe is deleted after each pass; only the type's pointer is kept.
        if (isA(*probe)) out.push_back(t);
    }
    return out;
}

}  // namespace Common::RTHelper
