// The small interface helpers: the frame-rate label, the on/off switch, the
// safe-area fitter, the pointer blocker of the dial lock, the attention
// animations, and the drawn picture set.
#include <gtest/gtest.h>

#include "GameServicesFixture.h"
#include "platform/render/Assets.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeAreaSettings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "ui/FPSCounter.h"
#include "ui/MouseInputUIBlocker.h"
#include "ui/SafeArea.h"
#include "ui/Switch.h"
#include "ui/UIPulce.h"
#include "ui/UiPictures.h"

namespace {

using platform::Color;
using platform::Vec2;

// Fixture for the tests below. Each test builds its own small object tree, runs engine frames over
// it and checks public fields. Insets set through the static SafeAreaSettings belong to no object,
// so TearDown clears them before the base class takes its services down; otherwise the next test's
// SafeArea would start from them.
class HelpersTest : public GameServicesTest {
protected:
    void TearDown() override {
        platform::ui::SafeAreaSettings::Clear();
        GameServicesTest::TearDown();
    }
};

TEST_F(HelpersTest, FpsColourFollowsEveryFrameAndTheNumberOncePerSecond) {
    platform::GameObject* go = engine().CreateObject("FPS");
    platform::ui::RequireRect(*go);
    auto* text = go->AddComponent<platform::ui::Text>();
    auto* fps = go->AddComponent<Gameplay::UI::FPSCounter>();
    fps->TextField = text;
    // One frame is too short for the label's first refresh, so the text is still empty. The 180
    // frames that follow give it time to show a number.
    Frames(1);
    EXPECT_EQ(text->text, "") << "nothing before the first refresh";
    Frames(60 * 3);
    EXPECT_EQ(text->text, "FPS: 60");
    // Five steps of 0.2 s move the smoothed frame time only part of the way from 1/60 to 1/5. The
    // rate is then between 10 and 25, which is yellow; the table below needs far more steps to
    // reach red.
    for (int i = 0; i < 5; ++i)
        fps->Step(1 / 5.f);  // slow frames change the colour at once...
    EXPECT_EQ(text->color, Gameplay::UI::FPSCounter::kYellow);
    EXPECT_EQ(text->text, "FPS: 60") << "...but the number only at the next refresh";

    const Color white = Color::White(), red(1, 0, 0, 1), yellow = Gameplay::UI::FPSCounter::kYellow;
    // Frame times held long enough for the smoothing to settle, and the
    // colour they leave; exactly 10 or 25 keeps what was there.
    const std::pair<float, Color> steps[] = {
        {1 / 60.f, white},  {1 / 20.f, yellow}, {1 / 5.f, red},    {1 / 10.f, red},
        {1 / 20.f, yellow}, {1 / 25.f, yellow}, {1 / 60.f, white}, {1 / 25.f, white}};
    // The order of the rows matters, because each starts with the colour the last one left. At
    // exactly 10 fps the label stays red after red, and at exactly 25 it stays yellow after yellow
    // but white after white.
    for (auto [dt, want] : steps) {
        for (int i = 0; i < 300; ++i)
            fps->Step(dt);
        // Smoothing closes in on dt without necessarily reaching it, and a tiny remainder would
        // fall on one side of 10 or 25. With the field already equal to dt, the next step has
        // nothing left to smooth.
        fps->deltaTime = dt;  // land exactly on the boundary cases
        fps->Step(dt);
        EXPECT_EQ(text->color, want) << "at " << 1 / dt << " fps";
    }
    // The lowest rate survives the faster rows that came later. Smoothing approaches 5 fps from
    // above, hence the margin of 0.5.
    EXPECT_LT(fps->minFPS, 5.5f);
}

TEST_F(HelpersTest, ASwitchSlidesThenShowsItsPictureThenTakesClicksAgain) {
    platform::GameObject* go = engine().CreateObject("Switch");
    platform::ui::RequireRect(*go);
    go->AddComponent<platform::ui::Image>();
    auto* button = go->AddComponent<platform::ui::Button>();
    platform::GameObject* track = engine().CreateObject("Track", &go->transform());
    platform::ui::RequireRect(*track);
    auto* slider = track->AddComponent<platform::ui::Slider>();
    platform::GameObject* handle = engine().CreateObject("Handle", &go->transform());
    platform::ui::RequireRect(*handle);
    auto* sw = go->AddComponent<Gameplay::GUI::Switch>();
    sw->switchHandle = handle->AddComponent<platform::ui::Image>();
    // Two separate sprites without a picture are enough, since the test only compares which of the
    // two the handle holds.
    sw->switchOn = platform::Sprite::Create(nullptr);
    sw->switchOff = platform::Sprite::Create(nullptr);
    Frames(2);

    // The switch starts off, so the first press turns it on and the second turns it off. isOn
    // changes at the press itself, while the slider and the picture follow once the slide ends.
    for (bool on : {true, false}) {
        button->Press();
        EXPECT_EQ(sw->isOn, on);
        EXPECT_FALSE(button->interactable) << "locked while it slides";
        button->Press();  // a click meanwhile changes nothing
        EXPECT_EQ(sw->isOn, on);
        int frames = 0;
        // The cap of 60 frames makes a switch that never stops fail the check below instead of
        // hanging the run.
        while (sw->isMoving() && frames < 60) {
            Frames(1);
            ++frames;
        }
        // At 60 frames a second a step is 10 / 60, about 0.167, so the way from 0 to 1 takes some
        // 6 frames. The limit of 8 leaves room for rounding.
        EXPECT_LE(frames, 8) << "10 x the frame time a frame: about a tenth of a second";
        EXPECT_EQ(slider->GetValue(), on ? 1.f : 0.f);
        EXPECT_EQ(sw->switchHandle->sprite, on ? sw->switchOn : sw->switchOff);
        EXPECT_FALSE(button->interactable) << "usable again only from the next frame";
        Frames(1);
        EXPECT_TRUE(button->interactable);
    }
}

TEST_F(HelpersTest, SafeAreaRefitsOnResizeAndOnANotch) {
    platform::GameObject* go = engine().CreateObject("Root");
    auto& rt = platform::ui::RequireRect(*go);
    auto* area = go->AddComponent<Gameplay::GUI::SafeArea>();
    area->Logging = true;
    EXPECT_EQ(rt.anchorMin(), Vec2(0, 0));
    EXPECT_EQ(rt.anchorMax(), Vec2(1, 1));
    // Later checks count from this baseline, so it doesn't matter whether the first fit was
    // logged.
    const int applied = log.Count("New safe area applied to Root");

    // On the 540 x 960 screen the area runs from y = 48 to 960 - 96 = 864, which is 816 high. The
    // anchors are those edges as fractions of the height: 0.05 and 0.9.
    platform::ui::SafeAreaSettings::SetInsets({.top = 96, .bottom = 48});
    Frames(1);
    EXPECT_NEAR(rt.anchorMin().y, 48 / 960.f, 1e-5);
    EXPECT_NEAR(rt.anchorMax().y, 1 - 96 / 960.f, 1e-5);
    EXPECT_TRUE(log.Contains(
        "New safe area applied to Root: x=0, y=48, w=540, h=816 on full extents w=540, h=960"));

    platform::Screen::SetSize(960, 540);  // turned to landscape
    Frames(1);
    // The inset is still 48 pixels, but the height is now 540, so the anchor rises from 0.05 to
    // about 0.089.
    EXPECT_NEAR(rt.anchorMin().y, 48 / 540.f, 1e-5);
    Frames(3);
    // The two new lines are the insets and the turn. The three idle frames add none.
    EXPECT_EQ(log.Count("New safe area applied to Root"), applied + 2) << "only on a change";

    area->ConformY = false;
    platform::ui::SafeAreaSettings::SetNotchPreset();
    Frames(1);
    EXPECT_EQ(rt.anchorMin().y, 0) << "an axis that does not conform spans the screen";
    EXPECT_EQ(rt.anchorMax().y, 1);
}

// The advertisement banner stands on the safe area's bottom edge (above a
// home bar): the root starts above its top, also on an axis that does not
// conform to the insets.
TEST_F(HelpersTest, SafeAreaLeavesTheBannerStripFree) {
    platform::GameObject* go = engine().CreateObject("Root");
    auto& rt = platform::ui::RequireRect(*go);
    auto* area = go->AddComponent<Gameplay::GUI::SafeArea>();
    struct Case {
        float safeBottom, banner;
        bool conformY;
        float wantBottom;  // pixels
    };
    // With a banner the bottom is safeBottom + banner, whatever conformY says: 48 + 60 = 108 in
    // both rows. Without one it is safeBottom on a conforming axis and 0 otherwise.
    const Case cases[] = {
        {0, 60, true, 60}, {48, 60, true, 108}, {100, 60, true, 160},
        {0, 0, true, 0},   {48, 0, true, 48},   {48, 60, false, 108},
        {48, 0, false, 0}, {0, 120, true, 120},  // a larger window's banner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.safeBottom << " " << c.banner << " " << c.conformY);
        area->ConformY = c.conformY;
        // The height shrinks as safeBottom grows, which keeps the area's top at 960 - 40 = 920 in
        // every case. Calling the fit directly passes the banner height in, with no engine frame
        // between cases.
        area->ApplySafeArea({0, c.safeBottom, 540, 960 - 40 - c.safeBottom}, {540, 960}, c.banner);
        EXPECT_NEAR(rt.anchorMin().y * 960, c.wantBottom, 1e-3);
        EXPECT_NEAR(rt.anchorMax().y * 960, c.conformY ? 920 : 960, 1e-3) << "the top is kept";
    }
}

TEST_F(HelpersTest, SafeAreaWithoutARectangleSaysSoAndGoes) {
    platform::GameObject* go = engine().CreateObject("Plain");
    go->AddComponent<Gameplay::GUI::SafeArea>();
    Frames(1);
    EXPECT_TRUE(log.Contains("Cannot apply safe area - no RectTransform found on Plain"));
    // The whole object goes, not just the component.
    EXPECT_EQ(engine().Find("Plain"), nullptr);
}

TEST_F(HelpersTest, ThePointerBlockerClearsWhenItsScreenGoes) {
    using Gameplay::GUI::MouseInputUIBlocker;
    platform::GameObject* go = engine().CreateObject("Blocker");
    platform::ui::RequireRect(*go);
    auto* blocker = go->AddComponent<MouseInputUIBlocker>();
    blocker->EnterUI();
    EXPECT_TRUE(MouseInputUIBlocker::BlockedByUI);
    // BlockedByUI is static and outlives the blocker's screen. If hiding did not clear it, it
    // would stay set with nothing left to reset it.
    go->SetActive(false);  // hidden under the pointer: no exit event comes
    EXPECT_FALSE(MouseInputUIBlocker::BlockedByUI);
}

TEST_F(HelpersTest, AZeroLengthPulseDoesNotSpin) {
    platform::GameObject* go = engine().CreateObject("Glow");
    go->AddComponent<Gameplay::GUI::UIPulce>();  // no settings: 0 s each way
    // The scale must be exactly 1 afterwards, so a pulse of no length may not leave the object
    // part-way through a change.
    Frames(2);
    EXPECT_FALSE(platform::Tween::IsTweening(go));
    EXPECT_EQ(go->transform().localScale(), platform::Vec3(1));
}

TEST_F(HelpersTest, ThePictureSetSharesOneAtlas) {
    using Gameplay::GUI::UiPictures;
    UiPictures::Register();
    ASSERT_NE(UiPictures::Atlas(), nullptr);
    ASSERT_GE(UiPictures::Names().size(), 40u);
    for (const std::string& name : UiPictures::Names()) {
        std::shared_ptr<platform::Sprite> s = platform::Assets::FindSprite(name);
        ASSERT_NE(s, nullptr) << name;
        // This compares pointers: every sprite must refer to the one atlas picture, not to an
        // equal copy. Its uvRect is a fraction of that picture, so no edge may pass 1.
        EXPECT_EQ(s->picture, UiPictures::Atlas()) << name;
        EXPECT_GT(s->uvRect.width, 0) << name;
        EXPECT_LE(s->uvRect.x + s->uvRect.width, 1.f) << name;
        EXPECT_LE(s->uvRect.y + s->uvRect.height, 1.f) << name;
    }
    // A stage icon has its pictogram: the middle is opaque and not the badge's colour.
    auto icon = platform::Assets::FindSprite(UiPictures::IconName(2, false));
    const auto& pic = *icon->picture;
    const int cx = static_cast<int>((icon->uvRect.x + icon->uvRect.width * 0.5f) * pic.width);
    const int cy = static_cast<int>((icon->uvRect.y + icon->uvRect.height * 0.5f) * pic.height);
    // The pixels lie row by row with four bytes each. In a picture 100 wide, column 5 of row 3
    // starts at (3 * 100 + 5) * 4 = 1220, and px[3] is its alpha.
    const uint8_t* px = &pic.rgba[static_cast<size_t>((cy * pic.width + cx) * 4)];
    EXPECT_EQ(px[3], 255);
    EXPECT_FALSE(log.Contains("GlyphPicture")) << "every pictogram is in the icon font";
    EXPECT_EQ(UiPictures::IconName(5, true), "ui/icon_5_bw");
}

}  // namespace
