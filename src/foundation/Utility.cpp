/*
 * Carries out the helpers that are not templates, keeping no state of its own: input and the main
 * camera are read afresh on each call, and long values go to whatever store Store::Get returns.
 * Both escaping methods first turn UTF-8 into UTF-16 code units, because an escape stands for code
 * units and not for bytes. Decoding gathers all units before converting back, so surrogate halves
 * from neighbouring escapes can meet again.
 */
#include "foundation/Utility.h"

#include <fmt/format.h>

#include "foundation/Store.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"

namespace Common {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// UTF-8 to UTF-16 code units; a malformed byte sequence gives U+FFFD.
std::u16string ToUtf16(std::string_view s) {
    std::u16string out;
    // No input byte yields more than one unit (four bytes make at most two), so this reservation
    // is enough.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        char32_t cp;
        size_t len;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            len = 4;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        bool ok = i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) {
            unsigned char c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Smallest code point allowed for each sequence length, indexed by len. It rejects
        // overlong forms: C0 80 decodes to 0 with len 2, which is below 0x80.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            // Only the lead byte is consumed, so the bytes after it are examined again: E2 82 41
            // gives U+FFFD twice and then "A".
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Code points past 16 bits are split into a surrogate pair: U+1F600 leaves 0xF600,
            // whose upper bits give D83D and lower ten bits DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

// Does not check for surrogates or range; ToUtf8 replaces lone surrogates before calling. U+00E9
// takes the two-byte branch and gives C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// UTF-16 code units to UTF-8; a surrogate without its partner gives U+FFFD.
std::string ToUtf8(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            // Reverses the split in ToUtf16; the extra increment below steps over the low half,
            // which is already used.
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

bool IsAsciiAlnum(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Four hex digits as a code unit; -1 when one is not a hex digit.
int32_t HexUnit(const char16_t* p) {
    // Four digits reach at most 0xFFFF, so a valid result can't be mistaken for -1.
    int32_t v = 0;
    for (int k = 0; k < 4; ++k) {
        int d = HexDigit(p[k]);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

}  // namespace

void Utility::Dlog(std::string_view message) {
    std::string line = "[Zal]: ";
    line.append(message);
    platform::Log::Info(line);
}

std::string Utility::EncodeNonAsciiCharacters(std::string_view value) {
    std::string out;
    for (char16_t u : ToUtf16(value)) {
        if (u < 128)
            out.push_back(static_cast<char>(u));
        else
            out += fmt::format("\\u{:08x}", static_cast<unsigned>(u));
    }
    return out;
}

std::string Utility::DecodeEncodedNonAsciiCharacters(std::string_view value) {
    std::u16string in = ToUtf16(value);
    std::u16string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        // The length is tested before any later unit is read, which keeps the accesses up to i + 9
        // in bounds here and in HexUnit.
        bool match = in[i] == u'\\' && i + 10 <= in.size() && in[i + 1] == u'u';
        for (size_t k = 2; match && k < 10; ++k)
            match = IsAsciiAlnum(in[i + k]);
        int32_t high = match ? HexUnit(&in[i + 2]) : -1;
        int32_t low = match ? HexUnit(&in[i + 6]) : -1;
        if (high < 0 || low < 0) {
            // Only this one unit is copied and the scan resumes right after it, so an escape
            // starting inside the rejected text is still found.
            out.push_back(in[i]);
            ++i;
            continue;
        }
        if (high != 0) out.push_back(static_cast<char16_t>(high));
        out.push_back(static_cast<char16_t>(low));
        i += 10;
    }
    return ToUtf8(out);
}

platform::TweenRef Utility::DelayedAction(platform::GameObject* go, float time,
                                          std::function<void()> callback) {
    // The tweened value is ignored; the tween serves only as a timer. Being attached to go, it is
    // also what CancelDelayedAction stops, together with go's other tweens.
    return platform::Tween::Value(go, 0.f, 1.f, time, [](float) {})
        .SetOnComplete(std::move(callback));
}

void Utility::CancelDelayedAction(platform::GameObject* go) {
    platform::Tween::Cancel(go);
}

int32_t Utility::RoundTo(int32_t number, int32_t multiplicity) {
    // 0 would divide by zero; -1 would overflow on the smallest number, and
    // every number is a multiple of it anyway.
    if (multiplicity == 0 || multiplicity == -1) return number;
    // The remainder takes the sign of number, which is what truncates towards zero: -1234 % 100 is
    // -34, and subtracting it gives -1200. The result never lies further from zero than number, so
    // it can't overflow.
    return number - number % multiplicity;
}

int64_t Utility::RoundTo(int64_t number, int64_t multiplicity) {
    // The same two divisors are excluded for the same reasons as in the 32-bit version.
    if (multiplicity == 0 || multiplicity == -1) return number;
    return number - number % multiplicity;
}

int64_t Utility::KeyValueStoreGetLong(std::string_view key) {
    return Store::Get().GetLong(key, 0);
}

void Utility::KeyValueStoreSetLong(std::string_view key, int64_t value) {
    Store::Get().SetLong(key, value);
}

bool Utility::IsTap() {
    for (int i = 0; i < platform::Input::touchCount(); ++i)
        if (platform::Input::GetTouch(i).phase == platform::TouchPhase::Ended) return true;
    return false;
}

bool Utility::IsTapOverSceneObject() {
    for (int i = 0; i < platform::Input::touchCount(); ++i)
        if (platform::ui::UI::IsScreenPointOverUI(platform::Input::GetTouch(i).position))
            return true;
    return false;
}

std::vector<platform::Collider2D*> Utility::GetObjectsUnderCursor(const std::string& layerName) {
    platform::Camera* cam = platform::Camera::main();
    if (!cam) return {};
    // Only x and y of this point are used below, since the 2D query takes no depth.
    platform::Vec3 world =
        cam->ScreenToWorldPoint(platform::Vec3(platform::Input::mousePosition(), 0));
    // A 2D ray of no length finds exactly what covers its start point.
    return platform::Physics2D::OverlapPointAll(platform::Vec2(world),
                                                platform::Layers::GetMask({layerName.c_str()}));
}

std::vector<platform::RaycastHit> Utility::GetObjectsUnderCursor3D(const std::string& layerName) {
    platform::Camera* cam = platform::Camera::main();
    // Without a main camera there is no ray to cast, so the result is empty.
    if (!cam) return {};
    platform::Ray ray = cam->ScreenPointToRay(platform::Input::mousePosition());
    return platform::Physics::RaycastAll(ray, 100.f,
                                         platform::Layers::GetMask({layerName.c_str()}));
}

bool Utility::CalculateParabolaABC(platform::Vec2 p1, platform::Vec2 p2, platform::Vec2 p3,
                                   float& A, float& B, float& C) {
    float x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
    // Common denominator of the three coefficients. It is a product of the x differences, so two
    // points with equal x make it zero and the divisions below impossible.
    float d = (x1 - x2) * (x1 - x3) * (x2 - x3);
    if (d == 0.f) {
        // The outputs are written on this path too, so a caller that ignores the result still
        // reads defined values.
        A = B = C = 0.f;
        return false;
    }
    // For (0,1), (1,2) and (2,5), d is -2 and the formulas give A = 1, B = 0 and C = 1, that is y
    // = x^2 + 1.
    A = (x3 * (y2 - y1) + x2 * (y1 - y3) + x1 * (y3 - y2)) / d;
    B = (x3 * x3 * (y1 - y2) + x2 * x2 * (y3 - y1) + x1 * x1 * (y2 - y3)) / d;
    C = (x2 * x3 * (x2 - x3) * y1 + x3 * x1 * (x3 - x1) * y2 + x1 * x2 * (x1 - x2) * y3) / d;
    return true;
}

}  // namespace Common
