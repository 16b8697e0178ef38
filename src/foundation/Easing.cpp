/*
 * Stateless curve formulas, each computed directly from k. In the power families Out is In turned
 * about the centre, and InOut joins a half-size In to a half-size Out at k = 0.5, where both give
 * 0.5. k is not clamped, and the square roots of Circular need it within [0, 1].
 */
#include "foundation/Easing.h"

#include <cmath>
#include <numbers>

namespace Common {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
float Pow2(float e) {
    return std::pow(2.f, e);
}
}  // namespace

float Easing::Quadratic::In(float k) {
    return k * k;
}
float Easing::Quadratic::Out(float k) {
    return k * (2.f - k);
}
float Easing::Quadratic::InOut(float k) {
    float t = 2.f * k;
    if (t < 1.f) return 0.5f * t * t;
    // With t from 1 to 2 the product goes from 0 to -1, so the result goes from 0.5 to 1.
    return -0.5f * ((t - 1.f) * (t - 3.f) - 1.f);
}

float Easing::Cubic::In(float k) {
    return k * k * k;
}
float Easing::Cubic::Out(float k) {
    float u = k - 1.f;
    return u * u * u + 1.f;
}
float Easing::Cubic::InOut(float k) {
    float t = 2.f * k;
    if (t < 1.f) return 0.5f * t * t * t;
    float u = t - 2.f;
    return 0.5f * (u * u * u + 2.f);
}

float Easing::Quartic::In(float k) {
    return k * k * k * k;
}
float Easing::Quartic::Out(float k) {
    float u = k - 1.f;
    // u is zero or negative and an even power loses its sign, hence the subtraction here where
    // Cubic and Quintic add.
    return 1.f - u * u * u * u;
}
float Easing::Quartic::InOut(float k) {
    float t = 2.f * k;
    if (t < 1.f) return 0.5f * t * t * t * t;
    float u = t - 2.f;
    return -0.5f * (u * u * u * u - 2.f);
}

float Easing::Quintic::In(float k) {
    return k * k * k * k * k;
}
float Easing::Quintic::Out(float k) {
    float u = k - 1.f;
    return u * u * u * u * u + 1.f;
}
float Easing::Quintic::InOut(float k) {
    float t = 2.f * k;
    if (t < 1.f) return 0.5f * t * t * t * t * t;
    float u = t - 2.f;
    return 0.5f * (u * u * u * u * u + 2.f);
}

float Easing::Sinusoidal::In(float k) {
    return 1.f - std::cos(k * kPi / 2.f);
}
float Easing::Sinusoidal::Out(float k) {
    return std::sin(k * kPi / 2.f);
}
float Easing::Sinusoidal::InOut(float k) {
    return 0.5f * (1.f - std::cos(kPi * k));
}

float Easing::Exponential::In(float k) {
    // The formula alone would give 2^-10, about 0.001, at k = 0, so that end is set exactly.
    return k == 0.f ? 0.f : Pow2(10.f * (k - 1.f));
}
float Easing::Exponential::Out(float k) {
    return k == 1.f ? 1.f : 1.f - Pow2(-10.f * k);
}
float Easing::Exponential::InOut(float k) {
    if (k == 0.f) return 0.f;
    if (k == 1.f) return 1.f;
    float t = 2.f * k;
    if (t < 1.f) return 0.5f * Pow2(10.f * (t - 1.f));
    return 0.5f * (2.f - Pow2(-10.f * (t - 1.f)));
}

float Easing::Circular::In(float k) {
    return 1.f - std::sqrt(1.f - k * k);
}
float Easing::Circular::Out(float k) {
    float u = k - 1.f;
    return std::sqrt(1.f - u * u);
}
float Easing::Circular::InOut(float k) {
    float t = 2.f * k;
    if (t < 1.f) return -0.5f * (std::sqrt(1.f - t * t) - 1.f);
    float u = t - 2.f;
    return 0.5f * (std::sqrt(1.f - u * u) + 1.f);
}

float Easing::Elastic::In(float k) {
    if (k == 0.f) return 0.f;
    if (k == 1.f) return 1.f;
    // The sine has a period of 0.4 and is shifted so that it is -1 at k = 1, where the curve
    // arrives at 1.
    return -Pow2(10.f * (k - 1.f)) * std::sin((k - 1.1f) * (2.f * kPi) / 0.4f);
}
float Easing::Elastic::Out(float k) {
    if (k == 0.f) return 0.f;
    if (k == 1.f) return 1.f;
    return Pow2(-10.f * k) * std::sin((k - 0.1f) * (2.f * kPi) / 0.4f) + 1.f;
}
float Easing::Elastic::InOut(float k) {
    float t = 2.f * k;
    float u = t - 1.f;
    float wave = std::sin((u - 0.1f) * (2.f * kPi) / 0.4f);
    if (t < 1.f) return -0.5f * Pow2(10.f * u) * wave;
    // At u = 0 the wave is -1, so both halves meet at 0.5.
    return 0.5f * Pow2(-10.f * u) * wave + 1.f;
}

float Easing::Back::In(float k) {
    // Negative while k is below s / (s + 1), about 0.63: this is the pull backwards before the
    // move.
    return k * k * ((s + 1.f) * k - s);
}
float Easing::Back::Out(float k) {
    float u = k - 1.f;
    return u * u * ((s + 1.f) * u + s) + 1.f;
}
float Easing::Back::InOut(float k) {
    float t = 2.f * k;
    if (t < 1.f) return 0.5f * (t * t * ((s2 + 1.f) * t - s2));
    float u = t - 2.f;
    return 0.5f * (u * u * ((s2 + 1.f) * u + s2) + 2.f);
}

float Easing::Bounce::In(float k) {
    return 1.f - Out(1.f - k);
}
float Easing::Bounce::Out(float k) {
    // Four parabolas of the same steepness, 7.5625 = 2.75 * 2.75. They touch 1 at k = 1/2.75,
    // 2/2.75, 2.5/2.75 and 1, and between touches they dip to 0.75, 0.9375 and 0.984375.
    if (k < 1.f / 2.75f) return 7.5625f * k * k;
    if (k < 2.f / 2.75f) {
        float u = k - 1.5f / 2.75f;
        return 7.5625f * u * u + 0.75f;
    }
    if (k < 2.5f / 2.75f) {
        float u = k - 2.25f / 2.75f;
        return 7.5625f * u * u + 0.9375f;
    }
    float u = k - 2.625f / 2.75f;
    return 7.5625f * u * u + 0.984375f;
}
float Easing::Bounce::InOut(float k) {
    // The first half is the mirrored bounce scaled into 0 to 0.5, the second the plain one scaled
    // into 0.5 to 1.
    if (k < 0.5f) return In(2.f * k) * 0.5f;
    return Out(2.f * k - 1.f) * 0.5f + 0.5f;
}

}  // namespace Common
