// The collection's stored state, its sets and rewards, and the camera's
// shelf slide and close-up, on a small shelf built in code.
#include <glm/gtc/quaternion.hpp>

#include "CollectionFixture.h"
#include "foundation/Store.h"

namespace collection_test {
namespace {

TEST_F(CollectionTest, PiecesCompleteTheirSetAndRaiseTheNewFlags) {
    EXPECT_FALSE(manager->IsNewItems());
    EXPECT_FALSE(manager->IsNewItemsFinal());
    manager->GetItem("a1");
    EXPECT_TRUE(manager->IsNewItems());
    EXPECT_FALSE(manager->IsNewItemsFinal()) << "one piece of two";
    // Key prefixes used in these tests: col_c_ marks an item as found, col_s_ as seen and col_gf_
    // a final item as claimed, each followed by the item's id.
    EXPECT_EQ(Stored("col_c_a1"), 1) << "saved at once";
    EXPECT_EQ(Stored("col_c_a_final"), 0);

    manager->GetItem("a2");
    EXPECT_TRUE(manager->IsNewItemsFinal()) << "the last piece completes the set";
    EXPECT_EQ(Stored("col_c_a_final"), 1);
    // Completing the set marks its final item as found but not as seen; that waits for an opening
    // of the shelf.
    EXPECT_EQ(Stored("col_s_a_final"), 0);
    EXPECT_EQ(Stored("col_c_b_final"), 0) << "other sets untouched";

    // An unknown id is logged and leaves no key behind in the store.
    manager->GetItem("nope");
    EXPECT_TRUE(log.Contains("Error FindCollectionItem = nope"));
    EXPECT_EQ(Stored("col_c_nope"), 0);

    // Found and not yet seen: the effect shows; an opening marks them seen.
    manager->OpenCollection(false);
    EXPECT_TRUE(views[0]->objEffect->activeSelf());
    EXPECT_FALSE(views[2]->objEffect->activeSelf()) << "b1 not found";
    // Compared by identity: pieces not found share the manager's one ghost material.
    EXPECT_EQ(views[2]->meshRenderer[0]->sharedMaterial(), manager->TransparentMaterial);
    EXPECT_NE(views[0]->meshRenderer[0]->sharedMaterial(), manager->TransparentMaterial);
    // With true the opening also writes the seen marks, which the call with false above did not:
    // the effect still showed after it.
    manager->OpenCollection(true);
    EXPECT_FALSE(manager->IsNewItems());
    EXPECT_FALSE(manager->IsNewItemsFinal());
    EXPECT_EQ(Stored("col_s_a1"), 1);
    manager->OpenCollection(true);
    EXPECT_FALSE(views[0]->objEffect->activeSelf()) << "the effect is gone after that opening";

    // A stored store value other than 1 reads as not found.
    Common::Store::Get().SetInt("col_c_b1", 7);
    // The value was written behind the manager's back, so the shelf is rebuilt to read it. The
    // check on a1, stored as 1, shows that the restart has not simply lost everything.
    Restart();
    EXPECT_FALSE(manager->FindCollectionItem("b1")->isCollected);
    EXPECT_TRUE(manager->FindCollectionItem("a1")->isCollected);
}

TEST_F(CollectionTest, AFinalIsClaimedOnceGrantsInListOrderAndStaysClaimed) {
    finals[0]->OnTapped();
    EXPECT_EQ(Boosters(BoosterType::c4), 0) << "an incomplete set pays nothing";
    EXPECT_TRUE(finals[0]->gameObject().activeSelf());

    manager->GetItem("a1");
    manager->GetItem("a2");
    manager->OpenCollection(true);
    // Clears the lines of the steps before, so that the order gathered below comes from this one
    // tap.
    log.lines.clear();
    finals[0]->OnTapped();
    // Paid at the tap, before any flight (and the icon "Icon" is missing).
    EXPECT_EQ(Boosters(BoosterType::c4), 2);
    EXPECT_EQ(Boosters(BoosterType::timer), 1);
    EXPECT_EQ(Boosters(BoosterType::laser), 0);
    EXPECT_EQ(Stored("col_gf_a_final"), 1);
    EXPECT_FALSE(finals[0]->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains("Reward icon \"Icon\" not found"));
    std::vector<std::string> order;
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    // Comparing whole lists then fixes both the order and the number of lines.
    for (const std::string& l : log.lines)
        if (l.rfind("Collection reward", 0) == 0) order.push_back(l);
    EXPECT_EQ(order, (std::vector<std::string>{"Collection reward", "Collection reward: c4 x 2",
                                               "Collection reward: timer x 1"}));

    // The object is inactive by now, but the call goes straight to the handler, so the refusal has
    // to come from the claimed state itself.
    finals[0]->OnTapped();
    EXPECT_EQ(Boosters(BoosterType::c4), 2) << "a second tap pays nothing";

    Restart();
    EXPECT_FALSE(finals[0]->gameObject().activeSelf()) << "claimed survives a restart";
    EXPECT_TRUE(finals[1]->gameObject().activeSelf());
    // Claim is called directly on the rebuilt final view. The keeper was not rebuilt, so its count
    // still holds the 2 charges from the first claim and would show a second payment.
    EXPECT_FALSE(finals[0]->Claim());
    EXPECT_EQ(Boosters(BoosterType::c4), 2);
}

TEST_F(CollectionTest, AClaimWithNoBoosterKeeperIsKeptForItsNextLoad) {
    manager->GetItem("b1");
    manager->GetItem("b2");
    // From here on `keeper` points at a destroyed object, so Boosters() must not be called; the
    // result is read from the store.
    engine().DestroyImmediate(&keeper->gameObject());
    ASSERT_TRUE(finals[1]->Claim());
    // The set's single laser is written under a key of its own for the keeper to pick up.
    EXPECT_EQ(Stored("booster_won_laser"), 1);
}

TEST_F(CollectionTest, AViewNamingNoItemShowsAsNotFound) {
    CollectionView* stray = View("stray", Vec3(9, 2, 0));
    // The view was added to a shelf already running, so it gets a frame to start before the
    // opening.
    Frames(1);
    manager->OpenCollection(true);
    EXPECT_TRUE(log.Contains("Collection view stray names no item"));
    EXPECT_FALSE(stray->isCollected);
    EXPECT_EQ(stray->meshRenderer[0]->sharedMaterial(), manager->TransparentMaterial);
    stray->OnTapped();
    EXPECT_FALSE(manager->IsCollectionView());
}

TEST_F(CollectionTest, TheShelfSlideStopsAtItsEnds) {
    camera->SetCollectionPosition();
    Frames(3);
    ASSERT_TRUE(camera->IsCollection());
    // At the shelf the camera begins at the top station, y = 3.
    EXPECT_NEAR(camera->transform().position().y, 3, 1e-4);
    // Upwards by twice the screen height: the far end, not beyond.
    Drag({270, 100}, {{270, 500}, {270, 900}, {270, 960 * 2 + 100}});
    EXPECT_FLOAT_EQ(camera->camPos, 1);
    EXPECT_NEAR(camera->transform().position().y, 1, 1e-4);
    // A drag of 2900 pixels the other way, far more than the whole slide, so the other end is
    // tested from camPos 1.
    Drag({270, 900}, {{270, 500}, {270, -2000}});
    EXPECT_FLOAT_EQ(camera->camPos, 0);
    EXPECT_NEAR(camera->transform().position().y, 3, 1e-4);
    Drag({270, 100}, {{270, 100 + 96 / 1.f}});  // a tenth of the screen
    EXPECT_NEAR(camera->camPos, 0.1f * camera->speedMove, 1e-4);

    camera->ToStartPosition();
    Frames(40);
    EXPECT_FALSE(camera->IsCollection());
    // The last drag left camPos off zero, so the comparison is with the value kept on leaving and
    // not with a fresh start.
    const float before = camera->camPos;
    Drag({270, 100}, {{270, 400}});
    EXPECT_FLOAT_EQ(camera->camPos, before) << "no slide at the overview";
}

TEST_F(CollectionTest, TheCloseUpComesOnlyAtTheShelfAndTellsTapsFromDrags) {
    manager->GetItem("a1");
    manager->OpenCollection(true);
    views[0]->OnTapped();
    EXPECT_FALSE(manager->IsCollectionView()) << "at the overview a tap does nothing";

    camera->SetCollectionPosition();
    Frames(3);
    struct Case {
        float releaseAt;  // share of the screen height between press and release
        bool sendsBack;
    };
    // On a screen 960 high the releases lie 3.84, 5.76 and 192 pixels from the press. The first
    // still counts as a tap and sends the piece back, while the second is already a drag, so the
    // limit must lie between 0.4 and 0.6 percent of the height.
    for (const Case c : {Case{0.004f, true}, Case{0.006f, false}, Case{0.2f, false}}) {
        views[0]->OnTapped();
        ASSERT_TRUE(manager->IsCollectionView());
        Frames(65);  // the 1 s flight to the camera
        ASSERT_TRUE(views[0]->isAttach);
        const platform::Quat before = views[0]->transform().rotation();
        const float dy = c.releaseAt * 960;
        Drag({270, 300}, {{270, 300 + dy}});
        EXPECT_EQ(!manager->IsCollectionView(), c.sendsBack) << c.releaseAt;
        // The angle of the rotation from `before` to now, without its axis or direction. A drag
        // over the full height would be one whole turn, so 0.2 of it gives 72 degrees and 0.006
        // gives 2.16.
        const float turned =
            glm::degrees(glm::angle(glm::inverse(before) * views[0]->transform().rotation()));
        if (!c.sendsBack) {
            EXPECT_NEAR(turned, 360 * c.releaseAt, 0.5f) << c.releaseAt;
        }
        // After the tap case the piece is already on its way back, so this also checks that a
        // second call does no harm. The next case needs a1 at home again.
        manager->BackCollectionView();
        Frames(65);
        EXPECT_NEAR(glm::length(views[0]->transform().position() - Vec3(0.5f, 2, 0)), 0, 1e-3);
    }
    // One piece completes set c, so its final item is found and the camera is still at the shelf:
    // neither can be the reason that no close-up opens.
    manager->GetItem("c1");
    manager->OpenCollection(true);
    finals[2]->view->OnTapped();  // a final item has no close-up
    EXPECT_FALSE(manager->IsCollectionView());
}

TEST_F(CollectionTest, LeavingAtOnceFromACloseUpPutsThePieceBack) {
    manager->GetItem("b1");
    manager->OpenCollection(true);
    camera->SetCollectionPosition();
    Frames(3);
    views[2]->OnTapped();
    Frames(65);
    ASSERT_TRUE(views[2]->isAttach);
    // The camera's object is switched off with the piece still attached and no call to
    // BackCollectionView, so leaving alone must start the return, and the return must finish while
    // that object is inactive.
    camera->gameObject().SetActive(false);  // the screen's X
    Frames(65);
    EXPECT_FALSE(manager->IsCollectionView());
    EXPECT_NEAR(glm::length(views[2]->transform().position() - Vec3(1.5f, 2, 0)), 0, 1e-3);
}

}  // namespace
}  // namespace collection_test
