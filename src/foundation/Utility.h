#pragma once
// General helpers: the "[Zal]: " debug line, escaping of non-ASCII text,
// delayed actions on tweens, rounding, 64-bit values in the store, random
// picks and shuffles, taps and what lies under the cursor, and a parabola
// through three points.
#include <cstdint>
#include <functional>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/RandomSequence.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/RaycastHit.h"
#include "platform/tween/Tween.h"

namespace Common {

class Utility {
public:
    // "[Zal]: " followed by the message.
    static void Dlog(std::string_view message);

    // Every UTF-16 code unit of the text from 128 up becomes "\u" and eight
    // lower-case hex digits (U+00E9 gives "\u000000e9"); the rest is copied.
    static std::string EncodeNonAsciiCharacters(std::string_view value);
    // Every "\u" followed by eight letters or digits becomes two UTF-16 code
    // units: the first four digits in hex, then the last four. A first half
    // of 0000 is the padding Encode writes and gives no unit, so decoding
    // encoded text gives the text back; a match that is not all hex digits
    // is copied as it is. Text in and out is UTF-8.
    static std::string DecodeEncodedNonAsciiCharacters(std::string_view value);

    // A tween of a dummy value on go from 0 to 1 over `time` seconds; the
    // callback runs when it completes.
    static platform::TweenRef DelayedAction(platform::GameObject* go, float time,
                                            std::function<void()> callback);
    // Cancels every tween running on go.
    static void CancelDelayedAction(platform::GameObject* go);

    static platform::Color Alpha(platform::Color color, float alpha) {
        color.a = alpha;
        return color;
    }

    // "0" for an absent or empty text, else the text.
    static std::string ZeroIfEmpty(std::string_view s) { return s.empty() ? "0" : std::string(s); }
    static std::string ZeroIfEmpty(const char* s) {
        return ZeroIfEmpty(s ? std::string_view(s) : std::string_view());
    }

    // number truncated towards zero to a multiple of multiplicity (1234, 100
    // gives 1200; -1234 gives -1200). A multiplicity of 0 leaves the number
    // as it is.
    static int32_t RoundTo(int32_t number, int32_t multiplicity);
    static int64_t RoundTo(int64_t number, int64_t multiplicity);

    // The store keeps the low 32 bits; reading widens them with the sign
    // (0 when the key is absent).
    static int64_t KeyValueStoreGetLong(std::string_view key);
    static void KeyValueStoreSetLong(std::string_view key, int64_t value);

    // Endless random picks of the map's keys (values); see RandomSequence.
    template <class Map>
    static RandomSequence<typename Map::key_type> RandomKeys(const Map& dict) {
        return RandomSequence<typename Map::key_type>([&dict] {
            std::vector<typename Map::key_type> keys;
            for (auto& kv : dict)
                keys.push_back(kv.first);
            return keys;
        });
    }
    template <class Map>
    static RandomSequence<typename Map::mapped_type> RandomValues(const Map& dict) {
        return RandomSequence<typename Map::mapped_type>([&dict] {
            std::vector<typename Map::mapped_type> values;
            for (auto& kv : dict)
                values.push_back(kv.second);
            return values;
        });
    }

    // `length` freshly constructed values.
    template <class T>
    static std::vector<T> InitializeArray(size_t length) {
        return std::vector<T>(length);
    }

    // Lists: for i = 0 .. n-1 swap i with a uniform j in [i, n).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i)
            std::swap(list[i], list[platform::Random::Range(i, n)]);
    }
    // Arrays (any other random-access range): for i = n-1 down to 1 swap i
    // with a uniform j in [0, i), so every element leaves its place.
    template <std::ranges::random_access_range A>
    static void Shuffle(A&& array) {
        auto first = std::ranges::begin(array);
        int n = static_cast<int>(std::ranges::size(array));
        for (int i = n - 1; i >= 1; --i)
            std::ranges::iter_swap(first + i, first + platform::Random::Range(0, i));
    }

    // The element at a uniform index; a value-initialised one when empty.
    template <std::ranges::random_access_range L>
    static std::ranges::range_value_t<L> Random(const L& list) {
        int n = static_cast<int>(std::ranges::size(list));
        if (n == 0) return {};
        return std::ranges::begin(list)[platform::Random::Range(0, n)];
    }

    // True when any current touch is in its ended phase (the left mouse
    // button reads as a touch on a desktop).
    static bool IsTap();

    // True when any current touch lies over an element of the interface.
    static bool IsTapOverSceneObject();

    // The 2D colliders of the named layer at the world point under the mouse
    // (the main camera's conversion); none without a main camera.
    static std::vector<platform::Collider2D*> GetObjectsUnderCursor(const std::string& layerName);
    // The 3D colliders of the named layer along the main camera's ray through
    // the mouse, up to 100 units away, nearest first.
    static std::vector<platform::RaycastHit> GetObjectsUnderCursor3D(const std::string& layerName);

    // y = A x^2 + B x + C through the three points; false (and all zero)
    // when two of them share an x.
    static bool CalculateParabolaABC(platform::Vec2 p1, platform::Vec2 p2, platform::Vec2 p3,
                                     float& A, float& B, float& C);
};

}  // namespace Common
