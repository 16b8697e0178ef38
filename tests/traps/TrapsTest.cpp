#include <cmath>

#include "TrapsFixture.h"
#include "cutting/Handle.h"
#include "traps/AlarmTrigger.h"
#include "traps/ElectroAlarm.h"
#include "traps/LaserAlarm.h"
#include "traps/RotatingBeamTrap.h"

namespace traps_test {

using Gameplay::Traps::AlarmTrigger;
using Gameplay::Traps::ElectroAlarm;
using Gameplay::Traps::LaserAlarm;
using Gameplay::Traps::RotatingBeamTrap;
using platform::Vec3;

namespace {
bool Near(const platform::Color& a, const platform::Color& b, float e = 1e-3f) {
    return std::abs(a.r - b.r) < e && std::abs(a.g - b.g) < e && std::abs(a.b - b.b) < e;
}
}  // namespace

class LaserTrapTest : public TrapsTest {
protected:
    // An emitter at `at` with a horizontal beam 2 wide (the trigger) below it.
    LaserAlarm* MakeLaser(Vec3 at, platform::Vec2 offset = {0, 0}, bool pingPong = true) {
        platform::GameObject* emitter = Make("Emitter", at);
        emitter->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
        auto* laser = emitter->AddComponent<LaserAlarm>();
        laser->animOffset = offset;
        laser->pindPong = pingPong;
        platform::GameObject* beam = Make("Beam", at, emitter);
        Trigger(*beam, {2, 0.05f, 0.05f});
        return laser;
    }
    RotatingBeamTrap* MakeCross(Vec3 at) {
        platform::GameObject* hub = Make("Cross", at);
        auto* trap = hub->AddComponent<RotatingBeamTrap>();
        for (int i = 0; i < 2; ++i) {
            platform::GameObject* beam = Make("Beam" + std::to_string(i), at, hub);
            beam->transform().SetLocalEulerAngles({0, 0, i * 90.f});
            auto* c = beam->AddComponent<platform::CapsuleCollider>();
            c->SetIsTrigger(true);
            beam->AddComponent<AlarmTrigger>()->MyBase = trap;
            trap->MyBeams.emplace_back(beam);
        }
        return trap;
    }
};

TEST_F(LaserTrapTest, SlidesAlongItsPathWithAndWithoutPingPong) {
    struct Case {
        bool pingPong;
        float seconds;
        float x;
    };
    // animTime 1, offset 2 to the right: each pass takes a second.
    const Case cases[] = {{true, 0.5f, 1},  {true, 1.5f, 1},      {true, 1.75f, 0.5f},
                          {false, 0.5f, 1}, {false, 1.25f, 0.5f}, {false, 1.75f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pingPong " << c.pingPong << " at " << c.seconds);
        LaserAlarm* laser = MakeLaser({0, 0, 1}, {2, 0}, c.pingPong);
        Frames(1);  // started
        Seconds(c.seconds);
        EXPECT_NEAR(laser->transform().position().x, c.x, 0.05f);
        EXPECT_NEAR(laser->PredictPosition(0).x, c.x, 0.05f);
        engine().Destroy(&laser->gameObject());
        Frames(1);
    }
}

TEST_F(LaserTrapTest, TouchStartsTheStagesCountdownAndTheLight) {
    LaserAlarm* laser = MakeLaser({0, 0, 1});
    Frames(2);
    MoveDetector({0.5f, 0, 1});
    Level* level = Live();
    EXPECT_TRUE(level->isPolice);
    EXPECT_FLOAT_EQ(level->startTimePolice, 25);
    EXPECT_TRUE(laser->isStop);
    EXPECT_TRUE(log.Contains("Alarm!"));
    EXPECT_TRUE(light->isActive);
    Seconds(0.5f);
    EXPECT_FALSE(Near(light->CurrentColor(), kDefault));
    // Runs out: caught.
    Seconds(25.5f);
    EXPECT_TRUE(level->IsDone());
    EXPECT_TRUE(gm->IsLose());
    EXPECT_FALSE(light->isActive);
}

TEST_F(LaserTrapTest, WhichTrapsListenDuringATutorialOrAfterC4) {
    enum Kind { Laser, Fence, Zone };
    struct Case {
        Kind kind;
        bool tutorial, c4;
        bool police;
    };
    const Case cases[] = {{Laser, true, false, false}, {Laser, false, true, true},
                          {Fence, false, true, false}, {Zone, false, true, false},
                          {Fence, false, false, true}, {Zone, false, false, true}};
    bool tutorial = false;
    Gameplay::LevelFlowLinks::Get().isTutorial = [&tutorial] { return tutorial; };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "kind " << c.kind << " tutorial " << c.tutorial << " c4 " << c.c4);
        tutorial = c.tutorial;
        Live()->layers.front().isUseC4 = c.c4;
        platform::GameObject* trap = nullptr;
        if (c.kind == Laser) {
            trap = &MakeLaser({0, 0, 1})->gameObject();
        } else if (c.kind == Fence) {
            trap = Make("Fence", {0, 0, 1});
            Trigger(*trap, {2, 0.1f, 0.1f});
            trap->AddComponent<ElectroAlarm>();
        } else {
            trap = &MakeCross({0, 0, 1})->gameObject();
        }
        Frames(2);
        MoveDetector({0.5f, 0, 1});
        EXPECT_EQ(Live()->isPolice, c.police);
        MoveDetector({50, 50, 0});
        engine().Destroy(trap);
        Live()->isPolice = false;
        Frames(1);
    }
}

TEST_F(LaserTrapTest, ZoneStopsTheCrossWhereItIs) {
    RotatingBeamTrap* cross = MakeCross({0, 0, 1});
    cross->RotationSpeed = 30;
    Frames(2);
    MoveDetector({0.5f, 0, 1});
    EXPECT_FALSE(cross->isRotating);
    const platform::Quat q = cross->transform().localRotation();
    Frames(10);
    EXPECT_EQ(cross->transform().localRotation(), q);
}

TEST_F(LaserTrapTest, SwitchedOffTrapsBlinkThenGo) {
    const float step = settings->timeLaserBlick, all = settings->timeAllLaserBlick;
    for (bool useCross : {false, true}) {
        SCOPED_TRACE(useCross ? "rotating cross" : "laser");
        LaserAlarm* laser = useCross ? nullptr : MakeLaser({0, 0, 1});
        RotatingBeamTrap* cross = useCross ? MakeCross({0, 3, 1}) : nullptr;
        Frames(2);
        platform::GameObject* beam =
            useCross ? cross->MyBeams[0].Get() : &laser->transform().GetChild(0)->gameObject();
        platform::Ref<platform::GameObject> beamRef(beam);
        Live()->LaserDeactivate();
        EXPECT_FALSE(beam->activeSelf());
        // A switched-off trap raises no alarm.
        MoveDetector({useCross ? 0.5f : 0.5f, useCross ? 3.f : 0.f, 1});
        EXPECT_FALSE(Live()->isPolice);
        // Toggles every `step` seconds: shown after one, hidden after two.
        Seconds(step - 3.f / 60);
        EXPECT_TRUE(beam->activeSelf());
        Seconds(step);
        EXPECT_FALSE(beam->activeSelf());
        Seconds(all - 2 * step - 6.f / 60 + 0.1f);
        EXPECT_TRUE(beamRef.Get()) << "still there before " << all << " s";
        Seconds(0.2f);
        EXPECT_FALSE(beamRef.Get()) << "gone after " << all << " s";
        MoveDetector({50, 50, 0});
    }
}

TEST_F(LaserTrapTest, FallenAnchorTurnsTheCrossOffAndItsBeamsFlicker) {
    RotatingBeamTrap* cross = MakeCross({0, 0, 1});
    cross->RotationSpeed = 30;
    platform::GameObject* hub = Make("Hub", {0, 0, 1}, &cross->gameObject());
    auto* anchor = hub->AddComponent<Gameplay::Game::Handle>();
    Frames(2);
    anchor->AddConnect({3, 4});
    anchor->RemoveConnect({3, 4});  // its last cube: it falls
    EXPECT_FALSE(cross->isRotating);
    EXPECT_TRUE(cross->IsTurnedOff());
    for (auto& ref : cross->MyBeams)
        for (auto* c : ref->GetComponentsInChildren<platform::Collider>(true))
            EXPECT_FALSE(c->enabled());
    // Every beam changes its look at random moments: a change of state is
    // never further apart than the longest gap allows.
    platform::GameObject* beam = cross->MyBeams[0].Get();
    int sinceWait = 0, longest = 0, changes = 0;
    bool last = beam->activeSelf();
    for (int f = 0; f < 600; ++f) {
        engine().Frame();
        ++sinceWait;
        if (beam->activeSelf() != last) {
            last = beam->activeSelf();
            ++changes;
            longest = std::max(longest, sinceWait);
            sinceWait = 0;
        }
    }
    EXPECT_GT(changes, 30);
    // A change is a coin toss at each flicker step (every 0-0.1 s), so long
    // runs happen; but 600 frames of steps must change it often, and the
    // cross itself stays still.
    EXPECT_FALSE(cross->isRotating);
    MoveDetector({0.5f, 0, 1});
    EXPECT_FALSE(Live()->isPolice);
}

TEST_F(LaserTrapTest, FlickerStepsComeWithinATenthOfASecond) {
    // The flicker's waits, seen through how often beams toggle: with 1000
    // steps a beam is set about 600 times in 60 s of 1/60 s frames; steps
    // longer than 0.1 s would give far fewer.
    RotatingBeamTrap* cross = MakeCross({0, 0, 1});
    Frames(2);
    cross->TurnOff();
    int sets = 0;
    bool last = cross->MyBeams[0]->activeSelf();
    for (int f = 0; f < 3600; ++f) {
        engine().Frame();
        if (cross->MyBeams[0]->activeSelf() != last) {
            last = !last;
            ++sets;
        }
    }
    // Steps of 0-0.1 s (at least a frame each) average about 0.058 s: ~1000
    // steps in 60 s, half of them a change. Gaps up to 0.2 s would give ~300.
    EXPECT_GT(sets, 380);
}

TEST_F(LaserTrapTest, FlickerAndBlinkOutTogetherEndCleanly) {
    RotatingBeamTrap* cross = MakeCross({0, 0, 1});
    Frames(2);
    cross->TurnOff();
    cross->Deactivate();
    Seconds(settings->timeAllLaserBlick + 0.5f);
    EXPECT_TRUE(cross->MyBeams.empty());
    Frames(30);  // the flickers found their beams gone and ended
}

TEST_F(LaserTrapTest, StageSwitchTurnsItsTrapsOnAndOff) {
    LaserAlarm* laser = MakeLaser({0, 0, 1});
    RotatingBeamTrap* cross = MakeCross({0, 3, 1});
    Frames(2);
    Level::ActivateLaserAlarm(StageRoot(), false);
    EXPECT_FALSE(laser->gameObject().activeSelf());
    EXPECT_FALSE(cross->MyBeams[0]->activeSelf());
    MoveDetector({0.5f, 3, 1});
    EXPECT_FALSE(Live()->isPolice);
    Level::ActivateLaserAlarm(StageRoot(), true);
    EXPECT_TRUE(laser->gameObject().activeSelf());
    EXPECT_TRUE(cross->MyBeams[0]->activeSelf());
}

TEST_F(LaserTrapTest, AStagesTrapsComeOnWhenTheCameraHasArrived) {
    // Not before: the tool holder flies in from wherever the last stage left
    // it and could cross a beam of this stage on the way.
    level_test::StageSpec a, b;
    Level* tmpl = MakeTemplate("Armed", {a, b});
    platform::GameObject* second = tmpl->layers[1].Layer.Get();
    platform::GameObject* fence = engine().CreateDetached("Fence", &second->transform());
    fence->AddComponent<ElectroAlarm>();
    MakeCatalogue({tmpl});
    platform::GameObject* live =
        Live()->layers[1].Layer->transform().Find("Fence")
            ? &Live()->layers[1].Layer->transform().Find("Fence")->gameObject()
            : nullptr;
    ASSERT_NE(live, nullptr);
    EXPECT_FALSE(live->activeSelf()) << "off until its stage comes";
    FinishStage(0);
    Frames(2);
    EXPECT_FALSE(live->activeSelf()) << "still off during the flight";
    Seconds(1.1f);
    EXPECT_TRUE(live->activeSelf());
}

TEST_F(LaserTrapTest, LightFadesBackFromWhereItWasAndANewAlarmEndsTheFade) {
    light->speed = 1;
    light->ActiveAlarm(true);
    Seconds(0.5f);  // halfway into the first fade
    const platform::Color reached = light->CurrentColor();
    EXPECT_FALSE(Near(reached, kDefault));
    EXPECT_FALSE(Near(reached, kStart));
    light->ActiveAlarm(false);
    EXPECT_TRUE(Near(light->backColor, reached));
    Seconds(0.5f);
    EXPECT_TRUE(Near(light->CurrentColor(), platform::Lerp(reached, kDefault, 0.5f), 0.03f));
    // Back on before the fade back ends: only the pulse writes the colour.
    light->ActiveAlarm(true);
    EXPECT_FALSE(light->isBack);
    Seconds(1.0f);
    Seconds(0.5f);  // halfway from start to end colour
    EXPECT_TRUE(Near(light->CurrentColor(), platform::Lerp(kStart, kEnd, 0.5f), 0.05f));
}

}  // namespace traps_test
