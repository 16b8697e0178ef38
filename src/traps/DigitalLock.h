#pragma once
// The code lock: a keypad with a code-breaking device clipped onto it. The
// breaker rolls random digits, then reveals the four-digit code one digit
// at a time; the player taps each revealed digit on the keypad before the
// breaker moves on. A wrong digit, or a digit not typed in time, fails the
// lock: the police are called and it opens anyway.
#include <string>
#include <vector>

#include "level/ActivatedObject.h"
#include "level/LockActivator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/sequence/Sequence.h"

namespace platform {
class TextMesh;
}
class InputKey;

class DigitalLock : public Gameplay::Game::LockActivator {
    BREAKIN_COMPONENT(DigitalLock)
public:
    platform::Ref<platform::TextMesh> InputField;
    platform::Ref<platform::TextMesh> BruteField;
    platform::Ref<platform::GameObject> Breaker;
    float BreakerRNDTimeN = 3;
    float BreakerHoldTimeM = 2;
    std::string generatedCode;
    std::string inputCode;
    std::string inputSymbol = ".";
    int32_t rndIteration = 0;
    platform::Color bruteInitColor;
    platform::Color inputInitColor;
    bool isActive = false;
    bool isDone = false;
    std::vector<platform::Ref<platform::GameObject>> dropObjects;
    platform::Ref<Gameplay::Game::ActivatedObject> activatedObject;
    bool isInit = false;
    bool isPreActivate = false;
    bool isBlockInput = false;

    static void Fields(platform::FieldTable<DigitalLock>& t) {
        t.Add("InputField", &DigitalLock::InputField)
            .Add("BruteField", &DigitalLock::BruteField)
            .Add("Breaker", &DigitalLock::Breaker)
            .Add("BreakerRNDTimeN", &DigitalLock::BreakerRNDTimeN)
            .Add("BreakerHoldTimeM", &DigitalLock::BreakerHoldTimeM)
            .Add("dropObjects", &DigitalLock::dropObjects)
            .Add("activatedObject", &DigitalLock::activatedObject);
    }

    void Start() override;
    void Update() override;

    void Activate() override;
    int LockType() const override { return 1; }
    void InputCodeAdd(InputKey& key);
    void OnFailed();
    void OnWon();

    bool IsDone() override { return isDone; }
    void Done() override;
    float GetProgress() override;
    void ForceDone() override { Done(); }

    // What the breaker's display shows now.
    std::string BruteText() const;

private:
    void ResetBreaker();
    void SetBrute(const std::string& text);
    void SetBruteColor(const platform::Color& c);
    platform::Sequence Run();
    platform::Sequence Cycle(int k);
    platform::Sequence Cursor();

    bool dropped_ = false;
};
