#pragma once
// The classic easing families in single precision: each maps progress k in
// [0, 1] to an eased value (0 at 0 and 1 at 1; Elastic and Back overshoot).
namespace Common {

class Easing {
public:
    static float Linear(float k) { return k; }

#define BREAKIN_EASING_FAMILY(Name)  \
    struct Name {                    \
        static float In(float k);    \
        static float Out(float k);   \
        static float InOut(float k); \
    };
    BREAKIN_EASING_FAMILY(Quadratic)
    BREAKIN_EASING_FAMILY(Cubic)
    BREAKIN_EASING_FAMILY(Quartic)
    BREAKIN_EASING_FAMILY(Quintic)
    BREAKIN_EASING_FAMILY(Sinusoidal)
    BREAKIN_EASING_FAMILY(Exponential)
    BREAKIN_EASING_FAMILY(Circular)
    BREAKIN_EASING_FAMILY(Elastic)
    BREAKIN_EASING_FAMILY(Back)
    BREAKIN_EASING_FAMILY(Bounce)
#undef BREAKIN_EASING_FAMILY

    // Overshoot of Back.In/Out, and of Back.InOut (1.70158 x 1.525).
    static constexpr float s = 1.70158f;
    static constexpr float s2 = 2.5949095f;
};

}  // namespace Common
