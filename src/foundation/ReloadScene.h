#pragma once
// What the end screen's buttons call to leave it: play the same level again,
// go on to the next one, or erase every saved value and quit.
//
// The level flow sits above this layer and plugs its two steps in through
// LevelFlow: entering the game-starting mode, and loading the level.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/sequence/Sequence.h"

class ReloadScene : public platform::Component {
    BREAKIN_COMPONENT(ReloadScene)
public:
    struct LevelFlow {
        std::function<void()> enterGameStarting;
        std::function<void(bool next)> loadLevel;
    };
    static LevelFlow& levelFlow();

    // Game-starting mode, 0.1 s of real time, then the same level again.
    void RestartGame();
    // The same, ending in the next level.
    void ContinueGame();
    // Deletes every key of the store and quits the application.
    void ClearSaves();

    static void Methods(platform::MethodTable<ReloadScene>& m) {
        m.Add("RestartGame", &ReloadScene::RestartGame)
            .Add("ContinueGame", &ReloadScene::ContinueGame)
            .Add("ClearSaves", &ReloadScene::ClearSaves);
    }

private:
    platform::Sequence Reload(bool next);
};
