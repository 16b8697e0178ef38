// One live level in the frame loop: stages, camera and tool moves, guide
// lines, the police countdown, the win check and the development shortcuts.
#include <algorithm>

#include "LevelFixture.h"
#include "foundation/DevMode.h"
#include "platform/core/Time.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace level_test {
namespace {

using platform::Vec3;

// The scenarios share one pattern: build templates, let MakeCatalogue start the first level, reach
// it through Live(), then alternate actions with Frame() or Seconds(). A finished stage is only
// acted on by the next frame, so checks made before that frame still see the old state.
class LevelRunTest : public LevelFlowTest {
protected:
    static StageSpec At(Vec3 camera, Vec3 euler, Vec3 toolsAt, float scale = 1) {
        StageSpec s;
        s.camera = camera;
        s.cameraEuler = euler;
        s.tools = toolsAt;
        s.toolsScale = scale;
        s.lines = 2;
        return s;
    }
    // The stage argument is a position in the list of remaining stages, not the original stage
    // number: once the first stage ends, 0 means the second one.
    platform::Color LineColour(size_t stage, size_t line) {
        auto* go = Live()->layers.at(stage).Lines.at(line).Get();
        return go->GetComponent<platform::MeshRenderer>()->material()->color();
    }
};

TEST_F(LevelRunTest, RunsStageByStageToTheLootAndAWin) {
    // The stages differ in camera, angle, tool place and tool scale, so a value left over from the
    // first stage shows up. The second template gives the end screen a level to go on to.
    MakeCatalogue({MakeTemplate("L0",
                                {At({0, 0, -10}, {0, 0, 0}, {0, 0, -2}, 1),
                                 At({0.5f, 0, -10}, {0, 10, 0}, {1, 1, -2}, 0.5f)},
                                {{{-1, 0, 0}, 10}, {{1, 0, 0}, 20}}),
                   MakeTemplate("L1", {{}})});
    Level* level = Live();
    // The first stage is placed at once.
    EXPECT_TRUE(Near(camera->transform().position(), {0, 0, -10}));
    EXPECT_TRUE(Near(tools->transform().position(), {0, 0, -2}));
    EXPECT_EQ(level->GetLayerIndex(), 0);
    // Both lines are fetched before any stage ends. Finishing the first stage removes its entry
    // from layers, and the same indices would then reach other lines or none.
    auto firstLine = level->layers[0].Lines[0];
    auto secondStageLine = level->layers[1].Lines[0];
    EXPECT_TRUE(firstLine->activeSelf());
    EXPECT_FALSE(secondStageLine->activeSelf());

    // Guide lines fade in at speedLineFade (0.5 a second).
    engine().Frame();
    // One frame at 60 a second adds 0.5 / 60, about 0.008, so the line is still almost invisible.
    EXPECT_LT(LineColour(0, 0).a, 0.05f);
    Seconds(1);
    EXPECT_NEAR(LineColour(0, 1).a, 0.5f, 0.02f);
    // In all 2.1 s have passed, and 2.1 * 0.5 = 1.05 must be held at exactly 1. Lines that have
    // finished fading also leave linesRenderers.
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(LineColour(0, 0).a, 1.f);
    EXPECT_TRUE(level->linesRenderers.empty());

    FinishStage(0);
    engine().Frame();
    ASSERT_EQ(level->layers.size(), 1u);
    // The list shrinks while the index goes on counting in the original order, so one stage is
    // left and its index is 1. The second number in layersDone is the same zero-based index.
    EXPECT_EQ(level->GetLayerIndex(), 1);
    EXPECT_EQ(layersDone, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_TRUE(secondStageLine->activeSelf());
    EXPECT_FALSE(firstLine->activeSelf());  // a finished stage's lines go with it
    // The tool scale changes in the frame that ends the stage, while the camera and the tools need
    // a second to travel. Their places are therefore checked only after 1.05 s.
    EXPECT_FLOAT_EQ(tools->transform().localScale().x, 0.5f);
    Seconds(1.05f);
    EXPECT_TRUE(Near(camera->transform().position(), {0.5f, 0, -10}));
    EXPECT_NEAR(camera->transform().eulerAngles().y, 10.f, 0.01f);
    EXPECT_TRUE(Near(tools->transform().position(), {1, 1, -2}));

    FinishStage(0);
    engine().Frame();
    EXPECT_TRUE(level->layers.empty());
    EXPECT_FALSE(secondStageLine->activeSelf());
    // The end of the last stage opens the loot phase and logs WIN, but the level is not done until
    // the loot is taken.
    EXPECT_TRUE(level->IsRewardAvailable());
    EXPECT_TRUE(log.Contains("WIN"));
    EXPECT_FALSE(level->IsDone());
    EXPECT_EQ(level->rewardsCount, 2);
    Seconds(1.05f);
    // Neither place belongs to a stage: the loot view has its own camera position, and the tools
    // move down out of the way.
    EXPECT_TRUE(Near(camera->transform().position(), {0, 0, -9}));
    EXPECT_TRUE(Near(tools->transform().position(), {0, -3, -2}));

    Tap(Piece("Loot0"));
    EXPECT_EQ(Player::Instance().LevelScore, 10);
    // Progress counts pieces, not money: one of two taken is 50, whereas 10 of 30 in money would
    // be about 33.
    EXPECT_FLOAT_EQ(level->GetRewardsProgress(), 50.f);
    EXPECT_TRUE(gm->IsPlaying());
    Tap(Piece("Loot1"));
    EXPECT_EQ(Player::Instance().LevelScore, 30);
    Seconds(1.5f);  // the taken pieces fly out of the view first
    EXPECT_TRUE(level->IsDone());
    EXPECT_TRUE(gm->IsWon());
    EXPECT_TRUE(log.Contains("Level 1 completed"));
    EXPECT_EQ(Player::Instance().CurrentLevel(), 2);
    // The recorded win uses the zero-based level index 0, while CurrentLevel() has already moved
    // on to 2. The score is 10 + 20 = 30.
    EXPECT_EQ(wins, (Wins{{0, 30, true, false}}));

    // The end screen's next button.
    reload->ContinueGame();
    Seconds(0.2f);
    // The 30 collected as LevelScore is now in the player's money.
    EXPECT_EQ(Player::Instance().Money(), 30);
    EXPECT_EQ(Live()->gameObject().name(), "L1(Clone)");
    EXPECT_TRUE(gm->IsPlaying());
}

// Pictures and replays find a level's moments by these lines: each stage
// once it can be played with its camera at rest, then the loot view.
TEST_F(LevelRunTest, LogsTheFrameEachStageAndTheLootComeIntoView) {
    // Returns the number after the last space of the first line starting with the prefix, or -1
    // when there is none. "Stage 1 done at frame 40" gives 40. Later repeats are not noticed,
    // which is why the number of lines is checked separately at the end.
    auto frameOf = [&](const std::string& prefix) {
        for (const std::string& l : log.lines)
            if (l.rfind(prefix, 0) == 0) return std::stoi(l.substr(l.rfind(' ') + 1));
        return -1;
    };
    // A shop over the level: the HUD, not the catalogue, starts play.
    Gameplay::LevelFlowLinks::Get().levelProgressInit = [] {};
    gm->SetModeStarting();
    MakeCatalogue({MakeTemplate("L0", {{}, At({4, 0, -10}, {}, {4, 0, -2}), {}},
                                {{{-1, 0, 0}, 10}, {{1, 0, 0}, 20}})});
    // Set again after the level is built, so the five frames below run under the shop whatever
    // mode the building left behind.
    gm->SetModeStarting();
    Frames(5);
    EXPECT_EQ(frameOf("Stage 1 of 3 in view"), -1) << "not while the shop covers it";
    gm->SetModePlay();
    // Must be read before the frame runs: the next frame is the first one played, and the log has
    // to name exactly that one.
    const int playFrom = platform::Time::frameCount() + 1;
    engine().Frame();
    EXPECT_EQ(frameOf("Stage 1 of 3 in view at frame"), playFrom);

    FinishStage(0);
    engine().Frame();
    EXPECT_EQ(frameOf("Stage 1 done at frame"), platform::Time::frameCount());
    Seconds(0.5f);
    EXPECT_EQ(frameOf("Stage 2 of 3"), -1) << "the camera is still on its way";
    Seconds(0.6f);
    const int arrived = frameOf("Stage 2 of 3 in view at frame");
    // The stage ended 1.1 s ago and the flight takes 1 s, so the arrival lies 0.1 s back, which is
    // 6 frames at 60 a second. Two frames either way allow for rounding.
    EXPECT_NEAR(arrived, platform::Time::frameCount() - 6, 2);

    // The last stage ends during its own flight: only its end is logged.
    FinishStage(0);
    engine().Frame();
    // Index 0 now means the third stage, because the frame before removed the second. Without that
    // frame both calls would address the same stage.
    FinishStage(0);
    engine().Frame();
    Seconds(0.5f);
    EXPECT_EQ(frameOf("Loot in view"), -1);
    Seconds(0.6f);
    EXPECT_EQ(frameOf("Stage 3 of 3 in view"), -1);
    EXPECT_GT(frameOf("Stage 3 done at frame"), arrived);
    // The flight to the loot takes about 60 frames. Asking for more than 55 proves that the line
    // waits for the arrival, with a little room for rounding.
    EXPECT_GT(frameOf("Loot in view at frame"), frameOf("Stage 3 done at frame") + 55);
    // The three are stage 1, stage 2 and the loot. Stage 3 ended before its camera came to rest
    // and adds none.
    EXPECT_EQ(log.Count("in view"), 3);
}

TEST_F(LevelRunTest, CountdownThatRunsOutEndsTheRunAsCaught) {
    StageSpec stage;
    // Only the first stage gets 4 s; the second keeps the default of 10. The countdown has to keep
    // its 4 s when the level moves on.
    stage.timePolice = 4;
    MakeCatalogue({MakeTemplate("L0", {stage, {}}, {{{0, 0, 0}}})});
    Level* level = Live();
    Common::ScopedDevMode dev;
    PressKey(platform::Key::N);
    ASSERT_TRUE(level->IsPolice());
    EXPECT_TRUE(level->IsAlarmLightOn());
    FinishStage(0);
    engine().Frame();
    EXPECT_EQ(level->startTimePolice, 4.f) << "the length of the stage it started in";
    Seconds(3.8f);
    EXPECT_FALSE(level->IsDone());
    // GetPoliceTime() is the share already used, from 0 to 1: 3.8 of 4 s is 0.95, which is within
    // 0.07 of 1.
    EXPECT_NEAR(level->GetPoliceTime(), 1.f, 0.07f);
    Seconds(0.3f);
    EXPECT_TRUE(level->IsDone());
    EXPECT_TRUE(gm->IsLose());
    EXPECT_FALSE(level->IsAlarmLightOn());
    // Gives the ending time to be reported. The loss is recorded with score 0, and the stored
    // counter has the level index 0 at the end of its key.
    Frames(2);
    EXPECT_EQ(wins, (Wins{{0, 0, false, false}}));
    EXPECT_EQ(store_->GetInt("level_lose0"), 1);
    // Over: nothing counts down or completes any more.
    Seconds(1);
    EXPECT_EQ(wins.size(), 1u);
}

TEST_F(LevelRunTest, AlreadyDoneStagesAreSkippedAtStart) {
    StageSpec done;
    done.done = true;
    StageSpec third = At({3, 0, -10}, {0, 0, 0}, {3, 0, -2});
    MakeCatalogue({MakeTemplate("L0", {done, done, third})});
    Level* level = Live();
    // Both finished stages are gone from the list, yet the index is 2 because it counts them too.
    // They are also reported in order, just like stages that were played.
    ASSERT_EQ(level->layers.size(), 1u);
    EXPECT_EQ(level->GetLayerIndex(), 2);
    EXPECT_EQ(layersDone, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}}));
    EXPECT_TRUE(Near(camera->transform().position(), {3, 0, -10})) << "placed, not moved";
    EXPECT_TRUE(Near(tools->transform().position(), {3, 0, -2}));
    EXPECT_FALSE(level->IsRewardAvailable());
}

TEST_F(LevelRunTest, LevelWithEveryStageDoneGoesStraightToTheLoot) {
    StageSpec done;
    done.done = true;
    MakeCatalogue({MakeTemplate("L0", {done}, {{{0, 0, 0}}})});
    // No stage is left to finish, so the loot phase has to open by itself, and WIN must be logged
    // once and not again on a later frame.
    engine().Frame();
    EXPECT_TRUE(Live()->IsRewardAvailable());
    EXPECT_EQ(log.Count("WIN"), 1);
}

TEST_F(LevelRunTest, LevelWithoutLootIsWonWhenItsLastStageEnds) {
    MakeCatalogue({MakeTemplate("L0", {{}})});
    // Having no loot must not win the level while a stage is still open, so a few frames pass
    // before that stage is finished.
    Frames(3);
    EXPECT_TRUE(gm->IsPlaying());
    FinishStage(0);
    engine().Frame();
    EXPECT_TRUE(Live()->IsDone());
    EXPECT_TRUE(gm->IsWon());
    // With no pieces to count, progress is reported as a full 100 instead of being divided by
    // zero.
    EXPECT_FLOAT_EQ(Live()->GetRewardsProgress(), 100.f);
    Frames(3);
    EXPECT_EQ(log.Count("completed"), 1);
}

TEST_F(LevelRunTest, TimerPauseHoldsTheCountdown) {
    MakeCatalogue({MakeTemplate("L0", {{}})});
    Level* level = Live();
    level->Police();
    Seconds(7);
    // The default countdown is 10 s, so 3 s are left after 7.
    ASSERT_NEAR(level->timePolice, 3.f, 0.02f);
    const float left = level->timePolice;

    level->StopPolice();
    EXPECT_FALSE(level->IsPolice());
    EXPECT_TRUE(level->IsStopPolice());
    EXPECT_FALSE(level->IsAlarmLightOn());
    // Stops just short of the 5 s pause, so that the loop below can measure its end.
    Seconds(4.9f);
    EXPECT_FLOAT_EQ(level->timePolice, left) << "no time is lost during the pause";
    EXPECT_TRUE(level->IsStopPolice());
    int frames = 0;
    // About 0.1 s of the pause is left, or 6 frames, and a seventh allows for rounding. The limit
    // of 30 makes a pause that never ends fail the test instead of hanging it.
    while (level->IsStopPolice() && frames++ < 30)
        engine().Frame();
    EXPECT_LE(frames, 7) << "the pause lasts 5 s";
    EXPECT_TRUE(level->IsPolice());
    EXPECT_TRUE(level->IsAlarmLightOn());
    EXPECT_FLOAT_EQ(level->timePolice, left) << "resumes with what was left";
    // Of the 3 s left, 2.9 pass without an ending, and the next 0.3 s go beyond zero.
    Seconds(2.9f);
    EXPECT_FALSE(level->IsDone());
    Seconds(0.3f);
    EXPECT_TRUE(gm->IsLose());
}

TEST_F(LevelRunTest, PoliceStartsOnceAndBribeResetsIt) {
    StageSpec stage;
    stage.timePolice = 6;
    MakeCatalogue({MakeTemplate("L0", {stage, {}})});
    Level* level = Live();
    EXPECT_EQ(level->GetPoliceTime(), 0.f);
    level->Police();
    Seconds(2);
    level->Police();  // a second alarm does not restart it
    EXPECT_NEAR(level->timePolice, 4.f, 0.05f);
    // This is the share still left, 4 of 6 s, the counterpart of the used share that
    // GetPoliceTime() returns.
    EXPECT_NEAR(level->GetPoliceTimeLeft(), 4.f / 6.f, 0.01f);

    level->StopPolice();
    // The reset comes during a pause and must clear the pause as well, or its end would bring the
    // countdown back.
    level->ResetPolicy();
    EXPECT_FALSE(level->isPolice);
    EXPECT_FALSE(level->IsStopPolice());
    // Longer than the 5 s pause and the 4 s that were left put together, so a countdown that
    // survived the reset would have run out by now.
    Seconds(10);
    EXPECT_FALSE(level->IsDone()) << "a reset countdown never runs out";
    level->Police();
    EXPECT_TRUE(level->IsPolice()) << "it can start again, not paused";
    // A new alarm starts from the full 6 s, not from the 4 s left before the reset.
    EXPECT_EQ(level->timePolice, 6.f);
}

TEST_F(LevelRunTest, AWatchedBribeAdvertisementStopsTheCountdownAndAnUnwatchedOneDoesNot) {
    using platform::sdk::AdMediation;
    AdvModule* ads = AttachAds();
    StageSpec stage;
    stage.timePolice = 6;
    MakeCatalogue({MakeTemplate("L0", {stage, {}})});
    Level* level = Live();
    level->Police();
    Seconds(1);

    // Closed before its reward: the countdown goes on where it was.
    ads->ShowRewardedAd("Bribe");
    Seconds(2);  // game time stands still under the advertisement
    AdMediation::CloseAd();
    Seconds(0.1f);
    EXPECT_TRUE(level->IsPolice());
    // One of the 6 s was used before the advertisement and 0.1 s after it, so about 4.9 s are
    // left. The 2 s under it do not count.
    EXPECT_NEAR(level->timePolice, 5.f, 0.15f);

    // Watched to the end: the countdown is over and stays over.
    ads->ShowRewardedAd("Bribe");
    // Waits just past the end without closing, so the next checks show that the reward is given
    // while the advertisement is still open.
    Seconds(static_cast<float>(AdMediation::SecondsLeft()) + 0.1f);
    EXPECT_FALSE(level->isPolice);
    EXPECT_TRUE(gm->IsInterstitialCooldownRunning()) << "a rewarded ad restarts the cooldown";
    AdMediation::CloseAd();
    Seconds(10);
    // Shows that game time runs again. If it still stood still, the 10 s wait would prove nothing
    // about the countdown.
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
    EXPECT_FALSE(level->IsDone()) << "a bribed countdown never runs out";
}

TEST_F(LevelRunTest, CountdownKeepsRunningInTheLootPhase) {
    struct Case {
        const char* name;
        bool takeLoot;
        bool won;
    };
    // Both rows take the same time and differ only in the tap, so the tap alone decides between
    // caught and won.
    const Case cases[] = {{"loot left when time is up", false, false},
                          {"last piece taken first", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageSpec stage;
        stage.timePolice = 3;
        MakeCatalogue({MakeTemplate("L0", {stage}, {{{0, 0, 0}}})});
        Level* level = Live();
        level->Police();
        FinishStage(0);
        engine().Frame();
        ASSERT_TRUE(level->IsRewardAvailable());
        Seconds(1.5f);
        ASSERT_TRUE(level->IsPolice());
        if (c.takeLoot) Tap(Piece("Loot0"));
        // Brings the total to 3.5 s, past the 3 s countdown. Taking the last piece after 1.5 s has
        // to settle the win before time is up.
        Seconds(2);
        EXPECT_TRUE(level->IsDone());
        EXPECT_EQ(gm->IsWon(), c.won);
        EXPECT_EQ(gm->IsLose(), !c.won);
        EXPECT_FALSE(level->IsAlarmLightOn());
        // The level manager goes and play mode is set again, so the next row does not inherit this
        // row's level or its won or lost mode.
        engine().DestroyImmediate(&lm->gameObject());
        gm->SetModePlay();
    }
}

TEST_F(LevelRunTest, StageShortcutsSkipAndCallThePolice) {
    Common::ScopedDevMode dev;
    MakeCatalogue({MakeTemplate("L0", {{}, {}})});
    Level* level = Live();
    // Taken before the skip, because the stage then leaves layers. Its root object is only
    // switched off, so the pointer can still be used.
    platform::GameObject* firstRoot = level->layers[0].Layer.Get();
    PressKey(platform::Key::L);
    EXPECT_FALSE(firstRoot->activeSelf());
    EXPECT_EQ(level->GetLayerIndex(), 1);
    PressKey(platform::Key::N);
    EXPECT_TRUE(level->IsPolice());
    // Skipping the last stage opens the loot phase and, as there is no loot, completes the level
    // within the same key press.
    PressKey(platform::Key::L);
    EXPECT_TRUE(level->IsRewardAvailable());
    EXPECT_TRUE(level->IsDone()) << "no loot: won at once";
    EXPECT_TRUE(gm->IsWon());
}

TEST_F(LevelRunTest, DevelopmentKeysEndTheRunOrNameTheMode) {
    Common::ScopedDevMode dev;
    struct Case {
        platform::Key key;
        bool won, caught;
    };
    MakeCatalogue({MakeTemplate("L0", {{}}), MakeTemplate("L1", {{}})});
    for (const Case& c : {Case{platform::Key::W, true, false}, Case{platform::Key::D, false, true},
                          Case{platform::Key::M, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.key));
        // The rows share one level manager, so the recorded endings are cleared and play mode is
        // set again before each key.
        wins.clear();
        gm->SetModePlay();
        PressKey(c.key);
        Seconds(3);  // the ending sequences run on
        EXPECT_EQ(gm->IsWon(), c.won);
        EXPECT_EQ(gm->IsLose(), c.caught);
        // Each ending is recorded once even though 3 s of frames follow it, and M records none.
        EXPECT_EQ(wins.size(), c.won || c.caught ? 1u : 0u);
    }
    // M wrote the mode of that moment by its name.
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "play"), log.lines.end());
}

TEST_F(LevelRunTest, SolidsTheCameraWouldStandInOrFlyThroughAreCutAway) {
    StageSpec second;
    second.camera = {0, 0, 4};
    MakeCatalogue({MakeTemplate("L0", {{}, second}, {{{0, 0, 0}}})});
    Level* level = Live();
    // Hangs a cube in the level and returns its renderer, because cutting away switches off the
    // renderer and leaves the object in place.
    auto prop = [&](const char* name, platform::Vec3 at, float size) {
        platform::GameObject* go = engine().CreateObject(name, &level->transform());
        go->transform().SetPosition(at);
        go->transform().SetLocalScale(platform::Vec3(size));
        go->AddComponent<platform::MeshFilter>()->SetSharedMesh(platform::Mesh::Cube());
        return go->AddComponent<platform::MeshRenderer>();
    };
    // The four props cover the cases around a flight along the z axis to z = 4: on the path,
    // around its end point, ahead of it in the view, and 3 units to the side.
    platform::MeshRenderer* onTheWay = prop("Partition", {0, 0, -3}, 1);         // flown through
    platform::MeshRenderer* atThePlace = prop("Pillar", {0.2f, 0, 4.1f}, 0.5f);  // stood in
    platform::MeshRenderer* inView = prop("Safe", {0, 0, 8}, 2);                 // looked at
    platform::MeshRenderer* aside = prop("Shelf", {3, 0, -3}, 1);
    FinishStage(0);
    engine().Frame();
    // Checked after a single frame: solids are cut when the flight starts, not when the camera
    // arrives.
    EXPECT_FALSE(onTheWay->enabled());
    EXPECT_FALSE(atThePlace->enabled());
    EXPECT_TRUE(inView->enabled());
    EXPECT_TRUE(aside->enabled());

    // The loot view: what stands between the camera and a piece goes, what
    // the piece rests on stays.
    const platform::Vec3 eye = level->CameraPosReward->transform().position();
    const platform::Vec3 piece = Piece("Loot0")->transform().position();
    // Stands 30 % of the way along the line of sight from the loot camera to the piece.
    platform::MeshRenderer* wall = prop("Parapet", glm::mix(eye, piece, 0.3f), 0.4f);
    // Its centre is 0.6 below the piece and its half height 0.5, so its top ends 0.1 below the
    // piece's centre and leaves the view free.
    platform::MeshRenderer* table = prop("Table", piece - platform::Vec3(0, 0.6f, 0), 1);
    FinishStage(0);  // the second stage, now the first
    engine().Frame();
    ASSERT_TRUE(level->IsRewardAvailable());
    EXPECT_FALSE(wall->enabled());
    EXPECT_TRUE(table->enabled());
    EXPECT_TRUE(inView->enabled());
}

TEST_F(LevelRunTest, WithoutDevelopmentModeTheShortcutsDoNothing) {
    // Switches development mode off explicitly, so the test does not depend on the state it starts
    // in.
    Common::ScopedDevMode off(false);
    MakeCatalogue({MakeTemplate("L0", {{}, {}}, {{{0, 0, 0}}})});
    Level* level = Live();
    gm->SetModePlay();
    // A known amount makes any key that gives or takes money show up in the check below.
    Player::Instance().SetMoney(5);
    for (platform::Key key : {platform::Key::W, platform::Key::D, platform::Key::L,
                              platform::Key::N, platform::Key::Y, platform::Key::A}) {
        SCOPED_TRACE(static_cast<int>(key));
        PressKey(key);
        Seconds(1);
        EXPECT_TRUE(gm->IsPlaying());
        EXPECT_EQ(level->GetLayerIndex(), 0);
        EXPECT_FALSE(level->IsPolice());
        EXPECT_EQ(Player::Instance().Money(), 5);
    }
    EXPECT_TRUE(wins.empty());
}

TEST_F(LevelRunTest, PoliceWithoutAStageDoesNothing) {
    Common::ScopedDevMode dev;
    MakeCatalogue({MakeTemplate("L0", {{}}, {{{0, 0, 0}}})});
    Level* level = Live();
    FinishStage(0);
    engine().Frame();
    // All stages are gone, so there is none to take a countdown length from. An alarm raised
    // during a stage does go on into the loot phase.
    PressKey(platform::Key::N);
    EXPECT_FALSE(level->isPolice);
    EXPECT_EQ(level->GetPoliceTimeLeft(), 0.f);
}

TEST_F(LevelRunTest, AdditionalCameraPlaceAndMissingActivator) {
    MakeCatalogue({MakeTemplate("L0", {{}, {}, {}})});
    Level* level = Live();
    EXPECT_FALSE(level->IsCameraAdditionalPos());
    int arrived = 0;
    // Without a second place the callback runs inside the call itself, before any frame.
    level->CurLayerCameraMoveAdditional([&] { ++arrived; });
    EXPECT_EQ(arrived, 1) << "no second place: goes on at once";

    platform::GameObject* place = engine().CreateObject("Cam2");
    place->transform().SetPosition({2, 2, -8});
    level->layers[0].CameraPos2 = place;
    ASSERT_TRUE(level->IsCameraAdditionalPos());
    level->CurLayerCameraMoveAdditional([&] { ++arrived; });
    // The move takes 1 s: the callback has not run again at 0.9 s and has run exactly once more at
    // 1.1 s.
    Seconds(0.9f);
    EXPECT_EQ(arrived, 1);
    Seconds(0.2f);
    EXPECT_EQ(arrived, 2);
    EXPECT_TRUE(Near(camera->transform().position(), {2, 2, -8}));

    // A stage whose activator is gone has nothing left to wait on.
    engine().DestroyImmediate(&Stage(0)->gameObject());
    engine().Frame();
    EXPECT_EQ(level->GetLayerIndex(), 1);
}

}  // namespace
}  // namespace level_test
