#include "foundation/Invoker.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

BREAKIN_REGISTER_COMPONENT(Common::Invoker)

namespace Common {

Invoker* Invoker::Instance() {
    if (Invoker* live = _instance.Get()) return live;
    platform::GameObject* go = platform::CreateObject("_TavrelInvoker");
    Invoker* invoker = go->AddComponent<Invoker>();
    _instance = invoker;
    return invoker;
}

void Invoker::InvokeDelayed(Invokable func, float delaySeconds) {
    // Until the game clock first moves, the delay counts from start-up.
    float at = platform::Time::time() == 0 ? delaySeconds
                                           : platform::Time::realtimeSinceStartup() + delaySeconds;
    Instance()->invokeListPendingAddition.push_back({std::move(func), at});
}

void Invoker::Update() {
    float now = platform::Time::realtimeSinceStartup();
    fRealDeltaTime = now - fRealTimeLastFrame;
    fRealTimeLastFrame = now;

    for (auto& item : invokeListPendingAddition)
        invokeList.push_back(std::move(item));
    invokeListPendingAddition.clear();

    // Calls scheduled by a call land in the pending list, not in invokeList,
    // so this walk is safe and they wait for the next frame.
    std::vector<bool> ran(invokeList.size(), false);
    for (size_t i = 0; i < invokeList.size(); ++i) {
        if (invokeList[i].executeAtTime > now) continue;
        if (invokeList[i].func) invokeList[i].func();
        ran[i] = true;
        if (!_instance.Get() || IsDestroying()) return;
    }
    size_t keep = 0;
    for (size_t i = 0; i < invokeList.size(); ++i)
        if (!ran[i]) {
            if (keep != i) invokeList[keep] = std::move(invokeList[i]);
            ++keep;
        }
    invokeList.resize(keep);
}

}  // namespace Common
