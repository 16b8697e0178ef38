// Loot pieces of the reward area: each is counted exactly once, by tap, by
// being knocked loose for a while, or by leaving the view.
#include "LevelFixture.h"

namespace level_test {
namespace {

// Three ways of counting a piece are tried here one by one and against each other. Many tests add
// a second piece only to keep the level open, because taking the last one ends it.
class LootTest : public LevelFlowTest {
protected:
    // A one-stage level whose loot phase has begun.
    void OpenLoot(const std::vector<LootSpec>& loot) {
        MakeCatalogue({MakeTemplate("L0", {{}}, loot)});
        FinishStage(0);
        engine().Frame();
        // A failed ASSERT leaves only this helper, and the calling test goes on. The frame before
        // it is what turns the finished stage into the loot phase.
        ASSERT_TRUE(Live()->IsRewardAvailable());
    }
    Loot* LootOf(platform::GameObject* go) { return go->GetComponent<Loot>(); }
};

TEST_F(LootTest, RestingPieceInViewIsOnlyCountedWhenTapped) {
    OpenLoot({{{0, 0, 0}, 10}, {{1, 0, 0}, 5}});
    platform::GameObject* piece = Piece("Loot0");
    // Well beyond the 2 s after which a piece knocked loose is counted, so a resting piece has
    // clearly not started that countdown.
    Seconds(5);
    EXPECT_FALSE(LootOf(piece)->IsCounted());
    EXPECT_EQ(Player::Instance().LevelScore, 0);

    Tap(piece);
    EXPECT_TRUE(LootOf(piece)->IsMove());
    EXPECT_TRUE(LootOf(piece)->IsCounted());
    // Taken pieces move from the reward area to the level itself, so they no longer count among
    // its children but still belong to the level.
    EXPECT_EQ(piece->transform().parent(), &Live()->transform()) << "out of the reward area";
    EXPECT_EQ(Player::Instance().LevelScore, 10);
    EXPECT_FALSE(Live()->IsDone()) << "one piece is still there";
}

TEST_F(LootTest, PieceKnockedLooseIsCountedTwoSecondsLater) {
    OpenLoot({{{0, 0, 0}, 10}, {{1, 0, 0}, 5}});
    platform::GameObject* piece = Piece("Loot0");
    // A shift of 0.3 counts as knocked loose, while the 0.15 in the next test does not: the limit
    // lies between the two.
    piece->transform().SetPosition({0.3f, 0, 0});
    engine().Frame();
    EXPECT_TRUE(LootOf(piece)->isMoveLoot);
    // The reference turns false once the object is destroyed. The raw pointer must not be used
    // after that.
    platform::Ref<platform::GameObject> ref(piece);
    // Just under 2 s nothing is paid yet; the further 0.15 s go past it.
    Seconds(1.9f);
    EXPECT_EQ(Player::Instance().LevelScore, 0);
    Seconds(0.15f);
    EXPECT_EQ(Player::Instance().LevelScore, 10);
    EXPECT_FALSE(ref) << "counted and removed";
}

TEST_F(LootTest, SmallNudgeStartsNoCountdown) {
    OpenLoot({{{0, 0, 0}, 10}});
    platform::GameObject* piece = Piece("Loot0");
    piece->transform().SetPosition({0.15f, 0, 0});
    Seconds(3);
    EXPECT_FALSE(LootOf(piece)->isMoveLoot);
    EXPECT_FALSE(LootOf(piece)->IsCounted());
}

TEST_F(LootTest, PieceOutOfViewIsCountedInTheFirstStep) {
    // The loot camera looks along z from about -9, so the piece at -30 lies behind it and is
    // counted without a tap.
    OpenLoot({{{0, 0, 0}, 10}, {{0, 0, -30}, 7}});
    engine().Frame();
    EXPECT_EQ(Player::Instance().LevelScore, 7);
    EXPECT_EQ(Live()->rewardLayer->transform().childCount(), 1u);
}

TEST_F(LootTest, TappedPieceLeavingTheViewIsNotCountedAgain) {
    OpenLoot({{{0, 0, 0}, 10}, {{1, 0, 0}, 5}});
    platform::GameObject* piece = Piece("Loot0");
    platform::Ref<platform::GameObject> ref(piece);
    Tap(piece);
    // Puts the tapped piece behind the camera, where an untapped one would be counted. It is
    // removed, but the score stays at 10.
    piece->transform().SetPosition({0, 0, -30});
    Frames(2);
    EXPECT_FALSE(ref) << "removed";
    EXPECT_EQ(Player::Instance().LevelScore, 10);
}

TEST_F(LootTest, PieceInFlightGoesWithItsLevel) {
    MakeCatalogue({MakeTemplate("L0", {{}}, {{{0, 0, 0}, 10}, {{1, 0, 0}, 5}}),
                   MakeTemplate("L1", {{}}, {{{0, 0, 0}, 10}})});
    FinishStage(0);
    engine().Frame();
    platform::Ref<platform::GameObject> flying(Piece("Loot0"));
    Tap(flying.Get());
    ASSERT_TRUE(flying);
    // Loads a level while the piece is still flying. As a child of the old level, it has to
    // disappear together with it.
    gm->LoadLevel(true);
    engine().Frame();
    EXPECT_FALSE(flying) << "no stray piece in the next level";
    FinishStage(0);
    engine().Frame();
    Tap(Piece("Loot0"));
    // A score of 10 and not 20 also shows that the points from the first level were not carried
    // over.
    EXPECT_EQ(Player::Instance().LevelScore, 10) << "the new piece takes the tap";
}

TEST_F(LootTest, LastTakenPieceLeavesTheViewBeforeTheEndCardAndLaterTapsAreSpent) {
    // A quick second tap just after the last piece must land on nothing, not
    // on an end card that came up under the finger; and no taken piece hangs
    // in the view behind the card.
    OpenLoot({{{0, 0, 0}, 10}});
    platform::Ref<platform::GameObject> piece(Piece("Loot0"));
    // Remembered before the tap, because the piece then flies away and its place can no longer be
    // read from it.
    const platform::Vec3 seenAt = piece->transform().position();
    Tap(piece.Get());
    ASSERT_TRUE(LootOf(piece.Get())->IsCounted());
    Frames(10);
    const platform::Vec3 p = camera->WorldToScreenPoint(seenAt);
    // Taps a screen point instead of an object, since the piece has left that place. The point is
    // projected only now because the camera may have moved in the meantime.
    input_->Tap(input_->frame(), {p.x, p.y});
    Frames(2);
    EXPECT_TRUE(wins.empty()) << "the end card waits for the piece to leave";
    EXPECT_FALSE(gm->IsWon());
    Seconds(1.2f);
    EXPECT_FALSE(piece) << "the taken piece flew out of the view";
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_TRUE(Live()->IsDone());
}

TEST_F(LootTest, DoubleTapCountsOnce) {
    OpenLoot({{{0, 0, 0}, 10}, {{1, 0, 0}, 5}});
    platform::GameObject* piece = Piece("Loot0");
    Tap(piece);
    Tap(piece);
    EXPECT_EQ(Player::Instance().LevelScore, 10);
    // Calls the piece directly, past the tap handling, so the guard against counting twice has to
    // sit in the piece itself.
    LootOf(piece)->Get();
    EXPECT_EQ(Player::Instance().LevelScore, 10);
}

TEST_F(LootTest, TapPastAPieceInFlightTakesThePieceBehindIt) {
    // Both pieces on one line of sight: the first, once tapped, flies along
    // it towards the camera and must not swallow the tap meant for the other.
    OpenLoot({{{0, 0, 0}, 10}, {{0, 0, 2}, 5}});
    platform::GameObject* front = Piece("Loot0");
    platform::GameObject* back = Piece("Loot1");
    Tap(front);
    ASSERT_TRUE(LootOf(front)->IsMove());
    Tap(back);
    EXPECT_TRUE(LootOf(back)->IsCounted());
    // 10 + 5: the piece in flight lets the tap through and is not paid a second time.
    EXPECT_EQ(Player::Instance().LevelScore, 15);
}

TEST_F(LootTest, KindsOfPiecesPayByKind) {
    struct Case {
        const char* name;
        LootSpec desc;
        int score, gold;
        std::vector<std::string> items;
    };
    LootSpec gold({0, 0, 0}, 25);
    gold.gold = true;
    LootSpec item({0, 0, 0}, 25);
    item.collection = true;
    item.collectionId = "mask";
    const Case cases[] = {
        {"money", {{0, 0, 0}, 10}, 10, 0, {}},
        {"gold: a bar and its money", gold, 25, 1, {}},
        {"collection: the item, no money", item, 0, 0, {"mask"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The score, the bars and the items outlive a level, so each row starts by clearing them.
        Player::Instance().LevelScore = 0;
        goldBars = 0;
        items.clear();
        // The extra piece worth 1 is never tapped. It keeps the level from ending, and its value
        // would show if it were counted by mistake.
        OpenLoot({c.desc, {{1, 0, 0}, 1}});
        Tap(Piece("Loot0"));
        EXPECT_EQ(Player::Instance().LevelScore, c.score);
        EXPECT_EQ(goldBars, c.gold);
        EXPECT_EQ(items, c.items);
        engine().DestroyImmediate(&lm->gameObject());
    }
}

TEST_F(LootTest, LabelShowsTheMoneyTimesTheLairFactorAndFlies) {
    Gameplay::LevelFlowLinks::Get().lairFactor = [] { return 3.f; };
    OpenLoot({{{0, 0, 0}, 10}, {{1, 0, 0}, 5}});
    platform::GameObject* piece = Piece("Loot0");
    Tap(piece);
    // 10 times the factor 3 is 30. The score and the label must both show the multiplied amount.
    EXPECT_EQ(Player::Instance().LevelScore, 30);
    ASSERT_EQ(holder->transform().childCount(), 2u) << "the counter and one label";
    platform::GameObject* label = &holder->transform().GetChild(1)->gameObject();
    auto* text = label->GetComponent<platform::ui::Text>();
    EXPECT_EQ(text->text, "+30");
    EXPECT_TRUE(label->activeSelf());
    // By 0.6 s the label has faded out and reached the counter, but it still exists. It is removed
    // only later, which the wait to 2.1 s confirms.
    Seconds(0.6f);
    EXPECT_NEAR(text->color.a, 0.f, 1e-3f);
    auto* rect = label->GetComponent<platform::ui::RectTransform>();
    EXPECT_LT(glm::length(rect->anchoredPosition()), 1e-2f) << "at the counter";
    platform::Ref<platform::GameObject> ref(label);
    Seconds(1.5f);
    EXPECT_FALSE(ref) << "labels go after 2 s";
}

TEST_F(LootTest, NoBounceCutsRisingVelocity) {
    OpenLoot({{{0, 0, 0}, 10}});
    auto* rb = Piece("Loot0")->GetComponent<platform::Rigidbody>();
    rb->SetVelocity({1, 2, 0});
    engine().Frame();
    // Only the upward part is cut. Below zero is allowed because gravity may already pull, and the
    // sideways speed must stay near 1.
    EXPECT_LE(rb->velocity().y, 0.f);
    EXPECT_NEAR(rb->velocity().x, 1.f, 0.05f);
}

TEST_F(LootTest, GlitterOnlyInTheLootPhase) {
    LootSpec shiny({0, 0, 0}, 10);
    shiny.glitter = true;
    MakeCatalogue({MakeTemplate("L0", {{}}, {shiny})});
    // Gives the glitter a frame in which it could start too early, before the stage is finished.
    engine().Frame();
    auto* glitter = Piece("Loot0")->GetComponentInChildren<platform::ParticleSystem>();
    ASSERT_NE(glitter, nullptr);
    EXPECT_FALSE(glitter->isPlaying());
    FinishStage(0);
    engine().Frame();
    EXPECT_TRUE(glitter->isPlaying());
}

TEST_F(LootTest, NothingHappensBeforeTheLootPhase) {
    MakeCatalogue({MakeTemplate("L0", {{}}, {{{0, 0, 0}, 10}, {{0, 0, -30}, 7}})});
    platform::GameObject* piece = Piece("Loot0");
    // Brings all three ways of counting together before the phase opens: a piece moved far enough
    // to be loose, a tap on it, and another piece out of view. None may pay or remove anything.
    piece->transform().SetPosition({1, 0, 0});
    Tap(piece);
    Seconds(3);
    EXPECT_EQ(Player::Instance().LevelScore, 0);
    EXPECT_EQ(Live()->rewardLayer->transform().childCount(), 2u);
}

}  // namespace
}  // namespace level_test
