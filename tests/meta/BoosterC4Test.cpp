// The flying charge on virtual time: where it starts, when it arrives, the
// lamp's quickening blink, the explosion two seconds after arrival opening
// exactly the stage it was aimed at, and its removal by the end screen.
#include "MetaFixture.h"
#include "meta/BoosterC4.h"
#include "platform/core/Engine.h"
#include "ui/UIManager.h"

namespace meta_test {
namespace {

using Gameplay::Boosters::BoosterC4;
using platform::GameObject;
using platform::Vec3;

// Marks the explosion effect's copies.
class BoomMark : public platform::Component {
    BREAKIN_COMPONENT(BoomMark)
};

class BoosterC4Test : public MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        // A charge template as the scene holds it: kept out of the world,
        // a lamp and an explosion effect of its own.
        GameObject* tmpl = engine().CreateDetached("C4Charge");
        charge = tmpl->AddComponent<BoosterC4>();
        GameObject* lamp = engine().CreateDetached("Lamp", &tmpl->transform());
        GameObject* boom = engine().CreateDetached("Boom", &tmpl->transform());
        boom->AddComponent<BoomMark>();
        boom->SetActive(false);
        charge->lamp = lamp;
        charge->explosionEffect = boom;
        keeper->c4Template = tmpl;
    }

    BoosterC4* Flying() {
        auto all = engine().FindObjectsOfType<BoosterC4>();
        return all.empty() ? nullptr : all.front();
    }
    int Explosions() { return static_cast<int>(engine().FindObjectsOfType<BoomMark>().size()); }
    // Seconds from the start place to the stage's charge point at speed 2.
    float FlightSeconds() const {
        const Vec3 start = camera->transform().position() + settings->boosterStartPositionOffset;
        const Vec3 point = Live()->layers.front().c4position->transform().position();
        return glm::length(point - start) / 2.f;
    }

    BoosterC4* charge = nullptr;
};

TEST_F(BoosterC4Test, FliesFromTheCameraBlinksFasterAndOpensItsStageTwoSecondsAfterArrival) {
    Live()->layers.front().c4scale = 1.5f;
    const float flight = FlightSeconds();
    const Vec3 camAt = camera->transform().position();
    keeper->UseBooster(BoosterType::c4);
    Frames(1);
    BoosterC4* c4 = Flying();
    ASSERT_NE(c4, nullptr);
    EXPECT_GT(std::abs(glm::dot(c4->transform().rotation(), platform::EulerToQuat({155, 0, 0}))),
              0.9999f)
        << "tilted 155 degrees about x only";
    EXPECT_TRUE(level_test::Near(c4->transform().localScale(), Vec3(1.5f)));
    EXPECT_LT(glm::length(c4->transform().position() - (camAt + Vec3(0, -1, 0))), 0.1f);

    Seconds(flight - 0.1f);
    EXPECT_TRUE(c4->isMove) << "still on its way";
    // The lamp's toggles from the arrival on, by frame.
    std::vector<double> toggles;
    bool lampOn = c4->isShowLamp;
    double arrivedAt = -1;
    while (Live()->GetLayerIndex() == 0 && toggles.size() < 12) {
        Frames(1);
        const double now = engine().time().time;
        if (!c4->isMove && arrivedAt < 0) arrivedAt = now;
        if (c4->isShowLamp != lampOn) {
            lampOn = c4->isShowLamp;
            toggles.push_back(now);
        }
        ASSERT_LT(now, 30) << "never exploded";
    }
    ASSERT_GT(arrivedAt, 0);
    EXPECT_NEAR(arrivedAt, flight, 0.1) << "speed 2 world units a second";
    ASSERT_GE(toggles.size(), 5u);
    EXPECT_NEAR(toggles[0], arrivedAt, 1e-6) << "the lamp toggles on arrival";
    const double gaps[] = {0.4, 0.36, 0.32, 0.28};
    for (size_t i = 0; i < std::size(gaps); ++i)
        EXPECT_NEAR(toggles[i + 1] - toggles[i], gaps[i], 1.5 / 60) << "gap " << i;
    EXPECT_NEAR(engine().time().time - arrivedAt, 2.0, 1.5 / 60) << "exploded timeBlink after";
    EXPECT_EQ(Live()->GetLayerIndex(), 1) << "its stage is done";
    EXPECT_EQ(Explosions(), 1);
    EXPECT_TRUE(c4->IsExploded());
    Seconds(2.1f);
    EXPECT_EQ(Flying(), nullptr) << "removed timeAfterExplosion later";
}

TEST_F(BoosterC4Test, OpensNothingWhenItsStageEndedBeforeTheExplosion) {
    // Finished by the player during the flight (1 s in) or while it blinks
    // (the case where the charge would blow the next stage open).
    for (const float after : {1.f, FlightSeconds() + 1.f}) {
        SCOPED_TRACE(after);
        if (after > 1.f) {
            // Back to the first stage of a fresh copy of the level.
            lm->RebuildLevel();
            Frames(3);
            ASSERT_EQ(Live()->GetLayerIndex(), 0);
            keeper->AddBooster(BoosterType::c4);
        }
        const int booms = Explosions();
        keeper->UseBooster(BoosterType::c4);
        Seconds(after);
        FinishStage(0);
        Seconds(10);
        EXPECT_EQ(Explosions(), booms + 1) << "it still goes off";
        EXPECT_EQ(Live()->GetLayerIndex(), 1);
        EXPECT_FALSE(Stage(0)->done) << "the next stage is not blown open";
        EXPECT_EQ(log.Count("C4: its stage is already done"), after > 1.f ? 2 : 1);
    }
}

TEST_F(BoosterC4Test, GoesWithoutExplodingOnceTheLevelCompleteScreenShows) {
    GameObject* uiObj = engine().CreateObject("UIManager");
    auto* ui = uiObj->AddComponent<Gameplay::GUI::UIManager>();
    GameObject* screen = engine().CreateObject("LevelComplete");
    screen->SetActive(false);
    ui->LevelCompleteUI = screen;
    Frames(1);
    keeper->UseBooster(BoosterType::c4);
    Seconds(1);
    ASSERT_NE(Flying(), nullptr);
    screen->SetActive(true);
    Frames(1);
    EXPECT_EQ(Flying(), nullptr);
    Seconds(10);
    EXPECT_EQ(Explosions(), 0);
    EXPECT_EQ(Live()->GetLayerIndex(), 0);
}

TEST_F(BoosterC4Test, AStageWithoutAChargePointLogsAndRemovesTheCharge) {
    // The keeper's own check keeps the button locked there; the charge
    // guards itself too (the X key fires it unchecked).
    FinishStage(0);
    Frames(3);
    ASSERT_EQ(Live()->GetLayerIndex(), 1);
    keeper->RunC4();
    Frames(2);
    EXPECT_TRUE(log.Contains("Not target C4"));
    EXPECT_EQ(Flying(), nullptr);
}

}  // namespace
}  // namespace meta_test
