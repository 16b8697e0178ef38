// The vases and the piñata as small scenes of their own inside a bonus
// level, played through taps and hits; and the keyframe player.
#include "minigames/BonusFixture.h"
#include "minigames/MinigameReward.h"
#include "minigames/Pinata.h"
#include "minigames/PrizeAnimation.h"
#include "minigames/VaseObject.h"
#include "minigames/VasesMinigame.h"
#include "platform/physics/BoxCollider.h"

namespace bonus_test {

using Gameplay::Rewards::RewardsManager;

// Plays the vases game at place 3 with real taps, physics colliders and timed waits. MakeVases
// starts the game, and the tests then wait for pickingVase before they tap.
class VasesTest : public BonusTest {
protected:
    void TearDown() override {
        VasesMinigame::Instance.Reset();
        BonusTest::TearDown();
    }

    // Builds an inactive cash reward with its icon hidden. The amount is also in the object's
    // name, which tells rewards apart in a scene dump.
    GameObject* Reward(GameObject* parent, int amount) {
        GameObject* r =
            engine().CreateObject("Reward" + std::to_string(amount), &parent->transform());
        auto* mr = r->AddComponent<MinigameReward>();
        mr->MyReward = {RewardsManager::RewardType::Cash, amount};
        GameObject* iconGo = engine().CreateObject("Icon", &r->transform());
        platform::ui::RequireRect(*iconGo);
        iconGo->SetActive(false);
        mr->MyImage = iconGo;
        r->SetActive(false);
        return r;
    }

    // The vases bonus level at place 3 with one reward per amount.
    void MakeVases(const std::vector<int>& amounts) {
        Build();
        // The first three places are marked won, so place 3 is the one left for the rotation to
        // run. A finished game turns the string into "1111".
        Player::Instance().SetBonusLevelsProgress("1110");
        BonusLevel* bonus = roots[3];
        GameObject* gameGo = bonus->MyMinigame.Get();
        GameObject* templates = engine().CreateObject("Templates", &bonus->transform());
        GameObject* vase = engine().CreateObject("Vase", &templates->transform());
        // The vase and its Surface child get colliders of the same size on two different layers,
        // so a ray can be limited to either one by layer.
        vase->SetLayer(VasesMinigame::kVaseLayer);
        vase->AddComponent<platform::BoxCollider>()->SetSize(Vec3(0.5f, 0.9f, 0.5f));
        GameObject* surface = engine().CreateObject("Surface", &vase->transform());
        surface->SetLayer(VasesMinigame::kSurfaceLayer);
        surface->AddComponent<platform::BoxCollider>()->SetSize(Vec3(0.5f, 0.9f, 0.5f));
        auto* vo = vase->AddComponent<VaseObject>();
        // Each name is sorted into its field by the letters after "Reward": "St" gives
        // RewardStart, any other "S" gives RewardShow, and the rest RewardInner. A new name in
        // this list needs its own branch, or it overwrites one of these fields.
        for (const char* n : {"RewardStart", "RewardShow", "RewardInner"}) {
            GameObject* p = engine().CreateObject(n, &vase->transform());
            (n[6] == 'S' && n[7] == 't' ? vo->RewardStart
             : n[6] == 'S'              ? vo->RewardShow
                                        : vo->RewardInner) = p;
        }
        vo->RewardShow->transform().SetLocalPosition(Vec3(0, 1.4f, 0));
        templates->SetActive(false);
        GameObject* row = engine().CreateObject("Row", &gameGo->transform());
        GameObject* origin = engine().CreateObject("Origin", &row->transform());
        GameObject* dialog = engine().CreateObject("Dialog", &gameGo->transform());
        dialog->SetActive(false);
        // The level root is still inactive here, so all the fields below are filled before
        // RunCurrentMinigame starts the game.
        game = gameGo->AddComponent<VasesMinigame>();
        game->Vase = vase;
        game->ActiveRoot = row;
        game->Origin = origin;
        game->ShuffleIterations = 3;
        game->BonusDialog = dialog;
        for (int a : amounts)
            game->RewardsList.emplace_back(Reward(templates, a));
        // Fatal assertions need a void function and leave only this helper when they fail. The
        // game pointer is set before them, so the test body can still read it.
        ASSERT_TRUE(manager->IsMinigamesLeft());
        manager->RunCurrentMinigame();
        ASSERT_EQ(manager->CurrentBonusLevel(), bonus);
        Frames(1);  // the game starts before its first frame
    }

    // A tap on vase i (of the created list), where it stands now.
    void TapVase(size_t i) {
        GameObject* v = game->VasesList.at(i).Get();
        // Aims 0.2 above the vase's origin and projects that point through the level camera, so
        // the tap follows the vase to wherever the shuffle left it. Index i follows the list, not
        // the order on screen.
        const Vec3 p = camera->WorldToScreenPoint(v->transform().position() + Vec3(0, 0.2f, 0));
        input_->Tap(input_->frame(), {p.x, p.y});
        Frames(2);
    }
    // The whole balance, not a difference: the tests' exact sums count on the player starting with
    // no money.
    int Paid() const { return Player::Instance().Money(); }

    VasesMinigame* game = nullptr;
};

TEST_F(VasesTest, RowSlidesInShufflesThenWaitsForAPick) {
    MakeVases({100, 200, 300});
    ASSERT_EQ(game->VasesList.size(), 3u);
    // Made 5 to the right of their places -1, 0, +1.
    EXPECT_NEAR(game->VasesList[0]->transform().localPosition().x, 4, 1e-4);
    EXPECT_NEAR(game->VasesList[2]->transform().localPosition().x, 6, 1e-4);
    Seconds(3);
    std::vector<float> xs;
    for (auto& v : game->VasesList)
        xs.push_back(v->transform().localPosition().x);
    // Sorted because only the set of places matters here, not which vase stands in which.
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], -1, 1e-3);
    EXPECT_NEAR(xs[1], 0, 1e-3);
    EXPECT_NEAR(xs[2], 1, 1e-3);
    EXPECT_FALSE(game->pickingVase);
    // 7 s, then swaps of 0.45, 0.3, 0.15 and 0 s.
    Seconds(7 + 0.45f + 0.3f + 0.15f + 0.3f);
    // The swaps add up to 0.9 s, and the final 0.3 s of the wait is slack. With the first 3 s that
    // makes 11.2 s, which is why the other shuffling tests wait 12 s before they tap.
    EXPECT_TRUE(game->pickingVase);
    EXPECT_FALSE(game->isShuffling);
    // The last pair went back under the row.
    for (auto& v : game->VasesList)
        EXPECT_EQ(v->transform().parent(), &game->ActiveRoot->transform());
}

TEST_F(VasesTest, FirstRewardThenTheOfferThenTheRestForTheAdvertisement) {
    MakeVases({100, 200, 300});
    Seconds(12);
    ASSERT_TRUE(game->pickingVase);
    // Each vase still holds its own reward after the shuffle.
    TapVase(1);
    Seconds(0.5f);
    EXPECT_EQ(Paid(), 200);
    EXPECT_EQ(Events("bonus_Vases_get_reward"), 1);
    // Taps before the offer open nothing.
    TapVase(0);
    Seconds(0.5f);
    EXPECT_EQ(Paid(), 200);
    EXPECT_FALSE(game->BonusDialog->activeSelf());
    Seconds(4);
    EXPECT_TRUE(game->BonusDialog->activeSelf());

    // Called directly in place of the advertisement's callback; it hides the dialog and lets the
    // remaining vases be opened.
    game->ContinuePicking();  // the "Vases" advertisement paid
    EXPECT_FALSE(game->BonusDialog->activeSelf());
    TapVase(0);
    Seconds(0.5f);
    TapVase(2);
    Seconds(0.5f);
    // 200 from the free pick, then 100 and 300. Each vase opened after the advertisement sends its
    // own full reward event, hence two of them.
    EXPECT_EQ(Paid(), 600);
    EXPECT_EQ(Events("bonus_Vases_get_fullreward"), 2);
    EXPECT_EQ(complete->RewardCount(), 3);
    // All vases are open and paid, but the level counts as won only after a closing delay, which
    // the next wait covers.
    EXPECT_EQ(Progress(), "1110");
    Seconds(4.6f);
    EXPECT_EQ(Progress(), "1111");
    EXPECT_FALSE(manager->IsInBonusLevel());
    EXPECT_EQ(Events("bonus_Vases_get_reward"), 1);
}

// With two rewards one vase is still closed after the first pick, so the offer appears. GameEnd
// then keeps the 100 already paid and marks the level won at once, without the delay seen after
// the last vase.
TEST_F(VasesTest, DecliningTheOfferEndsTheGameWithTheFirstReward) {
    MakeVases({100, 200});
    Seconds(12);
    TapVase(0);
    Seconds(5);
    ASSERT_TRUE(game->BonusDialog->activeSelf());
    game->GameEnd();
    game->GameEnd();  // a second press wins nothing more
    EXPECT_EQ(Paid(), 100);
    EXPECT_EQ(Progress(), "1111");
    EXPECT_FALSE(game->BonusDialog->activeSelf());
}

TEST_F(VasesTest, OneRewardIsOneVaseWithoutShuffleOrOffer) {
    MakeVases({500});
    EXPECT_TRUE(log.Contains("needs at least two"));
    ASSERT_EQ(game->VasesList.size(), 1u);
    // A single vase has its place at 0, so it starts at 0 + 5.
    EXPECT_NEAR(game->VasesList[0]->transform().localPosition().x, 5, 1e-4);
    // Without a shuffle the pick opens far sooner than the 11.2 s a full row takes.
    Seconds(4.5f);
    ASSERT_TRUE(game->pickingVase);
    TapVase(0);
    Seconds(5);
    EXPECT_FALSE(game->BonusDialog->activeSelf());  // nothing left to offer
    EXPECT_EQ(Paid(), 500);
    EXPECT_EQ(Progress(), "1111");
}

// An empty list must not trap the player or count as a win: the game logs the reason and leaves
// the level, and place 3 stays open in the progress. The exit comes once frames run, so the check
// of the current level in MakeVases still holds.
TEST_F(VasesTest, NoRewardsLeavesTheBonusLevelUnwon) {
    MakeVases({});
    Frames(2);
    EXPECT_TRUE(log.Contains("no rewards to put in vases"));
    EXPECT_FALSE(manager->IsInBonusLevel());
    EXPECT_EQ(Progress(), "1110");
}

// ---- the piñata ----

class PinataTest : public BonusTest {
protected:
    // Where a part sits, measured from the piñata's body, and the strength that goes into its
    // breakDamage.
    struct PartSpec {
        Vec3 at;
        int strength;
    };

    // A piñata at place 1 with parts at these places (relative to its body).
    void MakePinata(const std::vector<PartSpec>& parts) {
        Build();
        // Only place 0 is won, so the rotation runs place 1 next; a win gives "1100".
        Player::Instance().SetBonusLevelsProgress("1000");
        BonusLevel* bonus = roots[1];
        GameObject* gameGo = bonus->MyMinigame.Get();
        GameObject* body = engine().CreateObject("Pinata", &gameGo->transform());
        body->transform().SetLocalPosition(Vec3(0, 1, 0));
        for (size_t i = 0; i < parts.size(); ++i) {
            GameObject* p = engine().CreateObject("Part" + std::to_string(i), &body->transform());
            p->transform().SetLocalPosition(parts[i].at);
            p->AddComponent<platform::BoxCollider>();
            p->AddComponent<PinataPart>()->breakDamage = parts[i].strength;
        }
        GameObject* origin = engine().CreateObject("RewardOrigin", &body->transform());
        GameObject* show = engine().CreateObject("ShowPoint", &gameGo->transform());
        show->transform().SetLocalPosition(Vec3(0, 1, -1));
        pinata = body->AddComponent<Pinata>();
        // Hits on any other layer are ignored, and while the parts differ in strength a hit must
        // also reach breakThreshold to count.
        pinata->damageLayer = 23;
        pinata->breakThreshold = 1;
        pinata->RewardOrigin = origin;
        pinata->ShowPoint = show;
        pinata->myBonusClass = bonus;
        GameObject* reward = engine().CreateObject("Reward");
        auto* mr = reward->AddComponent<MinigameReward>();
        mr->MyReward = {RewardsManager::RewardType::Cash, 750};
        reward->SetActive(false);
        // The reward is placed before the level runs, so the piñata already holds it when its
        // first frame comes.
        pinata->PlaceReward(reward);
        ASSERT_TRUE(manager->IsMinigamesLeft());
        manager->RunCurrentMinigame();
        Frames(1);
    }
    // World position, as Hit and WeakestPartFor take world points. The root of place 1 stands at x
    // = 200, so offsets must be added to this and never passed alone.
    Vec3 Body() const { return pinata->transform().position(); }

    Pinata* pinata = nullptr;
};

// The lists at and strength run in parallel: entry i of both describes the object named "Part"
// plus i, and expected is such an index.
struct WeakestCase {
    const char* what;
    std::vector<Vec3> at;
    std::vector<int> strength;
    Vec3 hit;  // relative to the body
    int expected;
};

class PinataWeakest : public PinataTest, public ::testing::WithParamInterface<WeakestCase> {};

// The part with the smallest product of distance to the hit and strength is chosen. The parts'
// names carry their index, so the name shows which one it was.
TEST_P(PinataWeakest, DistanceTimesStrength) {
    const WeakestCase& c = GetParam();
    std::vector<PartSpec> parts;
    for (size_t i = 0; i < c.at.size(); ++i)
        parts.push_back({c.at[i], c.strength[i]});
    MakePinata(parts);
    PinataPart* chosen = pinata->WeakestPartFor(Body() + c.hit);
    ASSERT_NE(chosen, nullptr) << c.what;
    EXPECT_EQ(chosen->gameObject().name(), "Part" + std::to_string(c.expected)) << c.what;
}

// In the second case the hit lies 0.5 from part 0 and 3.5 from part 1, giving 1 against 7. In the
// third both products are 2, so the order of the children decides.
INSTANTIATE_TEST_SUITE_P(
    Parts, PinataWeakest,
    ::testing::Values(
        // 1 unit from a strength-3 part, 2 from a strength-1 part: 2 x 1 < 1 x 3.
        WeakestCase{"weak beats near", {{1, 0, 0}, {-2, 0, 0}}, {3, 1}, {0, 0, 0}, 1},
        WeakestCase{"near beats far", {{1, 0, 0}, {-3, 0, 0}}, {2, 2}, {0.5f, 0, 0}, 0},
        WeakestCase{
            "a tie keeps the earlier child", {{1, 0, 0}, {-1, 0, 0}}, {2, 2}, {0, 0, 0}, 0}));

TEST_F(PinataTest, PartsComeOffThenOneBurstPaysOnce) {
    MakePinata({{{0.5f, 0, 0}, 1}, {{-0.5f, 0, 0}, 2}});
    EXPECT_FALSE(pinata->IsBroken());
    pinata->Hit(0, Body(), 50);     // another layer: nothing
    pinata->Hit(23, Body(), 0.5f);  // too weak: nothing
    EXPECT_EQ(pinata->PartsLeft(), 2);
    // The hit lands right on part 0, so its product is 0 against 1 x 2 for part 1, and part 0
    // comes off. One part is left, which counts as all parts being equal.
    pinata->Hit(23, Body() + Vec3(0.5f, 0, 0), 5);
    EXPECT_EQ(pinata->PartsLeft(), 1);
    EXPECT_FALSE(pinata->isGameEnded);  // the hit that leaves equal parts does not burst
    pinata->Hit(23, Body(), 0.1f);      // any damage-layer hit bursts it now
    EXPECT_TRUE(pinata->isGameEnded);
    EXPECT_EQ(pinata->PartsLeft(), 0);
    pinata->Hit(23, Body(), 5);  // a second burst
    EXPECT_EQ(Events("bonus_Pinata_get_reward"), 1);
    // The reward rises (2 s, then 3 s), is shown 1.5 s, then is paid.
    Seconds(7);
    // The three steps take 6.5 s, so 7 s leaves half a second of slack.
    EXPECT_EQ(Player::Instance().Money(), 750);
    EXPECT_EQ(Progress(), "1100");
    pinata->GameEnd();  // once more: paid and won once
    EXPECT_EQ(Player::Instance().Money(), 750);
    EXPECT_EQ(Progress(), "1100");
}

// All three parts have strength 2 from the start, so no part has to come off first. A force of
// 0.1, below breakThreshold, is enough to burst it.
TEST_F(PinataTest, EqualPartsBurstOnTheFirstHit) {
    MakePinata({{{0.5f, 0, 0}, 2}, {{-0.5f, 0, 0}, 2}, {{0, 0.5f, 0}, 2}});
    pinata->Hit(23, Body(), 0.1f);
    EXPECT_TRUE(pinata->isGameEnded);
}

// ---- the keyframe player ----

class PrizeAnimationTest : public EngineTest {
protected:
    // Runs before SetUp, so tweens are attached by the time a test adds its animation.
    PrizeAnimationTest() { platform::Tween::Attach(engine()); }
};

// With no keyframes, playing must end within the call itself: no frame is run before isPlaying is
// checked.
TEST_F(PrizeAnimationTest, EmptyListStopsAtOnce) {
    auto* anim = engine().CreateObject("Prize")->AddComponent<PrizeAnimation>();
    EXPECT_EQ(anim->GetAnimationLength(), 0);
    anim->PlayAnimation();
    EXPECT_FALSE(anim->isPlaying);
}

TEST_F(PrizeAnimationTest, KeyframesAreReachedAndReplayEndsTheLastOneAgain) {
    GameObject* go = engine().CreateObject("Prize");
    auto* anim = go->AddComponent<PrizeAnimation>();
    anim->points.push_back(AnimationPoint(Vec3(1, 0, 0), Vec3(0), Vec3(1), true));
    anim->points.back().timeDelta = 0.5f;
    anim->points.push_back(AnimationPoint(Vec3(1, 2, 0), Vec3(0), Vec3(2), true));
    anim->points.back().timeDelta = 0;  // passed after two frames
    // The length is the sum of the keyframes' timeDelta values, 0.5 + 0; the frames spent passing
    // a zero-length keyframe are not counted.
    EXPECT_FLOAT_EQ(anim->GetAnimationLength(), 0.5f);
    anim->PlayAnimation();
    // At 60 frames a second this is 0.75 s, enough for the 0.5 s keyframe and the two frames of
    // the second.
    Frames(45);
    EXPECT_FALSE(anim->isPlaying);
    EXPECT_NEAR(glm::length(go->transform().localPosition() - Vec3(1, 2, 0)), 0, 1e-4);
    EXPECT_NEAR(go->transform().localScale().x, 2, 1e-4);
    EXPECT_EQ(anim->currentPoint(), 1);  // the index stays on the last keyframe
}

}  // namespace bonus_test
