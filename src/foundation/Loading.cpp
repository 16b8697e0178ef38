/*
 * Runs start-up as one coroutine: a missing game manager is logged and costs only the consent
 * call, so the wait and the scene change still follow.
 */
#include "foundation/Loading.h"

#include "foundation/GameManager.h"
#include "platform/log/Log.h"

BREAKIN_REGISTER_COMPONENT(Loading)

void Loading::Start() {
    platform::Sequences::Start(this, Run());
}

platform::Sequence Loading::Run() {
    if (auto* gm = Common::GameManager::Instance.Get())
        gm->GDPRInitDone();
    else
        platform::Log::Error(
            "Loading: there is no Common::GameManager; the consent step is skipped");
    co_await platform::Seconds{2.5f};
    Common::GameManager::ToGame();
}
