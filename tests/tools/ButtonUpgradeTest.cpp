// The shop's upgrade button: what it shows in each state and what a press
// does.
#include <string>

#include "ToolsFixture.h"
#include "foundation/Player.h"
#include "level/LevelFlowLinks.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/SdkEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "services/ADError.h"
#include "services/AdvModule.h"
#include "services/PauseStack.h"
#include "tools/ButtonUpgrade.h"

namespace tools_test {
namespace {

using Gameplay::GUI::ButtonUpgrade;
using Gameplay::Tools::ToolInfo;
using Gameplay::Tools::ToolsManager;

// Puts one or two upgrade buttons into a small shop scene and checks their texts, images and
// flags, and the money and tool levels that a press leaves behind. MakeShop brings in the level
// manager, the tools manager and a canvas; MakeButton then hangs a fully wired button under that
// canvas. Saved levels go into the store before the managers are made, and money is set before a
// button opens, so the first state shown already depends on them. Presses are plain calls to
// ButtonPressed, and a payout is either a direct call to ADsUpgrade or the end of a simulated
// advertisement.
class ButtonUpgradeTest : public ToolsTest {
protected:
    // Has to run before MakeButton, which needs the canvas made here. levelIndex counts from zero,
    // so the cutters' eighth level is index 7.
    void MakeShop(int levelIndex) {
        store_->SetInt("level_index", levelIndex);
        lm = engine().CreateObject("Levels")->AddComponent<Gameplay::Game::LevelManager>();
        // The object stays detached until its tools list is full, so the manager joins the scene
        // with all four tools and their level tables in place.
        GameObject* go = engine().CreateDetached("ToolsManager");
        manager = go->AddComponent<ToolsManager>();
        for (Tools t : {Tools::Grinder, Tools::Laser, Tools::Hammer, Tools::Cutters}) {
            ToolInfo info;
            info.type = t;
            info.levels = ToolsManager::DefaultLevels(t);
            manager->tools.push_back(info);
        }
        engine().Attach(go);
        canvas = engine().CreateObject("Canvas");
        canvas->AddComponent<platform::ui::Canvas>();
    }

    // Created under a parent that is itself still detached, so the element enters the scene
    // together with the whole button.
    GameObject* Element(const std::string& name, GameObject* parent) {
        GameObject* go = engine().CreateDetached(name, &parent->transform());
        platform::ui::RequireRect(*go);
        return go;
    }

    // Returns a button that has already been through one frame. Each call overwrites the button
    // field, so after two calls that field belongs to the later one.
    ButtonUpgrade* MakeButton(Tools type) {
        GameObject* root = engine().CreateDetached("Upgrade");
        platform::ui::RequireRect(*root);
        root->AddComponent<platform::ui::Image>();
        button = root->AddComponent<platform::ui::Button>();
        auto* b = root->AddComponent<ButtonUpgrade>();
        b->type = type;
        b->myPricetxt = Element("Price", root)->AddComponent<platform::ui::Text>();
        b->myLeveltxt = Element("Level", root)->AddComponent<platform::ui::Text>();
        b->myUpgradeText = Element("Caption", root)->AddComponent<platform::ui::Text>();
        b->disabledImage = Element("Disabled", root)->AddComponent<platform::ui::Image>();
        b->GreyIconImage = Element("GreyIcon", root)->AddComponent<platform::ui::Image>();
        b->GreybgImage = Element("GreyBg", root)->AddComponent<platform::ui::Image>();
        GameObject* ads = Element("Ads", root);
        ads->AddComponent<platform::ui::Image>();
        b->AdsImage = ads;
        // The colours differ from each other, so the colour of the level text tells the usable
        // look from the disabled one.
        b->myEnabledColor = platform::Color(1, 1, 0.8f);
        b->myPriceDisabledColor = platform::Color(0.5f, 0, 0);
        b->myLevelDisabledColor = platform::Color(0.4f, 0.4f, 0.4f);
        // Attached last, so type and all the elements are set before ButtonUpgrade gets its first
        // frame.
        engine().Attach(root, &canvas->transform());
        engine().Frame();
        return b;
    }

    // Reads the object's own active flag, so a hidden parent does not make an element count as
    // hidden.
    static bool Shown(const platform::Component* c) { return c->gameObject().activeSelf(); }
    int Money() const { return Player::Instance().Money(); }

    ToolsManager* manager = nullptr;
    GameObject* canvas = nullptr;
    platform::ui::Button* button = nullptr;
};

// One row of the table: what is set up before the shop opens, then what the button should show.
// storedLevel counts from zero and levelText from one, so a stored 3 reads "Lv. 4".
struct StateCase {
    const char* name;
    Tools type;
    int storedLevel;
    int money;
    int levelIndex;
    const char* levelText;
    const char* priceText;  // null: hidden
    const char* caption;    // null: hidden
    bool usable;            // the usable look
    // Kept apart from usable because the two can differ: at the last level the button looks
    // disabled but still takes presses.
    bool interactable;
    bool ads;
};

class ButtonStates : public ButtonUpgradeTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ButtonStates, ShowWhatTheButtonOffers) {
    const StateCase& c = GetParam();
    store_->SetInt(ToolsManager::LevelKey(c.type), c.storedLevel);
    Player::Instance().SetMoney(c.money);
    MakeShop(c.levelIndex);
    ButtonUpgrade* b = MakeButton(c.type);
    engine().Frame();

    EXPECT_EQ(b->myLeveltxt->text, c.levelText);
    // A null priceText asks for a hidden element, and the text it holds is then not compared. The
    // caption below works the same way.
    EXPECT_EQ(Shown(b->myPricetxt.Get()), c.priceText != nullptr);
    if (c.priceText) {
        EXPECT_EQ(b->myPricetxt->text, c.priceText);
    }
    EXPECT_EQ(Shown(b->myUpgradeText.Get()), c.caption != nullptr);
    if (c.caption) {
        EXPECT_EQ(b->myUpgradeText->text, c.caption);
    }
    EXPECT_EQ(Shown(b->disabledImage.Get()), !c.usable);
    EXPECT_EQ(Shown(b->GreyIconImage.Get()), !c.usable);
    EXPECT_EQ(b->myLeveltxt->color, c.usable ? b->myEnabledColor : b->myLevelDisabledColor);
    EXPECT_EQ(button->interactable, c.interactable);
    EXPECT_EQ(b->AdsImage->activeSelf(), c.ads);
}

// Prices are the next level's cost in the game's table (grinder 100,
// cutters 150 for level index 1). A next level the player cannot pay puts
// the button into advertisement mode, which looks usable.
INSTANTIATE_TEST_SUITE_P(
    ButtonUpgrade, ButtonStates,
    ::testing::Values(StateCase{"FreshInstall", Tools::Grinder, 0, 0, 0, "Lv. 1", "100", "Upgrade",
                                true, true, true},
                      StateCase{"Affordable", Tools::Grinder, 0, 500, 0, "Lv. 1", "100", "Upgrade",
                                true, true, false},
                      StateCase{"LaterLevel", Tools::Laser, 3, 1000, 0, "Lv. 4", "290", "Upgrade",
                                true, true, false},
                      StateCase{"AtTheLastLevel", Tools::Grinder, 9, 5000, 0, "MAX", nullptr,
                                nullptr, false, true, false},
                      StateCase{"CuttersBeforeLevel8", Tools::Cutters, 0, 5000, 6, "Lv. 1", "150",
                                "Available \non 8 lvl", false, false, false},
                      StateCase{"CuttersBeforeLevel8WithoutMoney", Tools::Cutters, 0, 0, 0, "Lv. 1",
                                "150", "Available \non 8 lvl", false, false, false},
                      StateCase{"CuttersFromLevel8", Tools::Cutters, 0, 5000, 7, "Lv. 1", "150",
                                "Upgrade", true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes one grinder through money, advertisement and money again in a single opening. The 1000
// falls to 900 for level index 1, stays there for the advertised index 2, and falls by 180 to 720
// for index 3.
TEST_F(ButtonUpgradeTest, PurchaseThenAdvertisementModeThenOneAdvertisementUpgrade) {
    Player::Instance().SetMoney(1000);
    MakeShop(0);
    ButtonUpgrade* b = MakeButton(Tools::Grinder);
    // The 1000 covers the first price of 100, so the button opens in money mode.
    EXPECT_FALSE(b->adsEnabled);

    b->ButtonPressed();  // buys level index 1 for 100
    EXPECT_EQ(Money(), 900);
    EXPECT_EQ(manager->GetLevel(Tools::Grinder), 1);
    EXPECT_EQ(store_->GetInt("tool_level_Grinder"), 1);
    engine().Frame();
    EXPECT_EQ(b->myLeveltxt->text, "Lv. 2");
    EXPECT_TRUE(b->AdsImage->activeSelf());  // the next press asks for an advertisement

    b->ButtonPressed();  // no advertisement can be ready: nothing changes
    EXPECT_EQ(Money(), 900);
    EXPECT_EQ(manager->GetLevel(Tools::Grinder), 1);

    b->ADsUpgrade();  // the advertisement paid out
    EXPECT_EQ(manager->GetLevel(Tools::Grinder), 2);
    EXPECT_EQ(Money(), 900);
    engine().Frame();
    EXPECT_FALSE(b->AdsImage->activeSelf());

    b->ButtonPressed();  // money again, and no second advertisement this opening
    EXPECT_EQ(Money(), 900 - 180);
    EXPECT_EQ(manager->GetLevel(Tools::Grinder), 3);
    engine().Frame();
    EXPECT_FALSE(b->adsEnabled);
    EXPECT_FALSE(b->AdsImage->activeSelf());

    // Closing and opening the shop offers an advertisement upgrade again
    // once the price is out of reach.
    Player::Instance().SetMoney(10);
    // No frame runs between the toggle and the checks, so opening the button must itself clear
    // adsPlayed. With 10 in the wallet the price is out of reach, and advertisement mode comes on
    // without a purchase before it.
    b->gameObject().SetActive(false);
    b->gameObject().SetActive(true);
    EXPECT_FALSE(b->adsPlayed);
    EXPECT_TRUE(b->adsEnabled);
}

// Goes through AdMediation itself, first without an ad module and then with one. Two buttons are
// open at once, so a reward that reached the wrong tool would show in the laser's level.
TEST_F(ButtonUpgradeTest, AdvertisementModeUpgradesOnlyTheAskingToolOrShowsTheNotice) {
    using platform::sdk::AdMediation;
    platform::sdk::SdkEvents::Attach(engine());
    AdMediation::Reset();
    AdMediation::SetConfig({.loadSeconds = 0, .rewardedSeconds = 1});
    Player::Instance().SetMoney(1000);
    MakeShop(0);
    ButtonUpgrade* grinder = MakeButton(Tools::Grinder);
    ButtonUpgrade* laser = MakeButton(Tools::Laser);
    GameObject* noticeObj = engine().CreateObject("Notice", &canvas->transform());
    platform::ui::RequireRect(*noticeObj);
    auto* notice = noticeObj->AddComponent<ADError>();
    notice->BGImage = noticeObj->AddComponent<platform::ui::Image>();
    grinder->ButtonPressed();  // a purchase: the next press asks for an advertisement
    ASSERT_TRUE(grinder->adsEnabled);
    engine().Frame();
    EXPECT_FLOAT_EQ(notice->alpha(), 0.f) << "hidden at start";

    // No advertisement ready: the notice, and nothing else.
    grinder->ButtonPressed();
    EXPECT_FLOAT_EQ(notice->alpha(), 1.f);
    // 65 frames are a little over a second, by which time the notice must have faded out.
    for (int i = 0; i < 65; ++i)
        engine().Frame();
    EXPECT_LT(notice->alpha(), 0.01f);
    EXPECT_EQ(manager->GetLevel(Tools::Grinder), 1);

    // With the ad module up, the press shows the advertisement, and its
    // reward pays one level of that tool only.
    engine().CreateObject("AdvModule")->AddComponent<AdvModule>();
    // The module gets three frames to start up; as loading takes no time here, an advertisement is
    // ready by the press.
    for (int i = 0; i < 3; ++i)
        engine().Frame();
    grinder->ButtonPressed();
    ASSERT_TRUE(AdMediation::IsRewardedShowing());
    // 70 frames outlast the one-second advertisement, so it has run to its end when it is closed.
    // The frame after CloseAd lets the reward arrive.
    for (int i = 0; i < 70; ++i)
        engine().Frame();
    AdMediation::CloseAd();
    engine().Frame();
    EXPECT_EQ(manager->GetLevel(Tools::Grinder), 2);
    EXPECT_EQ(manager->GetLevel(Tools::Laser), 0);
    EXPECT_EQ(Money(), 900);
    EXPECT_FALSE(grinder->adsEnabled);
    // The logged tools_level equals the index from GetLevel, while level is 1 for the stored level
    // index 0.
    EXPECT_TRUE(log.Contains(R"("for_ads":true,"level":1,"tools":"Grinder","tools_level":2)"));
    (void)laser;
    // Both are reached through static calls and outlive the fixture's scene, so they are reset to
    // keep this advertisement out of later tests.
    AdMediation::Reset();
    Common::PauseStack::Reset();
}

TEST_F(ButtonUpgradeTest, OpensShowingTheCurrentLevelInItsFirstFrame) {
    // An end card or shop opens mid-frame; its draw in that frame must not
    // show what the button said when it was last closed.
    Player::Instance().SetMoney(5000);
    MakeShop(0);
    ButtonUpgrade* b = MakeButton(Tools::Laser);
    b->gameObject().SetActive(false);
    // The level changes while the button is closed, and no frame follows the reopening, so the
    // texts are right only if activation refreshes them.
    manager->SetLevel(Tools::Laser, 3, false);
    b->gameObject().SetActive(true);
    EXPECT_EQ(b->myLeveltxt->text, "Lv. 4");
    EXPECT_EQ(b->myPricetxt->text, "290");
}

// Samples the scale at 0.2 s, where it must be above 1.05, and at 0.7 s, where it must be back at
// 1, so a pulse that leaves the button enlarged fails.
TEST_F(ButtonUpgradeTest, PurchasePulsesTheButton) {
    Player::Instance().SetMoney(1000);
    MakeShop(0);
    ButtonUpgrade* b = MakeButton(Tools::Grinder);
    b->ButtonPressed();
    Seconds(0.2f);
    EXPECT_GT(b->transform().localScale().x, 1.05f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.f);
}

// Stored level 8 is one below the last index, 9, so the first press still buys. After that neither
// way of upgrading may change money or level.
TEST_F(ButtonUpgradeTest, AtTheLastLevelPressesAndPayoutsDoNothing) {
    store_->SetInt("tool_level_Grinder", 8);
    Player::Instance().SetMoney(5000);
    MakeShop(0);
    ButtonUpgrade* b = MakeButton(Tools::Grinder);
    b->ButtonPressed();  // the last level
    EXPECT_EQ(manager->GetLevel(Tools::Grinder), 9);
    const int money = Money();
    b->ButtonPressed();
    b->ADsUpgrade();
    EXPECT_EQ(Money(), money);
    EXPECT_EQ(manager->GetLevel(Tools::Grinder), 9);
    engine().Frame();
    EXPECT_EQ(b->myLeveltxt->text, "MAX");
}

// The 150 pays 100 and leaves 50. The next press finds no video, the payout then uses up the
// advertisement, and the press after it needs 180 and reports the lack of money. The hammer at its
// last level adds the third message.
TEST_F(ButtonUpgradeTest, APressThatCannotBuySaysWhyAndAPurchaseRefreshesTheWallet) {
    std::vector<std::string> said;
    int moneyRefreshes = 0;
    auto& links = Gameplay::LevelFlowLinks::Get();
    links.showMessage = [&said](const std::string& m) { said.push_back(m); };
    links.updateMoney = [&moneyRefreshes] { ++moneyRefreshes; };
    Player::Instance().SetMoney(150);
    MakeShop(0);
    ButtonUpgrade* b = MakeButton(Tools::Grinder);
    b->ButtonPressed();  // buys for 100
    EXPECT_EQ(moneyRefreshes, 1);
    b->ButtonPressed();  // advertisement mode, and none can be ready
    b->ADsUpgrade();
    b->ButtonPressed();  // 50 left of 180
    manager->SetLevel(Tools::Hammer, 9, false);
    MakeButton(Tools::Hammer)->ButtonPressed();
    EXPECT_EQ(said,
              (std::vector<std::string>{"NO VIDEO AVAILABLE", "NOT ENOUGH MONEY", "MAX LEVEL"}));
    // Still 1, since neither the payout nor the three refused presses took any money.
    EXPECT_EQ(moneyRefreshes, 1);
    // The hooks hold references to said and moneyRefreshes, so they must be removed before those
    // locals go out of scope.
    Gameplay::LevelFlowLinks::Reset();
}

}  // namespace
}  // namespace tools_test
