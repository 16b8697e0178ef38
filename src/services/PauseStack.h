#pragma once
// The one owner of the engine's time scale while something covers the game:
// an advertisement holds it at 0.001, the social network's own screen at 0.
// The lowest hold wins, and when the last hold goes the scale that was there
// before the first one comes back, so an ad and a focus loss that overlap
// (in any order) never leave the game frozen or running under an ad.
#include <string>

namespace Common {

class PauseStack {
public:
    static constexpr const char* kAd = "ad";
    static constexpr const char* kSocial = "social";

    static void Hold(const std::string& owner, float scale);
    static void Release(const std::string& owner);
    static bool IsHeld(const std::string& owner);
    static bool IsAnyHeld();
    // Forgets every hold without touching the time scale (a new run, a test).
    static void Reset();
};

}  // namespace Common
