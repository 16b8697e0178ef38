// The police countdown as the player hears it: the siren when it starts, a
// tick as each whole second passes (louder and higher in the last three),
// and the "ARRESTED" tune when it runs out.
#include <gtest/gtest.h>

#include <vector>

#include "GameServicesFixture.h"
#include "feedback/GameSound.h"
#include "foundation/Settings.h"
#include "level/BaseActivator.h"
#include "level/GameManager.h"
#include "level/Level.h"
#include "level/LevelFlowLinks.h"

namespace {

using Gameplay::GameSound;
using Gameplay::Sfx;

class PoliceSound : public GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        Gameplay::LevelFlowLinks::Reset();
        engine().CreateObject("Settings")->AddComponent<Gameplay::Settings>();
        engine().CreateObject("GameManager")->AddComponent<Gameplay::GameManager>()->SetModePlay();
        GameSound::Start(GameSound::Output::Offline, false);
        GameSound::Attach(engine());
    }
    void TearDown() override {
        GameSound::Stop();
        Gameplay::LevelFlowLinks::Reset();
        GameServicesTest::TearDown();
    }
};

TEST_F(PoliceSound, SirenThenATickEachSecondThenArrested) {
    auto* lock = engine().CreateObject("Lock")->AddComponent<Gameplay::Game::BaseActivator>();
    auto* level = engine().CreateObject("Level")->AddComponent<Gameplay::Game::Level>();
    Gameplay::Game::LevelLayer stage;
    stage.CheckDone = lock;
    stage.timePolice = 5;
    level->layers.push_back(stage);
    Frames(2);
    level->Police();
    level->Police();  // already running: nothing more
    Frames(6 * 60);

    std::vector<GameSound::Played> heard = GameSound::played();
    ASSERT_EQ(heard.size(), 6u);
    EXPECT_EQ(heard.front().sfx, Sfx::PoliceSiren);
    EXPECT_EQ(heard.back().sfx, Sfx::Arrested);
    const int64_t second = 44100;
    for (size_t i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heard[i].sfx, Sfx::PoliceTick);
        // One second after the one before, to the frame.
        EXPECT_NEAR(static_cast<double>(heard[i].frame - heard[0].frame),
                    static_cast<double>(i) * second, 735.0);
        // 4 s left, then 3, 2, 1: the last three are the urgent ones.
        EXPECT_EQ(heard[i].pitch, i == 1 ? 1.f : 1.25f);
    }
    EXPECT_NEAR(static_cast<double>(heard[5].frame - heard[0].frame), 5.0 * second, 735.0);
}

}  // namespace
