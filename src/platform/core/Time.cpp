/*
 * Gives game code the engine's clock values, the screen size and sleep flag, and one seedable
 * random stream. The time accessors work on the TimeState held by the engine, so Engine::Get()
 * must be usable before they are called. Screen and random state are globals here, and all random
 * draws advance the same generator.
 */
#include "platform/core/Time.h"

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace platform {

TimeState& Time::State() {
    return Engine::Get().time();
}
float Time::deltaTime() {
    auto& s = State();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::time() {
    auto& s = State();
    return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time);
}
float Time::unscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Engine::Get().clock().RealSeconds());
}
float Time::fixedDeltaTime() {
    return State().fixedDeltaTime;
}
float Time::fixedTime() {
    return static_cast<float>(State().fixedTime);
}
float Time::timeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float s) {
    // A negative scale becomes 0, so game time can be stopped but not set to run backwards.
    State().timeScale = s < 0 ? 0 : s;
}
int Time::frameCount() {
    return State().frameCount;
}
int Time::targetFrameRate() {
    return State().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}
bool Time::inFixedTimeStep() {
    return State().inFixedStep;
}

namespace {
int gScreenW = 540, gScreenH = 960;
bool gNeverSleep = false;
}  // namespace
void Screen::SetNeverSleep(bool on) {
    gNeverSleep = on;
}
bool Screen::NeverSleep() {
    return gNeverSleep;
}
int Screen::width() {
    return gScreenW;
}
int Screen::height() {
    return gScreenH;
}
void Screen::SetSize(int w, int h) {
    gScreenW = w;
    gScreenH = h;
}

// ---- Random -----------------------------------------------------------------
namespace {
uint64_t gSeed = 12345;
std::mt19937_64& Gen() {
    static std::mt19937_64 g(gSeed);
    return g;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    gSeed = seed;
    Gen().seed(seed);
}
uint64_t Random::seed() {
    return gSeed;
}
std::mt19937_64& Random::Generator() {
    return Gen();
}

int Random::Range(int min, int max) {
    // An empty or reversed range returns min without a draw, so the sequence does not advance.
    if (max <= min) return min;
    // Spelled out (not std::uniform_int_distribution) so a seed replays the
    // same numbers whatever the standard library.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // max is excluded: 3 and 7 give a span of 4 and results 3 to 6. Subtracting in 64 bits keeps a
    // span wider than int from overflowing.
    return static_cast<int>(min + static_cast<int64_t>(Gen()() % span));
}

float Random::Range(float min, float max) {
    // The top 53 bits, which a double holds exactly, divided by their largest value give u from 0
    // to 1, both ends included.
    double u = static_cast<double>(Gen()() >> 11) / static_cast<double>((1ull << 53) - 1);
    return static_cast<float>(min + (max - min) * u);
}

float Random::value() {
    return Range(0.f, 1.f);
}

}  // namespace platform
