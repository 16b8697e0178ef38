#pragma once
// The engine's one shared random generator, seedable so that runs replay.
#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t seed();
    // Uniform integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    static float value();  // [0, 1]
    static std::mt19937_64& Generator();
};

}  // namespace platform
