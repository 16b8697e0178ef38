// The shipped game scene's interface over a few windows: portrait phones,
// a 3:4 tablet and near-square desktop windows, with and without a notch and
// a home bar. With the banner showing and each start tip up, every button
// that is not a whole-screen tap catcher, the money pill and the banner
// strip lie inside the safe area, and no two of them overlap.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameServicesFixture.h"
#include "app/GameScene.h"
#include "foundation/Store.h"
#include "platform/physics/Physics.h"
#include "platform/render/NullRenderer.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/SdkEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeAreaSettings.h"
#include "platform/ui/UI.h"

namespace {

using platform::Rect;
using platform::ui::SafeAreaSettings;

struct Placed {
    std::string name;
    Rect r;
};

std::string Describe(const Rect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + ")";
}

class InterfaceLayout : public GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        platform::Physics::Attach(engine());
        platform::ui::UI::Attach(engine());
        platform::sdk::SdkEvents::Attach(engine());
        platform::sdk::AdMediation::Reset();
        platform::sdk::AdMediation::SetConfig({.loadSeconds = 0, .interstitialSeconds = 0});
    }
    void TearDown() override {
        SafeAreaSettings::Clear();
        GameServicesTest::TearDown();
    }

    platform::GameObject* Find(const std::string& path) {
        platform::GameObject* canvas = engine().Find("UICanvas");
        if (!canvas) return nullptr;
        platform::Transform* t = canvas->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    static Rect ScreenRect(platform::GameObject& go) {
        return platform::ui::RequireRect(go).ScreenRect();
    }
    // What a finger may press, and what must stay in view: the buttons on
    // screen (less the tips' whole-screen catchers), the money pill and the
    // banner strip.
    std::vector<Placed> Elements(float w, float h) {
        platform::ui::UI::UpdateLayout();
        std::vector<Placed> out;
        for (auto* b : engine().FindObjectsOfType<platform::ui::Button>()) {
            platform::GameObject& go = b->gameObject();
            if (!go.activeInHierarchy()) continue;
            const Rect r = ScreenRect(go);
            if (r.width >= 0.9f * w && r.height >= 0.5f * h) continue;
            out.push_back({go.name(), r});
        }
        if (platform::GameObject* pill = Find("Scores/MoneyPill"))
            out.push_back({"MoneyPill", ScreenRect(*pill)});
        for (auto* rt : engine().FindObjectsOfType<platform::ui::RectTransform>())
            if (rt->gameObject().name() == "Strip") out.push_back({"banner", rt->ScreenRect()});
        return out;
    }
};

TEST_F(InterfaceLayout, NothingOverlapsAndAllStaysInTheSafeArea) {
    platform::NullRenderer renderer;
    app::GameContent content(app::AssetDir());
    std::string error;
    ASSERT_TRUE(content.LoadMaterials(error)) << error;
    content.RegisterScenes(engine());
    engine().LoadSceneNow("start-up");
    Frames(2);

    struct Case {
        int w, h;
        platform::ui::SafeAreaInsets insets;  // top, bottom, left, right
    };
    const Case cases[] = {
        {1080, 2340, {}},                // a 19.5:9 phone
        {1080, 2340, {132, 102, 0, 0}},  // the same with a notch and a home bar
        {540, 960, {}},                  // the reference portrait
        {768, 1024, {40, 40, 0, 0}},     // a 3:4 tablet
        {900, 900, {60, 40, 0, 0}},      // near-square windows
        {1000, 1000, {}},
        {1200, 1000, {}},
        {1000, 900, {30, 30, 44, 44}},  // insets on every side
    };
    // The swipe tip opens the first level, the tap tip the second.
    const std::pair<const char*, int> tips[] = {{"SwipeTip", 0}, {"TapTip", 1}};
    for (const auto& [tip, levelIndex] : tips) {
        Common::Store::Get().SetInt("level_index", levelIndex);
        platform::Screen::SetSize(540, 960);
        SafeAreaSettings::Clear();
        engine().LoadSceneNow("Game");
        Frames(10);
        ASSERT_GT(platform::sdk::AdMediation::BannerPixels(), 0) << "the banner shows";
        platform::GameObject* shown = Find(std::string("Screens/Tutorial/") + tip);
        ASSERT_TRUE(shown && shown->activeInHierarchy()) << tip;
        for (const Case& c : cases) {
            platform::Screen::SetSize(c.w, c.h);
            SafeAreaSettings::SetInsets(c.insets);
            const Rect safe = SafeAreaSettings::SafeAreaFor(c.w, c.h);
            Frames(3);
            SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " insets " << c.insets.top
                                            << "," << c.insets.bottom << "," << c.insets.left << ","
                                            << c.insets.right << ", " << tip);
            const std::vector<Placed> els = Elements(float(c.w), float(c.h));
            std::string names;
            for (const Placed& e : els)
                names += " " + e.name;
            for (const char* want : {"Vibration", "MoneyPill", "banner"})
                EXPECT_NE(names.find(want), std::string::npos)
                    << want << " is not on screen:" << names;
            constexpr float kSlack = 0.5f;  // pixels of rounding
            for (const Placed& e : els) {
                EXPECT_TRUE(e.r.x >= safe.x - kSlack && e.r.y >= safe.y - kSlack &&
                            e.r.xMax() <= safe.xMax() + kSlack &&
                            e.r.yMax() <= safe.yMax() + kSlack)
                    << e.name << " " << Describe(e.r) << " leaves the safe area " << Describe(safe);
            }
            for (size_t i = 0; i < els.size(); ++i)
                for (size_t j = i + 1; j < els.size(); ++j) {
                    const Rect &a = els[i].r, &b = els[j].r;
                    const bool apart = a.xMax() <= b.x + kSlack || b.xMax() <= a.x + kSlack ||
                                       a.yMax() <= b.y + kSlack || b.yMax() <= a.y + kSlack;
                    EXPECT_TRUE(apart) << els[i].name << " " << Describe(a) << " overlaps "
                                       << els[j].name << " " << Describe(b);
                }
        }
    }
}

}  // namespace
