#include <cmath>

#include "TrapsFixture.h"
#include "level/LayerActivator.h"
#include "platform/render/TextMesh.h"
#include "traps/DigitalLock.h"
#include "traps/InputKey.h"
#include "traps/LimbLock.h"
#include "traps/LimbSector.h"

namespace traps_test {

using platform::GameObject;
using platform::Vec3;

class CodeLockTest : public TrapsTest {
protected:
    void SetUp() override {
        TrapsTest::SetUp();
        gm->SetModePlay();
        camera->transform().SetPosition({0, 0, -5});
        camera->transform().SetRotation(platform::Quat(1, 0, 0, 0));
        // The drag plane stands in front of everything, as in the game.
        GameObject* plane = engine().CreateObject("InputPlane");
        plane->SetLayer(platform::Layers::NameToLayer("InputPlane"));
        plane->transform().SetPosition({0, 0, -2});
        Trigger(*plane, {40, 40, 0.01f});
    }

    // A keypad of ten keys in a row at z = 1, a breaker with its display.
    DigitalLock* MakeLock(bool start = true) {
        GameObject* root = Make("Lock", {0, 0, 1});
        root->SetActive(false);
        lock = root->AddComponent<DigitalLock>();
        GameObject* input = Make("Input", {0, 1, 1}, root);
        lock->InputField = input->AddComponent<platform::TextMesh>();
        lock->InputField->color = kTyped;
        GameObject* breaker = Make("Breaker", {0, -1, 1}, root);
        lock->Breaker = breaker;
        lock->BruteField = Make("Display", {0, -1, 1}, breaker)->AddComponent<platform::TextMesh>();
        for (int d = 0; d < 10; ++d) {
            GameObject* key = Make("Key" + std::to_string(d), {-2.25f + d * 0.5f, 0, 1}, root);
            key->AddComponent<platform::BoxCollider>()->SetSize({0.4f, 0.4f, 0.1f});
            keys.push_back(key);
            key->AddComponent<InputKey>()->MyNumber = d;
        }
        if (start) {
            root->SetActive(true);
            Frames(1);
        }
        return lock;
    }
    void TapDigit(char digit) {
        const Vec3 p = camera->WorldToScreenPoint(
            keys[static_cast<size_t>(digit - '0')]->transform().position());
        input_->Tap(input_->frame(), {p.x, p.y});
        Frames(2);
    }
    // Seconds after Activate at which digit k (0-based) is shown, with the
    // default times: 1.25 s of breaker motion, then 7.2 s cycles.
    static float Reveal(int k) { return 1.25f + 3.2f + 7.2f * k; }

    static constexpr platform::Color kTyped{0.2f, 1, 0.4f, 1};
    DigitalLock* lock = nullptr;
    std::vector<GameObject*> keys;
};

TEST_F(CodeLockTest, FirstDigitShowsAt445Seconds) {
    MakeLock();
    lock->Activate();
    ASSERT_EQ(lock->generatedCode.size(), 4u);
    // A revealed digit shows in the typed digits' colour; rolling ones do not.
    Seconds(Reveal(0) - 0.05f);
    EXPECT_EQ(lock->BruteText().size(), 1u) << "rolling";
    EXPECT_NE(lock->BruteField->color.r, kTyped.r);
    Seconds(0.1f);
    EXPECT_EQ(lock->BruteText(), std::string(1, lock->generatedCode[0]));
    EXPECT_EQ(lock->BruteField->color.r, kTyped.r);
}

TEST_F(CodeLockTest, FourRightDigitsInTheirWindowsOpenIt) {
    MakeLock();
    lock->Activate();
    float at = 0;
    for (int k = 0; k < 4; ++k) {
        // In the blink after the hold.
        const float when = Reveal(k) + 2.1f;
        Seconds(when - at);
        at = when;
        TapDigit(lock->generatedCode[static_cast<size_t>(k)]);
        at += 2.f / 60;
        if (k < 3) {
            EXPECT_FALSE(lock->IsDone());
        }
    }
    EXPECT_TRUE(lock->IsDone());
    EXPECT_FALSE(Live()->isPolice);
    EXPECT_TRUE(log.Contains("Digital lock completed"));
    EXPECT_NE(lock->gameObject().GetComponent<platform::Rigidbody>(), nullptr)
        << "the opened lock falls";
}

TEST_F(CodeLockTest, AMissedWindowOrAWrongDigitFails) {
    struct Case {
        const char* what;
        bool wrongDigit;
        float failsBy;  // seconds after Activate
    };
    const Case cases[] = {{"no tap: the next cycle fails it", false, Reveal(1) - 3.2f + 0.1f},
                          {"a wrong digit fails at once", true, Reveal(0) + 2.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeLock();
        lock->Activate();
        if (c.wrongDigit) {
            Seconds(Reveal(0) + 2.1f);
            TapDigit(lock->generatedCode[0] == '9' ? '0' : lock->generatedCode[0] + 1);
        } else {
            Seconds(Reveal(1) - 3.2f - 0.1f);  // just before the second cycle begins
            EXPECT_FALSE(lock->IsDone());
            Seconds(0.2f);
        }
        EXPECT_TRUE(lock->IsDone());
        EXPECT_TRUE(Live()->isPolice);
        EXPECT_TRUE(log.Contains("Digital lock failed"));
        engine().Destroy(&lock->gameObject());
        keys.clear();
        Live()->isPolice = false;
        Frames(1);
    }
}

TEST_F(CodeLockTest, ActivateBeforeStartWaitsForStart) {
    MakeLock(false);
    lock->Activate();
    EXPECT_TRUE(lock->isPreActivate);
    EXPECT_FALSE(lock->isActive);
    EXPECT_FLOAT_EQ(lock->GetProgress(), -1);
    EXPECT_FLOAT_EQ(Live()->GetLayerProgress(), 0) << "the display never sees -1";
    lock->gameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(lock->isActive);
    EXPECT_EQ(lock->generatedCode.size(), 4u);
}

TEST_F(CodeLockTest, ASecondActivateRunsOneBreakerNotTwo) {
    MakeLock();
    lock->Activate();
    Seconds(2);
    lock->Activate();
    const std::string code = lock->generatedCode;
    // One chain: the first digit shows 4.45 s after the second activation,
    // and the first chain's checks (at 8.45 s after the first) never fire.
    Seconds(Reveal(0) + 0.1f);
    EXPECT_EQ(lock->BruteText(), std::string(1, code[0]));
    TapDigit(code[0]);
    Seconds(8.45f - 2 - Reveal(0));  // just past the first chain's check
    EXPECT_FALSE(lock->IsDone());
    EXPECT_EQ(lock->rndIteration, 1);
}

TEST_F(CodeLockTest, BreakerWaitsWhileTheGameIsNotPlaying) {
    MakeLock();
    lock->Activate();
    gm->SetModeStarting();  // the shop or an offer over the level
    Seconds(30);
    EXPECT_FALSE(lock->IsDone());
    EXPECT_FALSE(Live()->isPolice);
    EXPECT_EQ(lock->rndIteration, 0);
    gm->SetModePlay();
    Seconds(Reveal(0) + 0.1f);
    EXPECT_EQ(lock->BruteText(), std::string(1, lock->generatedCode[0]));
}

TEST_F(CodeLockTest, TheStageStartsItsLockWhenTheCameraArrives) {
    // A lock on the stage after the current one, started by the stage's
    // LayerActivator at the end of the camera's flight.
    level_test::StageSpec a, b;
    MakeCatalogue({MakeTemplate("L2", {a, b})});
    GameObject* second = Live()->layers.at(1).Layer.Get();
    GameObject* root = engine().CreateObject("Lock", &second->transform());
    auto* l = root->AddComponent<DigitalLock>();
    second->AddComponent<Gameplay::Game::LayerActivator>()->digitalLock = l;
    Live()->layers.at(1).CheckDone = l;
    EXPECT_EQ(Live()->layers.at(1).GetLockType(), 1);
    FinishStage(0);
    Frames(2);
    EXPECT_FALSE(l->isActive) << "the camera is still on its way";
    Seconds(1.1f);
    EXPECT_TRUE(l->isActive);
}

class DialLockTest : public TrapsTest {
protected:
    void SetUp() override {
        TrapsTest::SetUp();
        gm->SetModePlay();
        MakeDial();
    }
    void MakeDial() {
        sectors.clear();
        GameObject* root = Make("Dial", {0, 0, 1});
        dial = root->AddComponent<LimbLock>();
        for (int i = 0; i < 4; ++i) {
            GameObject* s = Make("Sector" + std::to_string(i), {0, 0, 1}, root);
            auto* sector = s->AddComponent<LimbSector>();
            sector->BaseLockClass = dial;
            sector->isGreen = i != 3;
            sectors.push_back(sector);
        }
        Frames(1);
        dial->Activate();
    }
    // The needle over sector i (as its trigger would say), then a tap.
    void TapOver(int i) {
        if (i >= 0) dial->LastSector = sectors[static_cast<size_t>(i)];
        input_->Tap(input_->frame(), {270, 480});
        Frames(2);
    }
    LimbLock* dial = nullptr;
    std::vector<LimbSector*> sectors;
};

TEST_F(DialLockTest, OnlyTheNeedleMarksTheSectorUnderIt) {
    // A dial in the physics world: a red sector on the right, a green one on
    // the left, the needle's tip over the green one; a falling piece of the
    // last stage passes through the red one.
    GameObject* root = Make("RealDial", {5, 0, 1});
    auto* lock = root->AddComponent<LimbLock>();
    LimbSector* found[2] = {};
    for (int i = 0; i < 2; ++i) {
        GameObject* s = Make(i == 0 ? "Red" : "Green", {i == 0 ? 5.5f : 4.5f, 0, 1}, root);
        Trigger(*s, {0.3f, 0.3f, 0.3f});
        found[i] = s->AddComponent<LimbSector>();
        found[i]->BaseLockClass = lock;
        found[i]->isGreen = i == 1;
    }
    GameObject* needle = Make("Needle", {5, 0, 1}, root);
    needle->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
    GameObject* tip = Make("Tip", {4.5f, 0, 1}, needle);
    Trigger(*tip, {0.05f, 0.05f, 0.3f});
    lock->Pointer = needle;
    GameObject* debris = Make("Debris", {5.5f, 0, 1});
    debris->AddComponent<platform::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
    auto* body = debris->AddComponent<platform::Rigidbody>();
    body->SetIsKinematic(true);
    Frames(4);
    EXPECT_EQ(lock->LastSector.Get(), found[1]);
}

TEST_F(DialLockTest, ThreeGoodTapsOpenItInTheFrameAfterTheThird) {
    TapOver(0);
    EXPECT_FLOAT_EQ(dial->currentSpeed, -15);
    TapOver(1);
    EXPECT_FLOAT_EQ(dial->currentSpeed, 22.5f);
    input_->Tap(input_->frame(), {270, 480});
    dial->LastSector = sectors[2];
    engine().Frame();  // the third tap
    EXPECT_FALSE(dial->IsDone());
    engine().Frame();
    EXPECT_TRUE(dial->IsDone());
    EXPECT_FALSE(Live()->isPolice);
    EXPECT_TRUE(log.Contains("LimbLock completed"));
}

TEST_F(DialLockTest, ARedOrUsedSectorFailsAndATapBeforeAnySectorIsIgnored) {
    struct Case {
        const char* what;
        std::vector<int> taps;  // -1: no sector touched yet
        bool done, police;
        int counted;
    };
    const Case cases[] = {{"red sector", {3}, true, true, 1},
                          {"used green sector", {0, 0}, true, true, 2},
                          {"before the needle touched a sector", {-1}, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine().Destroy(&dial->gameObject());
        Live()->isPolice = false;
        MakeDial();
        for (int t : c.taps)
            TapOver(t);
        Frames(1);
        EXPECT_EQ(dial->IsDone(), c.done);
        EXPECT_EQ(Live()->isPolice, c.police);
        EXPECT_EQ(dial->currentIteration, c.counted);
    }
}

}  // namespace traps_test
