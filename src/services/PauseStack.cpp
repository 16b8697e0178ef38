/*
 * Keeps one scale per named owner in a single shared state and sets the engine's time scale afresh
 * whenever a hold is added or removed.
 */
#include "services/PauseStack.h"

#include <algorithm>
#include <map>

#include "platform/core/Time.h"

namespace Common {

namespace {
struct State {
    std::map<std::string, float> holds;
    float before = 1;
};
State& S() {
    static State s;
    return s;
}
void Apply() {
    State& s = S();
    if (s.holds.empty()) {
        platform::Time::SetTimeScale(s.before);
        return;
    }
    float lowest = s.holds.begin()->second;
    for (auto& [owner, scale] : s.holds)
        lowest = std::min(lowest, scale);
    platform::Time::SetTimeScale(lowest);
}
}  // namespace

void PauseStack::Hold(const std::string& owner, float scale) {
    State& s = S();
    // Must run before the insertion, and only for the first hold; otherwise a held scale would be
    // remembered as the normal one.
    if (s.holds.empty()) s.before = platform::Time::timeScale();
    s.holds[owner] = scale;
    Apply();
}

void PauseStack::Release(const std::string& owner) {
    State& s = S();
    // Releasing an unknown owner must not write the time scale.
    if (s.holds.erase(owner) == 0) return;
    Apply();
}

bool PauseStack::IsHeld(const std::string& owner) {
    return S().holds.count(owner) > 0;
}

bool PauseStack::IsAnyHeld() {
    return !S().holds.empty();
}

void PauseStack::Reset() {
    S() = State{};
}

}  // namespace Common
