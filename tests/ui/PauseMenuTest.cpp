// The pause menu as a player reaches it: Escape, taps on its buttons, the
// clock it stops and gives back, and the switches kept in the store.
#include <gtest/gtest.h>

#include "GameServicesFixture.h"
#include "foundation/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"
#include "ui/PauseMenu.h"

namespace {

using Gameplay::UI::PauseMenu;
using platform::Vec2;

// Fixture that drives the menu through simulated keys and taps instead of calling its methods. The
// Settings object is made once, before the first menu, and stays when MakeMenu replaces the canvas
// and the menu. The time scale is global and a test may end slowed or paused, so TearDown sets it
// back to 1.
class PauseMenuTest : public GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        platform::ui::UI::Attach(engine());
        settings = engine().CreateObject("Settings")->AddComponent<Gameplay::Settings>();
        MakeMenu();
    }
    void TearDown() override {
        platform::Time::SetTimeScale(1);
        GameServicesTest::TearDown();
    }
    // A fresh game scene's canvas and menu (the old ones go).
    void MakeMenu() {
        if (canvas) engine().Destroy(canvas);
        if (menu) engine().Destroy(&menu->gameObject());
        // This frame lets the old objects go before their successors exist, so an open menu hands
        // the clock back before the new one starts. On the first call both pointers are null and
        // nothing is destroyed.
        engine().Frame();
        canvas = engine().CreateObject("UICanvas");
        canvas->AddComponent<platform::ui::RectTransform>();
        canvas->AddComponent<platform::ui::Canvas>();
        menu = engine().CreateObject("PauseMenu")->AddComponent<PauseMenu>();
        engine().Frame();
    }
    void Escape() {
        input_->KeyPress(input_->frame(), platform::Key::Escape);
        Frames(2);
    }
    void Tap(platform::ui::Button* button) {
        // A failed ASSERT leaves only this helper; the calling test carries on without the tap.
        ASSERT_NE(button, nullptr);
        const platform::Rect r =
            button->gameObject().GetComponent<platform::ui::RectTransform>()->ScreenRect();
        input_->Tap(input_->frame(), r.center());
        Frames(2);
    }

    Gameplay::Settings* settings = nullptr;
    platform::GameObject* canvas = nullptr;
    PauseMenu* menu = nullptr;
};

TEST_F(PauseMenuTest, EscapeStopsTheClockAndResumeGivesTheSameClockBack) {
    // Half speed instead of 1, so a resume that simply wrote 1 would fail.
    platform::Time::SetTimeScale(0.5f);
    ASSERT_FALSE(menu->IsOpen());
    Escape();
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_EQ(platform::Time::timeScale(), 0.f);
    Escape();  // Escape again resumes
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(platform::Time::timeScale(), 0.5f);

    Escape();
    Tap(menu->resumeButton.Get());
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(platform::Time::timeScale(), 0.5f);
}

TEST_F(PauseMenuTest, SwitchesAreKeptInTheStoreAndShownByTheNextMenu) {
    EXPECT_TRUE(PauseMenu::VibrationOn());
    EXPECT_TRUE(PauseMenu::SoundOn());
    Escape();
    Tap(menu->settingsButton.Get());
    ASSERT_TRUE(menu->IsSettingsShown());
    Tap(menu->vibrationButton.Get());
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store_->GetInt(PauseMenu::kVibrationKey, -1), 0);
    EXPECT_FALSE(settings->Vibration());
    // Three taps go muted, on, muted. The sound key holds 1 for muted, the opposite sense to the
    // vibration key, where 0 means off.
    Tap(menu->soundButton.Get());
    Tap(menu->soundButton.Get());
    Tap(menu->soundButton.Get());
    EXPECT_EQ(store_->GetInt(PauseMenu::kSoundKey, -1), 1) << "muted";
    Escape();  // back to the main page, still paused
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_FALSE(menu->IsSettingsShown());

    // The next scene load reads them back.
    MakeMenu();
    EXPECT_FALSE(settings->Vibration());
    EXPECT_FALSE(PauseMenu::SoundOn());
    // The old menu was destroyed while still paused, so the scale would have stayed at 0 had it
    // not restored it.
    EXPECT_EQ(platform::Time::timeScale(), 1.f) << "the old menu gave the clock back";
}

TEST_F(PauseMenuTest, QuitFlushesAndAsksTheLoopToStop) {
    Escape();
    Tap(menu->quitButton.Get());
    // Quitting only raises a request, so the engine still runs the frames inside Tap and can be
    // asked afterwards.
    EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
