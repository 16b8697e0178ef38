/*
 * Checks that player progress lives in the key-value store and that the scene's settings component
 * keeps one shared copy. The player tests write through the properties and read the store, then
 * write the store and read the properties, so a cached value would show up. The settings tests
 * build components on the fixture's engine, load scenes and step frames to see setup, replacement
 * and removal. The store outlasts a scene load while the component's fields do not, and several
 * checks rest on that difference.
 */
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "FoundationFixture.h"
#include "foundation/DevMode.h"
#include "foundation/Player.h"
#include "foundation/Settings.h"
#include "platform/core/Reflection.h"

using Gameplay::Settings;

namespace {

class PlayerTest : public FoundationTest {};

// Reads come before any write, so the values seen are the defaults used for absent keys. Several
// are 1 rather than 0, so a getter cannot simply return an integer store's zero for a missing
// entry.
TEST_F(PlayerTest, FreshInstallValues) {
    Player& p = Player::Instance();
    EXPECT_EQ(p.CurrentLevel(), 1);
    EXPECT_EQ(p.CurrentParagonLevel(), 0);
    EXPECT_EQ(p.Money(), 0);
    EXPECT_EQ(p.FirstRun(), 1);
    EXPECT_EQ(p.RouletteAttempt(), 1);
    EXPECT_EQ(p.LastTimeSpinned(), "");
    EXPECT_EQ(p.BonusLevelsProgress(), "");
}

TEST_F(PlayerTest, PropertiesReadAndWriteTheStoreEachTime) {
    Player& p = Player::Instance();
    struct Case {
        const char* key;
        std::function<void(int)> set;
        std::function<int()> get;
    };
    const Case ints[] = {
        {"Level", [&](int v) { p.SetCurrentLevel(v); }, [&] { return p.CurrentLevel(); }},
        {"ParagonLevel", [&](int v) { p.SetCurrentParagonLevel(v); },
         [&] { return p.CurrentParagonLevel(); }},
        {"Money", [&](int v) { p.SetMoney(v); }, [&] { return p.Money(); }},
        {"FirstRun", [&](int v) { p.SetFirstRun(v); }, [&] { return p.FirstRun(); }},
        {"RouletteAttempt", [&](int v) { p.SetRouletteAttempt(v); },
         [&] { return p.RouletteAttempt(); }},
    };
    // Each property is checked in both directions with two different numbers: 41 goes in through
    // the setter and must reach the store, then 42 goes into the store and must come out of the
    // getter.
    for (const auto& c : ints) {
        c.set(41);
        // The fallback of -1 can never equal 41, so a setter that writes under another key fails
        // here.
        EXPECT_EQ(store().GetInt(c.key, -1), 41) << c.key;
        EXPECT_EQ(c.get(), 41) << c.key;
        store().SetInt(c.key, 42);  // written behind the record's back
        EXPECT_EQ(c.get(), 42) << c.key << ": nothing is cached";
    }
    // The two text properties are covered one way each: the first from setter to store, the second
    // from store to getter.
    p.SetLastTimeSpinned("1/2/2026 3:04:05 PM");
    EXPECT_EQ(store().GetString("LastTimeSpinned"), "1/2/2026 3:04:05 PM");
    store().SetString("BonusLevelsProgress", "10");
    EXPECT_EQ(p.BonusLevelsProgress(), "10");

    // The score of the running level is a plain member, so setting it must not leave a key in the
    // store.
    p.LevelScore = 250;
    EXPECT_FALSE(store().HasKey("LevelScore"));
}

class SettingsTest : public FoundationTest {
protected:
    // Every call puts the component on a new object of its own, so two calls give two competing
    // copies. The name lets a test look for the object again after frames have run.
    Settings* Make(const char* name) {
        return engine().CreateObject(name)->AddComponent<Settings>();
    }
};

TEST_F(SettingsTest, FirstCopyIsInstanceAndSetsUpTheScreen) {
    // Starts from a rate other than 60, so the 60 expected below has to come from the component's
    // own setup.
    platform::Time::SetTargetFrameRate(-1);
    Settings* first = Make("settings");
    EXPECT_EQ(Settings::Instance.Get(), first);
    EXPECT_EQ(platform::Time::targetFrameRate(), 60);
    EXPECT_TRUE(platform::Screen::NeverSleep());
    EXPECT_TRUE(first->Vibration());
    EXPECT_EQ(Settings::InterstitialDefaultCD, 10.f);

    // If the second copy ran the setup again the rate would go back to 60; finding 30 afterwards
    // shows that it skipped it.
    platform::Time::SetTargetFrameRate(30);
    Settings* second = Make("second settings");
    EXPECT_EQ(Settings::Instance.Get(), first);
    EXPECT_EQ(platform::Time::targetFrameRate(), 30) << "a second copy changes nothing";
    // The extra copy is still there right after being added and goes away only once a frame lets
    // it start.
    engine().Frame();
    EXPECT_EQ(engine().Find("second settings"), nullptr) << "it removed itself when it started";
    EXPECT_NE(engine().Find("settings"), nullptr);
    (void)second;
}

TEST_F(SettingsTest, ANewSceneHasAFreshRecordButKeepsThePlayersVibrationChoice) {
    // The builder runs on each load, so loading the same scene twice gives two separate
    // components, one after the other.
    engine().RegisterScene("Game", [this] { Make("settings"); });
    engine().LoadSceneNow("Game");
    Settings::Instance->SetVibration(false);
    // An ordinary field, changed to a value that is not its default. It is lost with the old
    // component, so after the reload the new one shows 15 again, unlike the vibration switch.
    Settings::Instance->speedGetLoot = 99;
    engine().LoadSceneNow("Game");
    ASSERT_TRUE(Settings::Instance);
    EXPECT_FALSE(Settings::Instance->Vibration())
        << "the switch is the player's, kept in the store";
    // With a fallback of 1, a result of 0 proves that the choice was really written and not just
    // missing.
    EXPECT_EQ(platform::KeyValueStore::Current()->GetInt("vibration", 1), 0);
    EXPECT_EQ(Settings::Instance->speedGetLoot, 15.f);
}

TEST_F(SettingsTest, EverySceneSetFieldIsInTheFieldTable) {
    const std::set<std::string> expected = {"LaserHitFX",
                                            "speedGetLoot",
                                            "lootTargetOffset",
                                            "speedLineFade",
                                            "LevelLoseNextButton",
                                            "distanceRemoveLoot",
                                            "timeMoveLoot",
                                            "timeAllLaserBlick",
                                            "timeLaserBlick",
                                            "timeStopPolice",
                                            "timeStopPoliceBlick",
                                            "timeStopPoliceSpeedblick",
                                            "timeMoveTutorialArrow",
                                            "offsetTutorialArrow",
                                            "Star1Percent",
                                            "Star2Percent",
                                            "Star3Percent",
                                            "levelIndexShowShop",
                                            "RouletteCDHours",
                                            "BurntCubeMaterial",
                                            "boosterStartPositionOffset",
                                            "scaleGlowTutorial",
                                            "timeScaleGlowTutorial",
                                            "SpeedCollectionRotation",
                                            "CollectionViewCameraOffset",
                                            "TimeToolsStop",
                                            "timeCutterVibration",
                                            "LootContactFX",
                                            "LootTapFX",
                                            "LastDoorOpenedFX",
                                            "LimbLockBaseSpeed",
                                            "LimbLockSpeedMultiplier",
                                            "DisabledSectorMaterial",
                                            "SectorBlinkMaterial",
                                            "SectorErrorMaterial",
                                            "ButtonBlinkMaterial",
                                            "ButtonErrorMaterial",
                                            "BonusLevelsEveryN",
                                            "SkipLoading",
                                            "NoLevelProgression",
                                            "InfoDisplay",
                                            "CollectionRewardOffset"};
    // Comparing whole sets fails in both directions: when a field is missing from the table and
    // when the table has one that is not listed above. A new scene-set field therefore has to be
    // added in both places.
    std::set<std::string> listed;
    for (const auto& f : platform::FieldsOf<Settings>())
        listed.insert(f.name);
    EXPECT_EQ(listed, expected);

    // The table is what copies carry: an override survives Instantiate.
    auto* fx = engine().CreateObject("fx");
    Settings* original = Make("settings");
    original->Star2Percent = 80;
    original->lootTargetOffset = {1, 2, 3};
    original->LaserHitFX = fx;
    original->BurntCubeMaterial = platform::Material::Create("burnt");
    // The copy is a second settings component, so its fields are compared at once, before a frame
    // could let it remove itself.
    Settings* copy = engine().Instantiate(*original);
    EXPECT_EQ(copy->Star2Percent, 80.f);
    EXPECT_EQ(copy->lootTargetOffset, platform::Vec3(1, 2, 3));
    // References are carried over as they are: the copy points to the same effect object and the
    // same material, not to duplicates of them.
    EXPECT_EQ(copy->LaserHitFX.Get(), fx);
    EXPECT_EQ(copy->BurntCubeMaterial, original->BurntCubeMaterial);
}

TEST_F(SettingsTest, KeyAAddsMoney) {
    Make("settings");
    // Starting from 13 rather than 0 tells adding apart from setting: 13 + 1487 gives 1500.
    Player::Instance().SetMoney(13);
    // Developer mode lasts until this object goes out of scope, so it covers the frames below.
    Common::ScopedDevMode dev;
    input().KeyPress(1, platform::Key::A);
    // The key press is queued and takes effect only as frames run. Four frames pass, and the exact
    // sum shows that one press pays out once.
    Frames(4);
    EXPECT_EQ(Player::Instance().Money(), 13 + 1487);
}

}  // namespace
