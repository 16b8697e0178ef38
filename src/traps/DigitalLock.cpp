/*
 * Runs a four-digit code lock in which a breaker display reveals the digits one by one and the
 * player repeats each on the keys. Activate draws the code and starts two sequences: Cursor blinks
 * the input mark, and Run plays one Cycle per digit and fails a player who falls behind. Update
 * turns pointer presses into InputCodeAdd calls and detects the finished code. The sequences and
 * Update meet in inputCode and isBlockInput. Winning and failing both end in Done, which opens the
 * lock and leaves it unusable for good.
 */
#include "traps/DigitalLock.h"

#include "feedback/GameFeedback.h"

#include <cmath>

#include "level/Level.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UI.h"
#include "traps/InputKey.h"
#include "traps/LockOpening.h"
#include "traps/TrapRules.h"

BREAKIN_REGISTER_COMPONENT(DigitalLock)

using Gameplay::Traps::LockOpening;
using platform::Vec3;

namespace {
const platform::Color kBlack(0, 0, 0, 1);
const platform::Color kRed(1, 0.15f, 0.1f, 1);
constexpr float kRollStep = 0.2f;
}  // namespace

void DigitalLock::Start() {
    platform::Log::Info("DigitalLock start");
    ResetBreaker();
    if (platform::TextMesh* t = BruteField.Get()) bruteInitColor = t->color;
    if (platform::TextMesh* t = InputField.Get()) inputInitColor = t->color;
    // Activate restores both text colours, so it may only run once they have been read; an earlier
    // call is remembered in isPreActivate and made up for here.
    isInit = true;
    if (isPreActivate) Activate();
}

void DigitalLock::ResetBreaker() {
    platform::GameObject* b = Breaker.Get();
    if (!b) return;
    // A slide or turn still running would pull the breaker away from its start pose.
    platform::Tween::Cancel(b);
    b->transform().SetLocalPosition(Vec3(0, -0.4f, 0.1f));
    b->transform().SetLocalRotation(platform::EulerToQuat(Vec3(-45, 0, 0)));
    b->SetActive(false);
}

void DigitalLock::SetBrute(const std::string& text) {
    if (platform::TextMesh* t = BruteField.Get()) t->text = text;
}

void DigitalLock::SetBruteColor(const platform::Color& c) {
    if (platform::TextMesh* t = BruteField.Get()) t->color = c;
}

std::string DigitalLock::BruteText() const {
    const platform::TextMesh* t = BruteField.Get();
    return t ? t->text : std::string();
}

void DigitalLock::Activate() {
    platform::Log::Info("DigitalLock activate");
    if (!isInit) {
        isPreActivate = true;
        return;
    }
    if (isDone) return;
    // A second activation starts the lock over instead of running a second
    // breaker next to the first.
    platform::Sequences::StopAll(this);
    ResetBreaker();
    SetBruteColor(bruteInitColor);
    if (platform::TextMesh* t = InputField.Get()) t->color = inputInitColor;
    generatedCode.clear();
    for (int i = 0; i < 4; ++i)
        generatedCode += static_cast<char>('0' + platform::Random::Range(0, 10));
    inputCode.clear();
    inputSymbol = ".";
    rndIteration = 0;
    isBlockInput = false;
    SetBrute("");
    platform::Sequences::Start(this, Cursor());
    if (platform::GameObject* b = Breaker.Get()) {
        b->SetActive(true);
        platform::Tween::MoveLocal(b, Vec3(0, -0.235f, 0), 1.f);
        platform::Tween::RotateLocal(b, Vec3(0), 0.5f).SetDelay(0.75f);
    }
    platform::Sequences::Start(this, Run());
    isActive = true;
    platform::Log::Info(generatedCode);
}

platform::Sequence DigitalLock::Cursor() {
    while (inputCode.size() < 4) {
        co_await platform::Seconds{0.5f};
        inputSymbol = inputSymbol == "." ? " " : ".";
    }
}

// Round k begins only if k digits are already in. Rounds 0 to 3 each reveal a digit; the pass with
// k = 4 plays no cycle and just checks that the fourth digit came in time.
platform::Sequence DigitalLock::Run() {
    // The breaker slides in and turns to face the player.
    co_await LockOpening::PlayingSeconds(1.25f);
    for (;;) {
        const int k = rndIteration++;
        if (static_cast<int>(inputCode.size()) < k) {
            SetBruteColor(kBlack);
            OnFailed();
            co_return;
        }
        if (k > 3) {
            SetBruteColor(kBlack);
            co_return;
        }
        co_await Cycle(k);
    }
}

// Rolls random digits, shows the real digit k, holds it, then flashes it for 10 * 0.2 = 2 seconds.
// Run checks the input as soon as this returns, so the end of the flashing is the deadline for
// digit k.
platform::Sequence DigitalLock::Cycle(int k) {
    SetBruteColor(bruteInitColor);
    const int n = static_cast<int>(std::floor(BreakerRNDTimeN / kRollStep));
    for (int i = 1; i <= n; ++i) {
        co_await LockOpening::PlayingSeconds(kRollStep);
        SetBrute(std::string(1, static_cast<char>('0' + platform::Random::Range(0, 10))));
    }
    // Adds the part of the roll time that whole steps miss, plus one step, so the roll lasts
    // BreakerRNDTimeN + 0.2 seconds. With 1.1, n is 5: five steps take 1.0 seconds and this wait
    // is 0.3, together 1.3.
    co_await LockOpening::PlayingSeconds(BreakerRNDTimeN + kRollStep - n * kRollStep);
    const std::string digit(1, generatedCode[static_cast<size_t>(k)]);
    SetBrute(digit);
    SetBruteColor(inputInitColor);
    co_await LockOpening::PlayingSeconds(BreakerHoldTimeM);
    // Each key press blocks further keys, and only this line or a new activation lifts the block.
    // After a right key the next one therefore counts only once the following digit has been
    // revealed and held.
    isBlockInput = false;
    for (int i = 0; i < 10; ++i) {
        SetBrute(i % 2 == 0 ? "" : digit);
        co_await LockOpening::PlayingSeconds(kRollStep);
    }
}

void DigitalLock::Update() {
    if (!LockOpening::IsPlaying() || isDone) return;
    if (platform::Input::GetKeyDown(platform::Key::Q)) Activate();
    if (!isActive) return;
    if (platform::Input::PointerDown() && !platform::ui::UI::IsPointerOverUI()) {
        if (platform::Camera* cam = platform::Camera::main()) {
            // The drag plane and the tool's detector stand in front of the
            // stage: a ray through everything would stop on them and never
            // reach a key.
            static const uint32_t mask =
                platform::LayerMask::kEverything &
                ~platform::LayerMask::Of(platform::Layers::NameToLayer("InputPlane")) &
                ~platform::LayerMask::Of(platform::Layers::NameToLayer("AlarmDetector"));
            platform::RaycastHit hit;
            if (platform::Physics::Raycast(
                    cam->ScreenPointToRay(platform::Input::PointerPosition()), hit,
                    platform::Physics::kInfinity, mask) &&
                !isBlockInput)
                if (platform::Collider* c = hit.collider())
                    if (InputKey* key = c->gameObject().GetComponent<InputKey>())
                        InputCodeAdd(*key);
        }
    }
    // A wrong key above may have ended the lock; going on would overwrite the text OnFailed has
    // just set.
    if (isDone) return;
    if (inputCode.size() > 3) inputSymbol = "";
    if (platform::TextMesh* t = InputField.Get()) t->text = inputCode + inputSymbol;
    // Both strings are empty before the first activation; the isActive check above keeps that from
    // counting as a win.
    if (inputCode == generatedCode) OnWon();
}

// Appends the key's digit and judges it at once against the same place in the code. With code 4071
// and 40 entered, key 7 gives 407, so at is 2 and the digit there matches. MyNumber has to be a
// single digit, since one character is compared.
void DigitalLock::InputCodeAdd(InputKey& key) {
    isBlockInput = true;
    if (inputCode.size() <= 3) inputCode += std::to_string(key.MyNumber);
    const size_t at = inputCode.size() - 1;
    const bool right =
        at < generatedCode.size() && generatedCode[at] == static_cast<char>('0' + key.MyNumber);
    key.Blink(right);
    if (!right) OnFailed();
}

// Reached from a wrong key and from a missed deadline; the isDone check lets only the first
// outcome count. Failing calls the police but still opens the lock through Done.
void DigitalLock::OnFailed() {
    if (isDone) return;
    Gameplay::GameFeedback::LockFailed();
    Gameplay::Traps::TrapRules::Police();
    isActive = false;
    if (platform::TextMesh* t = InputField.Get()) {
        t->color = kRed;
        t->text = inputCode;
    }
    platform::Log::Info("Digital lock failed");
    Done();
}

void DigitalLock::OnWon() {
    isActive = false;
    if (platform::TextMesh* t = InputField.Get()) {
        t->color = bruteInitColor;
        t->text = inputCode;
    }
    platform::Log::Info("Digital lock completed");
    Gameplay::GameFeedback::LockOpened();
    Done();
}

void DigitalLock::Done() {
    isDone = true;
    isActive = false;
    // An opened lock's breaker has nothing left to check.
    platform::Sequences::StopAll(this);
    LockOpening::Open(gameObject(), dropObjects, activatedObject.Get(), dropped_);
}

// Gives 1 once the lock is done, whether won or failed, and -1 before the first activation. In
// between it is the share of digits entered, so two of four give 0.5.
float DigitalLock::GetProgress() {
    if (isDone) return 1.f;
    if (generatedCode.empty()) return -1.f;
    return static_cast<float>(inputCode.size()) / static_cast<float>(generatedCode.size());
}
