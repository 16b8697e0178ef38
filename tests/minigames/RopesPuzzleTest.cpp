// The ropes and puzzle-box bonus levels as the game loads them from
// assets/minigames, played headless: cuts and bar slides are made directly
// (the bot makes them through taps), physics does the rest.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameServicesFixture.h"
#include "content/MaterialLibrary.h"
#include "foundation/Player.h"
#include "foundation/Store.h"
#include "meta/RewardsManager.h"
#include "meta/WheelPictures.h"
#include "minigames/BonusLevel.h"
#include "minigames/MinigameReward.h"
#include "minigames/MinigamesManager.h"
#include "minigames/PuzzleGame.h"
#include "minigames/RopesMinigame.h"
#include "minigames/RopesRope.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/UI.h"
#include "tools/SkinManager.h"
#include "ui/UiPictures.h"

using namespace platform;
using namespace Gameplay::Minigames;

namespace {

class BonusSceneTest : public GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        Layers::Reset();
        ui::UI::Attach(engine());
        Gameplay::GUI::UiPictures::Register();
        Gameplay::Rewards::WheelPictures::Register();  // the prizes' badges
        std::string error;
        ASSERT_TRUE(Content::MaterialLibrary::Load(
            std::string(BREAKIN_ASSET_DIR) + "/materials.json", error))
            << error;
        SceneLoaderConfig config;
        config.assetRoot = BREAKIN_ASSET_DIR;
        config.layerByName = [](const std::string& n) { return Layers::NameToLayer(n); };
        loader_ = std::make_unique<SceneLoader>(config);
    }
    void TearDown() override {
        loader_.reset();
        GameServicesTest::TearDown();
    }

    // Loads a bonus level, shows it and starts its game, as the rotation does.
    GameObject* Enter(const std::string& file) {
        SceneLoadResult r = loader_->Load("minigames/" + file, nullptr);
        EXPECT_TRUE(r) << r.error;
        if (!r) return nullptr;
        r.root->SetActive(true);
        bonus = r.root->GetComponent<BonusLevel>();
        bonus->Activate();
        Frames(2);
        return r.root;
    }
    double Seconds(double s) {
        Frames(static_cast<int>(s * 60));
        return s;
    }
    // The analytics events of the bonus levels, in the order sent.
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        std::lock_guard lock(log.mutex);
        for (const std::string& l : log.lines)
            if (auto at = l.find("Send event:bonus_"); at != std::string::npos)
                out.push_back(l.substr(at + 11, l.find(' ', at + 11) - at - 11));
        return out;
    }

    // A booster's stock as the store holds it: counted, or won while no
    // booster keeper was loaded and taken in when one loads.
    static int Stock(const std::string& booster) {
        auto& store = Common::Store::Get();
        return store.GetInt("booster_" + booster, 0) + store.GetInt("booster_won_" + booster, 0);
    }

    BonusLevel* bonus = nullptr;
    std::unique_ptr<SceneLoader> loader_;
};

// ---- ropes --------------------------------------------------------------------------------

// Entered through the rotation (puzzle and piñata won, their files absent),
// so a win marks the progress and a skip sends the rotation's events.
class RopesTest : public BonusSceneTest {
protected:
    void SetUp() override {
        BonusSceneTest::SetUp();
        Player::Instance().SetBonusLevelsProgress("1100");
        GameObject* go = engine().CreateObject("Minigames");
        manager = go->AddComponent<MinigamesManager>();
        manager->BonusLevelScenes = {"minigames/absent-0.json", "minigames/absent-1.json",
                                     "minigames/ropes.json"};
        manager->LoadBonusLevels(*loader_);
        Frames(1);
        manager->RunCurrentMinigame();
        Frames(2);
        ASSERT_TRUE(manager->IsInBonusLevel());
        root = &manager->CurrentBonusLevel()->gameObject();
        game = root->GetComponentInChildren<RopesMinigame>();
        ASSERT_NE(game, nullptr);
    }
    Rope* RopeOf(const char* side) {
        Ropes* r = game->CurrentRopes();
        Transform* t = r ? r->transform().Find(std::string("Rope") + side) : nullptr;
        return t ? t->gameObject().GetComponent<Rope>() : nullptr;
    }
    Vec3 PrizeAt() { return game->Prize()->transform().position(); }
    bool RestartShown() { return game->restartDialog->activeInHierarchy(); }

    GameObject* root = nullptr;
    RopesMinigame* game = nullptr;
    MinigamesManager* manager = nullptr;
};

// Two ropes hold the chest where it hangs; the cutters come on after 1 s.
TEST_F(RopesTest, PrizeOnTwoRopesHoldsWithinACentimetre) {
    Seconds(0.5);  // settled on the ropes
    EXPECT_FALSE(game->CuttersReady());
    const Vec3 start = PrizeAt();
    float worst = 0;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        worst = std::max(worst, glm::length(PrizeAt() - start));
    }
    EXPECT_LT(worst, 0.01f);
    EXPECT_TRUE(game->CuttersReady());
    EXPECT_EQ(PhysicsWorld::Current().builtJointCount(), 2u * (1 + 7) + 2);
}

// Right rope, wait for the swing to settle under the left peg, left rope:
// the chest drops into the crate, the reward is paid once, 4 s later.
TEST_F(RopesTest, RightOrderWinsAndPaysOnce) {
    Seconds(1.2);
    const int money = Player::Instance().Money();
    const int c4 = Stock("c4"), laser = Stock("laser"), timer = Stock("timer");
    auto packPaid = [&] {
        return Stock("c4") == c4 + 1 && Stock("laser") == laser + 1 && Stock("timer") == timer + 1;
    };
    RopeOf("R")->Cut(3);
    Seconds(6);
    RopeOf("L")->Cut(3);
    Seconds(2);
    EXPECT_TRUE(game->WinStarted());
    EXPECT_FALSE(RestartShown());
    EXPECT_EQ(Stock("c4"), c4);  // not yet: 4 s after the goal
    Seconds(4);
    EXPECT_TRUE(packPaid());  // a pack: one of each booster
    EXPECT_EQ(Player::Instance().Money(), money);
    EXPECT_EQ(Events(), (std::vector<std::string>{"bonus_Ropes_start", "bonus_Ropes_get_reward"}));
    EXPECT_EQ(Player::Instance().BonusLevelsProgress(), "1110");
    EXPECT_FALSE(manager->IsInBonusLevel());
    // A second goal event (the chest bouncing in the crate) pays nothing
    // more and marks no other bonus level won.
    if (Ropes* r = game->CurrentRopes()) r->OnWin();
    Seconds(5);
    EXPECT_TRUE(packPaid());
    EXPECT_EQ(Player::Instance().BonusLevelsProgress(), "1110");
}

// Left rope first: the chest swings through the laser fence. The dialog
// comes once however often it touches; a restart gives a fresh set-up with
// its own reward copy and the old one gone.
TEST_F(RopesTest, WrongOrderSetsTheAlarmOffAndRestartBuildsAFreshSetUp) {
    Seconds(1.2);
    const ObjectId first = game->minigame->Id();
    RopeOf("L")->Cut(3);
    Seconds(4);
    EXPECT_TRUE(RestartShown());
    EXPECT_FALSE(game->CuttersReady());
    EXPECT_EQ(log.Count("restart offered"), 1);
    for (int i = 0; i < 2; ++i) {
        game->Restart();
        Frames(1);
    }
    EXPECT_FALSE(RestartShown());
    EXPECT_EQ(Object::Resolve(first), nullptr);
    int setups = 0, rewards = 0;
    for (Transform* t : game->transform().children())
        if (t->gameObject().GetComponent<Ropes>()) ++setups;
    for (auto* r : game->gameObject().GetComponentsInChildren<MinigameReward>(true)) {
        (void)r;
        ++rewards;
    }
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(game->CurReward()->transform().parent(), &game->Prize()->transform());
    EXPECT_EQ(Events(), (std::vector<std::string>{"bonus_Ropes_start", "bonus_Ropes_restart",
                                                  "bonus_Ropes_restart"}));
    // The new set-up plays: right order now.
    Seconds(1.2);
    RopeOf("R")->Cut(3);
    Seconds(6);
    RopeOf("L")->Cut(3);
    Seconds(6);
    EXPECT_TRUE(game->WinStarted());
}

// Cutting the second rope before the chest has swung over the crate drops
// it on the floor: a fall, reported once and kept through a restart, so the
// skip after it is also a skip after a fail; the progress stays.
TEST_F(RopesTest, EarlySecondCutIsAFallKeptThroughARestart) {
    Seconds(1.2);
    RopeOf("R")->Cut(3);
    RopeOf("L")->Cut(3);
    Seconds(4);
    EXPECT_TRUE(game->IsFall());
    EXPECT_FALSE(game->WinStarted());
    EXPECT_TRUE(RestartShown());
    EXPECT_EQ(Events(), (std::vector<std::string>{"bonus_Ropes_start", "bonus_Ropes_fail"}));
    game->Restart();
    EXPECT_TRUE(game->IsFall());
    manager->OnSkip();
    manager->ExitMinigame();
    EXPECT_EQ(Events(), (std::vector<std::string>{"bonus_Ropes_start", "bonus_Ropes_fail",
                                                  "bonus_Ropes_restart", "bonus_Ropes_skip",
                                                  "bonus_Ropes_skipafterfail"}));
    EXPECT_EQ(Player::Instance().BonusLevelsProgress(), "1100");
}

// A rope with nothing to hold is not built (no crash, a clear line), and one
// with no segments draws nothing.
TEST_F(BonusSceneTest, RopeWithoutConnectOrSegmentsBuildsNothing) {
    struct Case {
        bool connect;
        int segments;
        size_t joints;
    } cases[] = {{false, 5, 0}, {true, 0, 0}, {true, 5, 5}};
    for (const Case& c : cases) {
        GameObject* prize = engine().CreateObject("prize");
        prize->transform().SetPosition(Vec3(0, -1, 0));
        prize->AddComponent<Rigidbody>();
        auto* hook = prize->AddComponent<HingeJoint>();
        GameObject* peg = engine().CreateObject("peg");
        peg->SetActive(false);
        auto* rope = peg->AddComponent<Rope>();
        rope->segmentCount = c.segments;
        if (c.connect) rope->connect = hook;
        peg->SetActive(true);
        Frames(1);
        EXPECT_EQ(rope->joints.size(), c.joints);
        if (c.joints) {
            // The chain spans the root to the hook evenly.
            EXPECT_NEAR(rope->segmentLength, 0.2f, 1e-5f);
            EXPECT_NEAR(glm::length(rope->SegmentMiddle(0) - Vec3(0, -0.1f, 0)), 0, 2e-3f);
        }
        engine().DestroyImmediate(peg);
        engine().DestroyImmediate(prize);
        Frames(1);
    }
    EXPECT_TRUE(log.Contains("no connect joint"));
}

// What each bonus level hands out, as its scene file gives it: every prize
// pays into the store through the rewards keeper, and shows the picture of
// what it pays, in the world and on the complete screen.
TEST_F(BonusSceneTest, EachPrizePaysWhatItShowsIntoTheStore) {
    using RT = Gameplay::Rewards::RewardsManager::RewardType;
    auto& store = Common::Store::Get();
    const std::string grinderSkin = SkinManager::SkinKey(Gameplay::Tools::Tools::Grinder);
    const struct Case {
        const char* file;
        const char* prize;  // below the scene's Templates
        RT type;
        int quantity;
        const char* picture;
        std::vector<std::pair<std::string, int>> store;  // key, rise
    } cases[] = {
        {"puzzle.json", "Reward", RT::C4Booster, 2, "wheel/c4", {{"booster_won_c4", 2}}},
        {"pinata.json",
         "RewardSkin",
         RT::GrinderSkinChainsaw,
         1,
         "wheel/skin_chainsaw",
         {{grinderSkin, 1}}},
        {"ropes.json",
         "Reward",
         RT::BoostersPack,
         1,
         "wheel/pack",
         {{"booster_won_c4", 1}, {"booster_won_laser", 1}, {"booster_won_timer", 1}}},
        {"vases.json",
         "RewardTimer",
         RT::TimerBooster,
         2,
         "wheel/timer",
         {{"booster_won_timer", 2}}},
        {"vases.json",
         "RewardLaser",
         RT::LaserBooster,
         2,
         "wheel/laser",
         {{"booster_won_laser", 2}}},
        {"vases.json", "RewardCash", RT::Cash, 1000, "ui/coin", {{"Money", 1000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.prize);
        SceneLoadResult r = loader_->Load(std::string("minigames/") + c.file, nullptr);
        ASSERT_TRUE(r) << r.error;
        Transform* t = r.root->transform().Find(std::string("Templates/") + c.prize);
        ASSERT_NE(t, nullptr);
        auto* prize = t->gameObject().GetComponent<MinigameReward>();
        ASSERT_NE(prize, nullptr);
        EXPECT_EQ(prize->MyReward.rewardType, c.type);
        EXPECT_EQ(prize->MyReward.quantity, c.quantity);
        // The complete screen's icon, and the badge in the world (a cash
        // prize is a gold coin there).
        ASSERT_TRUE(prize->MyImage);
        Transform* icon = prize->MyImage->transform().Find("Coin");
        auto* image = icon ? icon->gameObject().GetComponent<ui::Image>() : nullptr;
        ASSERT_TRUE(image && image->sprite);
        EXPECT_EQ(image->sprite->name, c.picture);
        if (c.type != RT::Cash) {
            ASSERT_TRUE(prize->MySprite);
            auto* badge = prize->MySprite->GetComponentInChildren<SpriteRenderer>(true);
            ASSERT_TRUE(badge && badge->sprite);
            EXPECT_EQ(badge->sprite->name, c.picture);
        }
        std::vector<int> before;
        for (const auto& [key, rise] : c.store)
            before.push_back(store.GetInt(key, 0));
        Gameplay::Rewards::RewardsManager::GiveReward(prize->MyReward);
        for (size_t i = 0; i < c.store.size(); ++i)
            EXPECT_EQ(store.GetInt(c.store[i].first, 0), before[i] + c.store[i].second)
                << c.store[i].first;
        engine().DestroyImmediate(r.root);
    }
}

// ---- puzzle -------------------------------------------------------------------------------

class PuzzleTest : public BonusSceneTest {
protected:
    void SetUp() override {
        BonusSceneTest::SetUp();
        root = Enter("puzzle.json");
        ASSERT_NE(root, nullptr);
        game = root->GetComponentInChildren<PuzzleGame>();
        ASSERT_NE(game, nullptr);
        Seconds(1.5);  // the ball settles on the upper bar
    }
    PuzzleObstacle& Upper() { return *game->ObstacleUpper; }
    PuzzleObstacle& Middle() { return *game->ObstacleMiddle; }
    bool DialogShown() { return game->DialogUI->activeInHierarchy(); }
    int Rewards() {
        int n = 0;
        for (auto* r : root->GetComponentsInChildren<MinigameReward>(true))
            if (!r->gameObject().transform().parent() ||
                r->gameObject().transform().parent()->gameObject().name() != "Templates")
                ++n;
        return n;
    }

    GameObject* root = nullptr;
    PuzzleGame* game = nullptr;
};

// Wrong order, restart, right order: fail once (dialog 2 s after the hit,
// however often the ball bounces), the restart marks the failure, and the
// win then reports the reward and the skip after the fail, in that order.
TEST_F(PuzzleTest, FailRestartWinEventOrder) {
    const int c4 = Stock("c4");
    Middle().MoveMe();
    Seconds(0.8);
    Upper().MoveMe();
    Seconds(1.5);
    EXPECT_TRUE(game->Alarm->Fired());
    EXPECT_FALSE(DialogShown());  // 2 s after the hit
    Seconds(2);
    EXPECT_TRUE(DialogShown());
    Seconds(3);
    EXPECT_EQ(Events(), std::vector<std::string>{"bonus_Puzzle_fail"});

    game->OnRestart();
    game->ResetMinigame();
    game->ResetMinigame();
    EXPECT_EQ(Rewards(), 1);
    EXPECT_FALSE(DialogShown());
    Seconds(1.5);
    Upper().MoveMe();
    Seconds(3);
    EXPECT_TRUE(game->Activator->catcher->HasCaught());
    EXPECT_FALSE(game->Alarm->Fired());
    Seconds(4);  // the flight
    EXPECT_EQ(Stock("c4"), c4 + 2);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"bonus_Puzzle_fail", "bonus_Puzzle_restart",
                                        "bonus_Puzzle_get_reward", "bonus_Puzzle_skipafterfail"}));
}

TEST_F(PuzzleTest, FirstTryWinSendsTheRewardEventOnly) {
    Upper().MoveMe();
    Seconds(7);
    EXPECT_EQ(Events(), std::vector<std::string>{"bonus_Puzzle_get_reward"});
}

// After the alarm the ball may not win: dropped onto the alarm and then
// pushed into the catcher, it is ignored there.
TEST_F(PuzzleTest, CatcherIgnoresTheBallAfterTheAlarm) {
    Middle().MoveMe();
    Seconds(0.8);
    Upper().MoveMe();
    Seconds(1.2);
    ASSERT_TRUE(game->Alarm->Fired());
    GameObject* ball = game->Activator->RewardOrigin.Get();
    RewardCatcher* catcher = game->Activator->catcher.Get();
    ball->transform().SetPosition(catcher->transform().position() + Vec3(0, 0.4f, 0));
    Seconds(2);
    EXPECT_FALSE(catcher->HasCaught());
    EXPECT_EQ(Events(), std::vector<std::string>{"bonus_Puzzle_fail"});
}

// The bars slide out through slots in the box's right wall: at no moment of
// their travel does a bar's box cut into a wall, the glass, the catcher or
// the plate, and open it still reaches into its slot (held, not loose).
TEST_F(PuzzleTest, BarsSlideThroughTheirSlotsWithoutEnteringTheBox) {
    GameObject* ball = game->Activator->RewardOrigin.Get();
    for (PuzzleObstacle* bar : {&Upper(), &Middle()}) {
        SCOPED_TRACE(bar->gameObject().name());
        auto* box = bar->gameObject().GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        const Vec3 half = box->size() * bar->transform().lossyScale() * 0.5f;
        bar->MoveMe();
        for (int f = 0; f < 45; ++f) {
            Frames(1);
            const Transform& t = bar->transform();
            // A millimetre inside: touching a slot's edge is not cutting in.
            for (Collider* c : Physics::OverlapBox(t.TransformPoint(box->center()),
                                                   half - Vec3(0.001f), t.rotation())) {
                GameObject& hit = c->gameObject();
                if (&hit == &bar->gameObject() || &hit == ball ||
                    hit.GetComponent<PuzzleObstacle>())
                    continue;
                ADD_FAILURE() << "frame " << f << ": in " << hit.name();
            }
        }
        EXPECT_TRUE(bar->IsOpen());
        EXPECT_EQ(bar->transform().localPosition(), bar->MovePosition);
        // Its inner end is still in the box, short of the wall's inner face.
        Transform* wall = root->transform().Find("Game/Box/RightMid");
        ASSERT_NE(wall, nullptr);
        const Vec3 innerEnd =
            bar->transform().TransformPoint(box->center() - Vec3(box->size().x * 0.5f, 0, 0));
        EXPECT_LT(innerEnd.x, wall->position().x - 0.075f);
    }
}

// An opened bar stops blinking and keeps the colour it had; reset, it is
// back where it was and blinking from its own colour again.
TEST_F(PuzzleTest, OpenedBarKeepsItsColourUntilReset) {
    Seconds(0.3);
    Upper().MoveMe();
    Seconds(0.6);
    const Color kept = Upper().CurrentColor();
    EXPECT_NE(kept, Upper().initColor);
    Seconds(1);
    EXPECT_EQ(Upper().CurrentColor(), kept);
    EXPECT_TRUE(Upper().IsOpen());
    game->ResetMinigame();
    EXPECT_EQ(Upper().CurrentColor(), Upper().initColor);
    EXPECT_EQ(Upper().transform().localPosition(), Upper().InitPosition);
    Seconds(0.5);
    EXPECT_NE(Upper().CurrentColor(), Upper().initColor);
}

}  // namespace
