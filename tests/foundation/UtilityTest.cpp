/*
 * Checks the general helpers: text escapes, rounding, curve fitting, narrowed integers, shuffles,
 * random picks, delayed actions, and touch and cursor queries. Functions that depend only on their
 * arguments are mostly run over tables of input and expected result, without the fixture. Random
 * helpers are called many times and judged by which results turn up, so their loop counts matter.
 * The helpers that depend on time, input or colliders have events queued first and are asked again
 * after the engine has stepped a frame.
 */
#include "foundation/Utility.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "FoundationFixture.h"
#include "foundation/Helper.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"

using Common::Utility;
using Common::RTHelper::Helper;

namespace {

class UtilityTest : public FoundationTest {};

TEST(UtilityText, EncodeAndDecodeNonAsciiCharacters) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // Each UTF-16 code unit outside ASCII is written as a backslash, a u and eight hex digits, so
    // U+00E9 becomes 000000e9. ASCII passes through untouched, even a backslash that is followed
    // by a u.
    const Case cases[] = {
        {"plain ASCII, with \\ and \\u", "plain ASCII, with \\ and \\u"},
        {"", ""},
        {"caf\u00e9", "caf\\u000000e9"},
        {"\u20ac5", "\\u000020ac5"},
        // Beyond the basic plane: two code units, each written on its own.
        {"\U0001F600", "\\u0000d83d\\u0000de00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utility::EncodeNonAsciiCharacters(c.text), c.encoded) << c.text;
        // The same row is read backwards, so decoding has to undo encoding. In the last row the
        // two halves come from neighbouring groups and must still join into one character.
        EXPECT_EQ(Utility::DecodeEncodedNonAsciiCharacters(c.encoded), c.text) << c.encoded;
    }
}

TEST(UtilityText, DecodeReadsEightDigitsAsTwoCodeUnits) {
    struct Case {
        const char* encoded;
        const char* decoded;
    };
    // The eight digits are split into two 16-bit halves. 00410042 gives 0041 and 0042, which is
    // "AB"; d83dde00 gives a surrogate pair that joins into U+1F600. A high half of zero adds no
    // character, so 000000e9 gives just U+00E9.
    const Case cases[] = {
        {"\\ud83dde00", "\U0001F600"},      // a surrogate pair in one group
        {"\\u00410042", "AB"},              // two units, both kept
        {"x\\u000000e9y", "x\u00e9y"},      // text around a match is copied
        {"\\u000000e9123", "\u00e9123"},    // only eight digits belong to it
        {"\\u00e9", "\\u00e9"},             // too short: not a match
        {"\\u0000zz41", "\\u0000zz41"},     // letters that are not hex stay
        {"\\\\u000000e9", "\\\u00e9"},      // the second backslash starts it
        {"\\u0000d83d!", "\xEF\xBF\xBD!"},  // a lone surrogate: U+FFFD
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utility::DecodeEncodedNonAsciiCharacters(c.encoded), c.decoded) << c.encoded;
}

TEST(UtilityNumbers, RoundToTruncatesTowardsZero) {
    struct Case {
        int64_t number, multiplicity, expected;
    };
    // The number is divided, cut towards zero and multiplied back: -7 / 5 is -1, giving -5 and not
    // -10. The sign of the multiple does not matter, as 7 / -5 is -1 and -1 * -5 is 5. A multiple
    // of 0 returns the number unchanged instead of dividing by zero.
    const Case cases[] = {
        {7, 5, 5}, {-7, 5, -5}, {10, 5, 10}, {1234, 100, 1200},      {-1234, 100, -1200},
        {4, 5, 0}, {7, -5, 5},  {7, 0, 7},   {INT_MIN, -1, INT_MIN}, {INT_MAX, 1, INT_MAX},
    };
    for (const auto& c : cases) {
        // Every row fits in 32 bits, so the casts lose nothing and the same table serves both the
        // 32-bit and the 64-bit form.
        EXPECT_EQ(
            Utility::RoundTo(static_cast<int32_t>(c.number), static_cast<int32_t>(c.multiplicity)),
            c.expected)
            << c.number << " " << c.multiplicity;
        EXPECT_EQ(Utility::RoundTo(c.number, c.multiplicity), c.expected);
    }
    // The number is 1099511627783, far beyond 32 bits, and rounds to 1099511627000. A form that
    // narrowed its argument would fail here.
    EXPECT_EQ(Utility::RoundTo(int64_t{1} << 40 | 7, int64_t{1000}),
              ((int64_t{1} << 40 | 7) / 1000) * 1000);
    // The plain quotient would be 2^63, which does not fit in the type, so this pair needs
    // handling of its own; the number itself is expected back.
    EXPECT_EQ(Utility::RoundTo(INT64_MIN, int64_t{-1}), INT64_MIN);
}

TEST(UtilityNumbers, ParabolaThroughThreePoints) {
    // The outputs start with wrong values, so a successful call has to write all three.
    float A = -1, B = -1, C = -1;
    // y = 2x^2 - 3x + 1
    auto y = [](float x) { return 2 * x * x - 3 * x + 1; };
    // The points are (-1, 6), (0.5, 0) and (3, 10). Their x values are unevenly spaced, so a
    // formula that assumed equal steps would fail.
    ASSERT_TRUE(Utility::CalculateParabolaABC({-1, y(-1)}, {0.5f, y(0.5f)}, {3, y(3)}, A, B, C));
    EXPECT_NEAR(A, 2, 1e-5);
    EXPECT_NEAR(B, -3, 1e-5);
    EXPECT_NEAR(C, 1, 1e-5);

    // Two points share x = 1 with different heights, so no such curve exists. The call reports
    // this and also clears the outputs, which still hold 2, -3 and 1 from the fit above.
    EXPECT_FALSE(Utility::CalculateParabolaABC({1, 0}, {1, 5}, {2, 3}, A, B, C));
    EXPECT_EQ(A, 0);
    EXPECT_EQ(B, 0);
    EXPECT_EQ(C, 0);
}

TEST(UtilityText, ZeroIfEmpty) {
    EXPECT_EQ(Utility::ZeroIfEmpty(""), "0");
    // A null pointer counts as empty, while a single space in the last check is text and is kept.
    EXPECT_EQ(Utility::ZeroIfEmpty(static_cast<const char*>(nullptr)), "0");
    EXPECT_EQ(Utility::ZeroIfEmpty("12"), "12");
    EXPECT_EQ(Utility::ZeroIfEmpty(" "), " ");
}

TEST_F(UtilityTest, LongValuesKeepTheirLowThirtyTwoBits) {
    struct Case {
        int64_t stored, read;
    };
    // Only the low 32 bits survive, read as a signed number: 2^32 + 5 comes back as 5, 0xFFFFFFFF
    // as -1, and 2147483648 as -2147483648. Values that fit come back unchanged.
    const Case cases[] = {
        {(int64_t{1} << 32) + 5, 5},         {0xFFFFFFFFll, -1}, {-7, -7}, {INT32_MAX, INT32_MAX},
        {int64_t{INT32_MAX} + 1, INT32_MIN},
    };
    EXPECT_EQ(Utility::KeyValueStoreGetLong("absent"), 0);
    for (const auto& c : cases) {
        Utility::KeyValueStoreSetLong("long", c.stored);
        EXPECT_EQ(Utility::KeyValueStoreGetLong("long"), c.read) << c.stored;
        // The value is stored as an ordinary int, so code reading the key directly sees the same
        // narrowed number.
        EXPECT_EQ(store().GetInt("long"), static_cast<int32_t>(c.read));
    }
}

TEST_F(UtilityTest, ArrayShuffleMovesEveryElement) {
    for (int n = 0; n <= 7; ++n) {
        for (int round = 0; round < 50; ++round) {
            std::vector<int> a(n);
            std::iota(a.begin(), a.end(), 0);
            // The span selects the array form, which is the one that moves every element. Passing
            // the vector itself would select the list form, where elements may stay in place.
            std::span<int> asArray(a);
            Utility::Shuffle(asArray);
            std::vector<int> sorted = a;
            std::sort(sorted.begin(), sorted.end());
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(sorted[i], i) << "not a permutation";
            // An array of one element has nowhere to move it, so the check starts at two.
            if (n >= 2) {
                for (int i = 0; i < n; ++i)
                    ASSERT_NE(a[i], i) << "n=" << n << " kept " << i;
            }
        }
    }
    std::array<int, 1> one{42};
    Utility::Shuffle(one);
    EXPECT_EQ(one[0], 42);
}

TEST_F(UtilityTest, ListShufflesArePermutationsThatMayKeepPlaces) {
    // List shuffles (and Helper's IList form) draw j from [i, n), so an
    // element may stay; over many rounds some do.
    struct Way {
        const char* name;
        std::function<void(std::vector<int>&)> shuffle;
    };
    // The span in the last row picks another overload of the helper, which follows the list rule
    // and not the array rule.
    const Way ways[] = {
        {"Utility list", [](std::vector<int>& v) { Utility::Shuffle(v); }},
        {"Helper list", [](std::vector<int>& v) { Helper::Shuffle(v); }},
        {"Helper ilist", [](std::vector<int>& v) { Helper::Shuffle(std::span<int>(v)); }},
    };
    for (const auto& way : ways) {
        bool someStayed = false;
        std::set<std::vector<int>> seen;
        for (int round = 0; round < 200; ++round) {
            std::vector<int> v{0, 1, 2, 3};
            way.shuffle(v);
            seen.insert(v);
            std::vector<int> sorted = v;
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3})) << way.name;
            for (int i = 0; i < 4; ++i)
                someStayed |= v[i] == i;
        }
        EXPECT_TRUE(someStayed) << way.name;
        // Four elements have 4 * 3 * 2 * 1 = 24 orders. Fewer rounds would make it more likely
        // that one of them is not drawn.
        EXPECT_EQ(seen.size(), 24u) << way.name << ": every order turns up";
    }
}

TEST_F(UtilityTest, RandomPicksFromTheListAndEmptyGivesDefault) {
    std::vector<int> v{3, 5, 7};
    std::set<int> seen;
    for (int i = 0; i < 100; ++i)
        seen.insert(Utility::Random(v));
    // Both the first and the last element have to turn up, which catches an index range that is
    // one too short at either end.
    EXPECT_EQ(seen, (std::set<int>{3, 5, 7}));
    std::set<int> helperSeen;
    // A set has no access by index, so this covers picking from a container that can only be
    // walked through.
    std::set<int> asSet{3, 5, 7};
    for (int i = 0; i < 100; ++i)
        helperSeen.insert(Helper::Random(asSet));
    EXPECT_EQ(helperSeen, asSet);
    // An empty container gives a default value and no error, so for integers the caller cannot
    // tell it from a stored 0.
    EXPECT_EQ(Utility::Random(std::vector<std::string>{}), "");
    EXPECT_EQ(Helper::Random(std::set<int>{}), 0);
}

TEST_F(UtilityTest, RandomKeysAndValuesAreEndlessLazyPicks) {
    std::map<std::string, int> dict{{"a", 1}, {"b", 2}, {"c", 3}};
    // The sequences refer to the map without copying it yet, so the map has to stay alive until
    // iteration begins.
    auto keys = Utility::RandomKeys(dict);
    auto values = Utility::RandomValues(dict);
    // The snapshot is taken when iteration begins, not when the sequence is made.
    dict["d"] = 4;

    std::set<std::string> seenKeys;
    int taken = 0;
    for (const auto& k : keys) {
        seenKeys.insert(k);
        if (++taken == 200) break;  // well past the map's size: it does not end
    }
    EXPECT_EQ(seenKeys, (std::set<std::string>{"a", "b", "c", "d"}));

    std::set<int> seenValues;
    // Stepped by hand with a fixed count, because a loop that waited for the end would not finish.
    auto it = values.begin();
    for (int i = 0; i < 200; ++i, ++it)
        seenValues.insert(*it);
    EXPECT_EQ(seenValues, (std::set<int>{1, 2, 3, 4}));

    std::map<int, int> empty;
    auto none = Utility::RandomKeys(empty);
    // With nothing to pick from, the sequence has to be over at once.
    EXPECT_TRUE(none.begin() == none.end());
}

TEST_F(UtilityTest, RandomIndexByWeightFollowsTheWeights) {
    // The weights add up to 4, so about 500 of the 2000 draws should give index 0 and about 1500
    // index 2. Asking below only for more than twice as many leaves room for chance.
    std::vector<float> skipMiddle{1, 0, 3};
    std::vector<int> hits(3, 0);
    for (int i = 0; i < 2000; ++i)
        ++hits[Helper::GetRandomIndexByWeight(skipMiddle)];
    EXPECT_EQ(hits[1], 0);
    EXPECT_GT(hits[2], hits[0] * 2) << "index 2 weighs three times index 0";

    EXPECT_EQ(Helper::GetRandomIndexByWeight(std::vector<float>{0, 0, 0}), 0);
    // For an empty list the 0 is not a valid index, so callers have to check for emptiness
    // themselves.
    EXPECT_EQ(Helper::GetRandomIndexByWeight(std::vector<float>{}), 0);
    // Leading entries of weight zero must be skipped on every draw, even when the random number is
    // at the bottom of its range.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(Helper::GetRandomIndexByWeight(std::vector<float>{0, 0, 5}), 2);
}

TEST_F(UtilityTest, DelayedActionRunsOnCompletionUnlessCancelled) {
    auto* go = engine().CreateObject("timer");
    int done = 0, cancelled = 0;
    // The action is tied to the object it is given, and that object is also what cancelling takes.
    Utility::DelayedAction(go, 0.5f, [&] { ++done; });
    auto* other = engine().CreateObject("other");
    Utility::DelayedAction(other, 0.2f, [&] { ++cancelled; });
    // Three frames have to end before the 0.2 seconds of the second timer, and the 28 frames in
    // all before the 0.5 seconds of the first, so these counts depend on the fixture's frame
    // length.
    Frames(3);
    Utility::CancelDelayedAction(other);
    Frames(25);
    EXPECT_EQ(done, 0) << "not before its time";
    Seconds(0.2);
    EXPECT_EQ(done, 1);
    // The cancelled action would have been due long before this point, so a zero shows that it was
    // really dropped and not just late.
    EXPECT_EQ(cancelled, 0);
}

TEST_F(UtilityTest, IsTapWhileATouchEnds) {
    std::vector<bool> taps;
    input().At(1, platform::InputEvent::TouchDown(0, {10, 10}));
    input().At(3, platform::InputEvent::TouchUp(0, {10, 10}));
    for (int i = 0; i < 5; ++i) {
        engine().Frame();
        taps.push_back(Utility::IsTap());
    }
    // Entries follow the frame numbers: touching down on frame 1 and holding on frame 2 do not
    // count, the release on frame 3 does, and the answer is false again one frame later.
    EXPECT_EQ(taps, (std::vector<bool>{false, false, false, true, false}));
}

TEST_F(UtilityTest, IsTapOverSceneObjectWhenATouchIsOverTheInterface) {
    platform::Screen::SetSize(540, 960);
    // Interface state is shared by the whole program, so it is cleared before attaching to this
    // engine and again at the end, where a canvas left behind could reach other tests.
    platform::ui::UI::Reset();
    platform::ui::UI::Attach(engine());
    auto* canvas = engine().CreateObject("Canvas");
    canvas->AddComponent<platform::ui::Canvas>();
    auto* button = engine().CreateObject("button", &canvas->transform());
    auto* rt = button->AddComponent<platform::ui::RectTransform>();
    // Both anchors sit in the corner at the origin, so the position set below is measured in plain
    // screen units.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta({100, 100});
    rt->SetAnchoredPosition({100, 100});  // covers 50..150 on both axes
    button->AddComponent<platform::ui::Image>();

    // The first touch at (400, 400) misses the button and gives false by itself. The second at
    // (120, 80) lies within 50..150 and turns the answer true from frame 3 on; one touch over the
    // interface is enough, and it stays true while held.
    input().At(1, platform::InputEvent::TouchDown(0, {400, 400}));
    input().At(3, platform::InputEvent::TouchDown(1, {120, 80}));
    std::vector<bool> over;
    for (int i = 0; i < 5; ++i) {
        engine().Frame();
        over.push_back(Utility::IsTapOverSceneObject());
    }
    EXPECT_EQ(over, (std::vector<bool>{false, false, false, true, true}));
    platform::ui::UI::Reset();
}

TEST_F(UtilityTest, ObjectsUnderTheCursorOnANamedLayer) {
    platform::Screen::SetSize(540, 960);
    EXPECT_TRUE(Utility::GetObjectsUnderCursor3D("Loot").empty()) << "no camera";
    auto* camera = engine().CreateObject("camera");
    auto* cam = camera->AddComponent<platform::Camera>();

    struct Box {
        const char* name;
        float z;
        int layer;
    };
    // The boxes on layer 12 are the ones the name "Loot" selects. The far one is made first, so
    // the expected order has to come from distance. The wall at 8 stands between the two and must
    // neither appear nor block the one at 20, and 150 is beyond the length of the ray.
    const Box boxes[] = {
        {"far loot", 20, 12}, {"near loot", 5, 12}, {"wall", 8, 0}, {"beyond reach", 150, 12}};
    for (const auto& b : boxes) {
        auto* go = engine().CreateObject(b.name);
        go->SetLayer(b.layer);
        go->transform().SetPosition({0, 0, b.z});
        go->AddComponent<platform::BoxCollider>();
    }
    input().PointerMove(0, {270, 480});  // the middle of the screen
    // The pointer movement is queued, so the query sees the new position only after a frame.
    engine().Frame();
    std::vector<std::string> hit;
    for (auto& h : Utility::GetObjectsUnderCursor3D("Loot"))
        hit.push_back(h.collider()->gameObject().name());
    EXPECT_EQ(hit, (std::vector<std::string>{"near loot", "far loot"}));
    // An unknown layer name selects nothing, rather than dropping the filter and returning every
    // object.
    EXPECT_TRUE(Utility::GetObjectsUnderCursor3D("NoSuchLayer").empty());

    // 2D: an orthographic view, colliders at the world point under the mouse.
    cam->orthographic = true;
    // The camera moves back so that the flat objects at z = 0 lie in front of it.
    camera->transform().SetPosition({0, 0, -10});
    struct Flat {
        const char* name;
        float x;
        int layer;
    };
    // One object fits, one is at the same place on another layer, and one has the right layer but
    // lies 3 units aside. The boxes from the first half are still in the scene and must not show
    // up among the 2D hits.
    const Flat flats[] = {{"sector", 0, 12}, {"backdrop", 0, 0}, {"other sector", 3, 12}};
    for (const auto& f : flats) {
        auto* go = engine().CreateObject(f.name);
        go->SetLayer(f.layer);
        go->transform().SetPosition({f.x, 0, 0});
        go->AddComponent<platform::BoxCollider2D>();
    }
    std::vector<std::string> flatHits;
    for (auto* c : Utility::GetObjectsUnderCursor("Loot"))
        flatHits.push_back(c->gameObject().name());
    EXPECT_EQ(flatHits, (std::vector<std::string>{"sector"}));
}

TEST(UtilityMisc, AlphaAndInitializeArray) {
    EXPECT_EQ(Utility::Alpha(platform::Color(0.1f, 0.2f, 0.3f, 1), 0.5f),
              platform::Color(0.1f, 0.2f, 0.3f, 0.5f));
    // The array comes back with three usable empty strings, not with zero length.
    auto strings = Utility::InitializeArray<std::string>(3);
    EXPECT_EQ(strings, (std::vector<std::string>(3)));
}

}  // namespace
