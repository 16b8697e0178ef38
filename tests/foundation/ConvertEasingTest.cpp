/*
 * Checks number parsing, the easing curves and the material blend setup against tables of fixed
 * inputs and expected results. The code under test is called straight, without an engine, so no
 * test depends on frames or on state left by another. The easing tests share one table of function
 * pointers, so a property such as running from 0 to 1 is checked the same way for each curve
 * family.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/ConvertUtil.h"
#include "foundation/Easing.h"
#include "foundation/ShaderUtils.h"
#include "platform/render/Material.h"

using Common::Easing;
using Common::Convert::ConvertUtil;

namespace {

// Pins how the number is picked out of free text: parsing starts at the first digit, takes a minus
// only when it stands directly before it, and stops at the next non-digit. So "12abc34" gives 12,
// not 1234, and "--3" gives -3 because just the nearer minus counts. Null, empty and digit-free
// text give 0 and do not throw. Both widths must agree on this whole table.
TEST(ConvertUtil, TakesTheFirstRunOfDigits) {
    struct Case {
        const char* text;
        int64_t expected;
    };
    const Case cases[] = {
        {"", 0},
        {nullptr, 0},
        {"no digits here", 0},
        {"abc 15def", 15},
        {"12abc34", 12},
        {"x-7y", -7},
        {"- 5", 5},  // the minus must touch the digits
        {"--3", -3},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConvertUtil::ToInt(c.text), c.expected) << (c.text ? c.text : "(null)");
        EXPECT_EQ(ConvertUtil::ToLong(c.text), c.expected) << (c.text ? c.text : "(null)");
    }
    // Values that fit 64 bits but not 32: ToLong must return them in full, while 2147483648 makes
    // ToInt throw in the next test.
    EXPECT_EQ(ConvertUtil::ToLong("a 9223372036854775807"), INT64_MAX);
    EXPECT_EQ(ConvertUtil::ToLong("2147483648"), 2147483648ll);
}

// The first value past each limit must throw, so 2147483648 fails where 2147483647 passed above.
// The 23-digit text goes far beyond 64 bits, so the check has to work while digits accumulate and
// not on a wrapped result.
TEST(ConvertUtil, BeyondRangeThrowsOverflow) {
    EXPECT_THROW(ConvertUtil::ToInt("2147483648"), std::overflow_error);
    EXPECT_THROW(ConvertUtil::ToInt("cd -2147483649"), std::overflow_error);
    EXPECT_THROW(ConvertUtil::ToLong("9223372036854775808"), std::overflow_error);
    EXPECT_THROW(ConvertUtil::ToLong("99999999999999999999999"), std::overflow_error);
}

using Fn = float (*)(float);
// One row per curve family. A family added here is picked up by both property tests below; the
// name appears in failure messages and also selects the special treatment of Elastic, so its
// spelling matters.
struct Family {
    const char* name;
    Fn in, out, inOut;
};
const Family kFamilies[] = {
    {"Quadratic", Easing::Quadratic::In, Easing::Quadratic::Out, Easing::Quadratic::InOut},
    {"Cubic", Easing::Cubic::In, Easing::Cubic::Out, Easing::Cubic::InOut},
    {"Quartic", Easing::Quartic::In, Easing::Quartic::Out, Easing::Quartic::InOut},
    {"Quintic", Easing::Quintic::In, Easing::Quintic::Out, Easing::Quintic::InOut},
    {"Sinusoidal", Easing::Sinusoidal::In, Easing::Sinusoidal::Out, Easing::Sinusoidal::InOut},
    {"Exponential", Easing::Exponential::In, Easing::Exponential::Out, Easing::Exponential::InOut},
    {"Circular", Easing::Circular::In, Easing::Circular::Out, Easing::Circular::InOut},
    {"Elastic", Easing::Elastic::In, Easing::Elastic::Out, Easing::Elastic::InOut},
    {"Back", Easing::Back::In, Easing::Back::Out, Easing::Back::InOut},
    {"Bounce", Easing::Bounce::In, Easing::Bounce::Out, Easing::Bounce::InOut},
};

TEST(Easing, EveryFunctionRunsFromZeroToOne) {
    // Exact equality is fine here because a linear curve returns its input without arithmetic that
    // could round.
    EXPECT_EQ(Easing::Linear(0.3f), 0.3f);
    for (const auto& f : kFamilies) {
        // Elastic's in-out form has no end guards: it lands within 2^-11.
        float tol = std::string(f.name) == "Elastic" ? 1e-3f : 1e-6f;
        // 2^-11 is about 0.00049, so 1e-3 accepts Elastic's miss at the ends, while the other
        // families must hit them to 1e-6.
        for (Fn fn : {f.in, f.out, f.inOut}) {
            EXPECT_NEAR(fn(0), 0, tol) << f.name;
            EXPECT_NEAR(fn(1), 1, tol) << f.name;
        }
    }
}

TEST(Easing, OutMirrorsInAndInOutIsSymmetric) {
    for (const auto& f : kFamilies) {
        if (std::string(f.name) == "Elastic") continue;  // its two halves differ in phase
        // The points lie on both sides of 0.5, so each half of the in-out forms is evaluated. With
        // k = 0.3, out(0.3) must equal 1 - in(0.7), and inOut(0.3) + inOut(0.7) must be 1.
        for (float k : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            EXPECT_NEAR(f.out(k), 1 - f.in(1 - k), 1e-5) << f.name << " k=" << k;
            EXPECT_NEAR(f.inOut(k) + f.inOut(1 - k), 1, 1e-5) << f.name << " k=" << k;
        }
    }
    // Elastic was skipped in the loop for its in-out form alone; its plain in and out forms still
    // mirror each other.
    EXPECT_NEAR(Easing::Elastic::Out(0.3f), 1 - Easing::Elastic::In(0.7f), 1e-5);
}

// Absolute values catch a wrong exponent or constant that the symmetry tests would let through.
// Quadratic.InOut(0.25) is 2 * 0.25^2 = 0.125, and Quartic.InOut(0.75) is 1 - 8 * 0.25^4 =
// 0.96875. Back goes below 0 and Elastic above 1 on purpose. The three Bounce points fall on the
// second, third and fourth arcs, for example 7.5625 * (0.5 - 6/11)^2 + 0.75 = 0.765625.
TEST(Easing, ClosedFormsAtChosenPoints) {
    struct Case {
        const char* name;
        Fn fn;
        float k, expected;
    };
    const Case cases[] = {
        {"Quadratic.InOut", Easing::Quadratic::InOut, 0.25f, 0.125f},
        {"Quadratic.InOut", Easing::Quadratic::InOut, 0.75f, 0.875f},
        {"Cubic.Out", Easing::Cubic::Out, 0.5f, 0.875f},
        {"Quartic.InOut", Easing::Quartic::InOut, 0.75f, 0.96875f},
        {"Quintic.In", Easing::Quintic::In, 0.5f, 0.03125f},
        {"Sinusoidal.In", Easing::Sinusoidal::In, 0.5f, 0.29289322f},
        {"Exponential.In", Easing::Exponential::In, 0.5f, 0.03125f},
        {"Exponential.InOut", Easing::Exponential::InOut, 0.25f, 0.015625f},
        {"Circular.Out", Easing::Circular::Out, 0.5f, 0.8660254f},
        {"Elastic.Out", Easing::Elastic::Out, 0.25f, 1.125f},
        {"Elastic.InOut", Easing::Elastic::InOut, 0.3f, 0.03125f},
        {"Back.In", Easing::Back::In, 0.5f, -0.0876975f},
        {"Back.InOut", Easing::Back::InOut, 0.25f, -0.0996818f},
        {"Bounce.Out", Easing::Bounce::Out, 0.5f, 0.765625f},
        {"Bounce.Out", Easing::Bounce::Out, 0.8f, 0.94f},
        {"Bounce.Out", Easing::Bounce::Out, 0.95f, 0.98453125f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.fn(c.k), c.expected, 1e-5) << c.name << "(" << c.k << ")";
}

TEST(ShaderUtils, RenderModesSetBlendDepthKeywordsAndQueue) {
    using Mode = Common::ShaderUtils::BlendMode;
    struct Case {
        Mode mode;
        int src, dst, zWrite;
        bool alphaTest, alphaBlend, premultiply;
        int queue;
    };
    // The order matters because the material is reused: each keyword switched on by one row has to
    // be off in the next, and Opaque comes last to show that the queue returns to -1 after 3000.
    const Case cases[] = {
        {Mode::Cutout, 1, 0, 1, true, false, false, 2450},
        {Mode::Fade, 5, 10, 0, false, true, false, 3000},
        {Mode::Transparent, 1, 10, 0, false, false, true, 3000},
        {Mode::Opaque, 1, 0, 1, false, false, false, -1},
    };
    // One material through every mode in turn, so each must undo the last.
    platform::Material m("m");
    for (const auto& c : cases) {
        Common::ShaderUtils::ChangeRenderMode(m, c.mode);
        int mode = static_cast<int>(c.mode);
        EXPECT_EQ(m.GetInt("_SrcBlend"), c.src) << mode;
        EXPECT_EQ(m.GetInt("_DstBlend"), c.dst) << mode;
        EXPECT_EQ(m.GetInt("_ZWrite"), c.zWrite) << mode;
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), c.alphaTest) << mode;
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), c.alphaBlend) << mode;
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), c.premultiply) << mode;
        EXPECT_EQ(m.rawRenderQueue(), c.queue) << mode;
    }
    // Fade first gives the material known settings, so an unknown mode that fell back to some
    // default would show up as a new version or another _SrcBlend.
    Common::ShaderUtils::ChangeRenderMode(m, Mode::Fade);
    auto version = m.version();
    Common::ShaderUtils::ChangeRenderMode(m, static_cast<Mode>(7));
    EXPECT_EQ(m.version(), version) << "an unknown mode changes nothing";
    EXPECT_EQ(m.GetInt("_SrcBlend"), 5);
}

}  // namespace
