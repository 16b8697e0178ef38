// Locks: the bot reads a code lock's breaker display as a player does (a
// digit in the typed digits' colour is revealed; once it blinks the keypad
// takes it) and taps the key that shows that digit; on a dial lock it taps
// while the needle points well inside a green sector that is still lit.
#include <cmath>

#include "app/autoplay/BotState.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "traps/DigitalLock.h"
#include "traps/InputKey.h"
#include "traps/LimbLock.h"
#include "traps/LimbSector.h"

namespace app {

namespace {

bool SameColour(const platform::Color& a, const platform::Color& b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f &&
           std::abs(a.b - b.b) < 0.02f;
}

float AngleOf(Vec2 v) {
    return glm::degrees(std::atan2(v.y, v.x));
}

float AngleDiff(float a, float b) {
    float d = std::fmod(a - b + 540.f, 360.f) - 180.f;
    return d;
}

// What the bot remembers of the lock on screen between frames.
struct LockView {
    const void* lock = nullptr;
    platform::Color revealColour;
    bool revealing = false;
    int reveals = 0;
    char digit = 0;
    float lastAngle = 0;
    bool hasAngle = false;
};
LockView view;

}  // namespace

bool AutoplayBot::State::WorkLock(BaseActivator* check) {
    auto* code = dynamic_cast<DigitalLock*>(check);
    auto* dial = dynamic_cast<LimbLock*>(check);
    if (!code && !dial) return false;
    Release();
    if (check->IsDone()) return true;
    if (view.lock != check) {
        view = LockView{};
        view.lock = check;
        if (code && code->InputField) view.revealColour = code->InputField->color;
    }
    if (Busy()) return true;

    if (code) {
        const platform::TextMesh* brute = code->BruteField.Get();
        const platform::TextMesh* typedField = code->InputField.Get();
        if (!brute || !typedField || !Alive(&brute->gameObject())) return true;
        const bool inRevealColour = SameColour(brute->color, view.revealColour);
        if (inRevealColour && brute->text.size() == 1) {
            if (!view.revealing) ++view.reveals;
            view.revealing = true;
            view.digit = brute->text[0];
            return true;
        }
        if (!inRevealColour) {
            view.revealing = false;
            return true;
        }
        // The revealed digit blinks: the keypad takes one key now.
        int typed = 0;
        for (char ch : typedField->text)
            typed += (ch >= '0' && ch <= '9') ? 1 : 0;
        if (typed >= view.reveals || view.digit == 0) return true;
        for (InputKey* key : FindBelow<InputKey>(&code->gameObject())) {
            if (key->MyNumber != view.digit - '0') continue;
            const Vec2 p = ScreenOf(CentreOf(key->gameObject()));
            if (!OnScreen(p)) {
                Note("code lock key off screen");
                return true;
            }
            Tap(p);
            busyUntil = frame() + 8;
            return true;
        }
        Note(fmt::format("no key for {}", view.digit));
        return true;
    }

    // Dial: where the needle points and how fast it turns, from two frames.
    GameObject* needle = dial->Pointer.Get();
    if (!needle) return true;
    const Vec3 centre = needle->transform().position();
    const Vec3 tip = needle->transform().TransformPoint(Vec3(0.47f, 0, 0));
    const float angle = AngleOf(Vec2(tip) - Vec2(centre));
    const float dt = std::max(1e-4f, platform::Time::deltaTime());
    const float speed = view.hasAngle ? AngleDiff(angle, view.lastAngle) / dt : 0.f;
    const bool moving = view.hasAngle && std::abs(speed) > 0.5f;
    view.lastAngle = angle;
    view.hasAngle = true;
    if (!moving) return true;  // not started yet
    // Where it will be when the tap lands (a frame of input, a physics step).
    const float ahead = angle + speed * (2.5f / 60.f);
    const float margin = 4.f + std::abs(speed) * (1.5f / 60.f);
    for (LimbSector* s : FindBelow<LimbSector>(&dial->gameObject())) {
        if (!s->isGreen) continue;
        const GameObject* tile = s->myRender ? &s->myRender->gameObject() : &s->gameObject();
        const float at = AngleOf(Vec2(tile->transform().position()) - Vec2(centre));
        if (std::abs(AngleDiff(ahead, at)) < 15.f - margin &&
            std::abs(AngleDiff(angle, at)) < 15.f - 1.f) {
            Tap(ScreenOf(centre));
            busyUntil = frame() + 20;
            return true;
        }
    }
    return true;
}

}  // namespace app
