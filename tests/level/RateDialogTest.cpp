/*
 * Checks when the rating dialog may appear: once a counter reaches its threshold, then again after
 * a set number of days, until an answer ends the prompts. The dialog is driven through static
 * calls, so the fixture installs an in-memory store and fixed rules before a test and undoes both
 * afterwards. Days pass by advancing the fixture's clock, and ResetSession stands in for a restart
 * of the game.
 */
#include "platform/sdk/RateDialog.h"

#include <gtest/gtest.h>

#include <memory>

#include "EngineFixture.h"
#include "platform/store/KeyValueStore.h"

using platform::KeyValueStore;
using platform::sdk::RateDialog;

namespace {

class RateDialogTest : public EngineTest {
protected:
    void SetUp() override {
        store_ = KeyValueStore::OpenInMemory();
        KeyValueStore::SetCurrent(store_.get());
        RateDialog::SetRules({.counterThreshold = 2, .daysBetweenPrompts = 3});
        RateDialog::ResetSession();
    }
    void TearDown() override {
        RateDialog::ResetSession();
        RateDialog::SetRules({});
        // SetCurrent holds a raw pointer to the store, so it is cleared here, before store_ is
        // destroyed with the fixture.
        KeyValueStore::SetCurrent(nullptr);
    }
    void Days(double d) { clock().Advance(d * 86400.0); }
    std::unique_ptr<KeyValueStore> store_;
};

TEST_F(RateDialogTest, WaitsForTheCounterThenShowsAtMostOncePerPeriod) {
    RateDialog::IncreaseCustomCounter();
    EXPECT_FALSE(RateDialog::RequestDialog()) << "below the counter threshold";
    RateDialog::IncreaseCustomCounter();
    EXPECT_TRUE(RateDialog::RequestDialog());
    EXPECT_TRUE(RateDialog::IsShowing());
    EXPECT_TRUE(log.Contains("RateDialog: shown"));
    EXPECT_FALSE(RateDialog::RequestDialog()) << "already up";

    RateDialog::Close(RateDialog::Answer::Later);
    EXPECT_FALSE(RateDialog::IsShowing());
    Days(2.9);
    EXPECT_FALSE(RateDialog::RequestDialog()) << "inside the period";
    // 2.9 + 0.2 = 3.1 days since the dialog was shown, just past the 3-day rule.
    Days(0.2);
    EXPECT_TRUE(RateDialog::RequestDialog());
    EXPECT_EQ(RateDialog::shownCount(), 2);
    // Refused requests count too: five calls above, two of them shown.
    EXPECT_EQ(RateDialog::requestCount(), 5);
}

TEST_F(RateDialogTest, RatingOrNeverEndsPromptsForGood) {
    for (auto answer : {RateDialog::Answer::Rate, RateDialog::Answer::Never}) {
        // Wipes the previous answer; otherwise the second pass would fail at its first request.
        store_->DeleteAll();
        RateDialog::IncreaseCustomCounter(5);
        ASSERT_TRUE(RateDialog::RequestDialog());
        RateDialog::Close(answer);
        Days(30);
        EXPECT_FALSE(RateDialog::RequestDialog());
    }
}

TEST_F(RateDialogTest, StateSurvivesARestart) {
    RateDialog::IncreaseCustomCounter(2);
    ASSERT_TRUE(RateDialog::RequestDialog());
    // A new run: nothing is up any more, but the stored moment still counts.
    RateDialog::ResetSession();
    EXPECT_EQ(RateDialog::customCounter(), 2);
    EXPECT_FALSE(RateDialog::RequestDialog());
    Days(3);
    EXPECT_TRUE(RateDialog::RequestDialog());
}

TEST_F(RateDialogTest, WithoutAStoreNothingShows) {
    KeyValueStore::SetCurrent(nullptr);
    RateDialog::IncreaseCustomCounter(10);
    EXPECT_FALSE(RateDialog::RequestDialog());
    // The counter is kept in the store, so without one the ten increases leave no trace.
    EXPECT_EQ(RateDialog::customCounter(), 0);
}

}  // namespace
