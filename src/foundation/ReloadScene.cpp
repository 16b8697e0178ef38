/*
 * Leaves the end screen. Both level buttons start the same coroutine and differ only in the flag
 * that reaches loadLevel.
 */
#include "foundation/ReloadScene.h"

#include "foundation/Store.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

BREAKIN_REGISTER_COMPONENT(ReloadScene)

ReloadScene::LevelFlow& ReloadScene::levelFlow() {
    static LevelFlow flow;
    return flow;
}

void ReloadScene::RestartGame() {
    platform::Sequences::Start(this, Reload(false));
}
void ReloadScene::ContinueGame() {
    platform::Sequences::Start(this, Reload(true));
}

platform::Sequence ReloadScene::Reload(bool next) {
    // Calling an empty std::function throws, so each step is tested first.
    if (levelFlow().enterGameStarting) levelFlow().enterGameStarting();
    co_await platform::RealSeconds{0.1f};
    if (levelFlow().loadLevel)
        levelFlow().loadLevel(next);
    else
        platform::Log::Error("ReloadScene: no level flow is plugged in to load the level");
}

void ReloadScene::ClearSaves() {
    auto& store = Common::Store::Get();
    // The order matters: the deletion is flushed before Quit ends the application.
    store.DeleteAll();
    store.Flush();
    platform::Engine::Get().Quit();
}
